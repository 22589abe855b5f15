// The manual pages keep up with the programs: every command, option and exit status that --help
// offers has its own entry in the program's manual page, and --version prints the project version.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/cli/cli_process.h"

namespace {

struct Program {
    const char* m_name;
    const char* m_path;
    // Entries that the reading of its --help must find, which guards the reading itself.
    std::set<std::string> m_known;
};

const Program kPrograms[] = {
    {"brontium-cli", BRONTIUM_CLI_PATH, {"run", "asm", "--trace", "-o", "--help", "--version", "0", "2"}},
#ifdef BRONTIUM_DESKTOP_PATH
    {"brontium", BRONTIUM_DESKTOP_PATH, {"--help", "--version"}},
#endif
};

std::string StandardOutput(const std::string& path, const char* option) {
    std::string text;
    if (std::FILE* pipe = popen(("'" + path + "' " + option).c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << path << " " << option;
    }
    return text;
}

// What a manual page documents: the first word of every tagged paragraph (.TP), read without its
// macro, font changes, quotes and escaped hyphens.
std::set<std::string> ManualEntries(const std::string& page) {
    static const std::regex kTroff(R"(\\f[BIRP]|")");
    static const std::regex kHyphen(R"(\\-)");
    std::set<std::string> entries;
    std::istringstream lines(page);
    std::string line;
    bool tagged = false;
    while (std::getline(lines, line)) {
        if (tagged) {
            if (line.rfind('.', 0) == 0) line = line.substr(std::min(line.find(' '), line.size()));
            std::string text = std::regex_replace(line, kTroff, " ");
            text = std::regex_replace(text, kHyphen, "-");
            std::string first;
            std::istringstream(text) >> first;
            entries.insert(first);
        }
        tagged = line.rfind(".TP", 0) == 0;
    }
    return entries;
}

// What --help offers: the commands of the usage lines ("  NAME COMMAND ..."), every option written
// in it, and the statuses that open the clauses of its "Exit status:" paragraph.
std::set<std::string> HelpEntries(const std::string& help, const std::string& name) {
    std::set<std::string> entries;
    static const std::regex kOption(R"((^|[\s\[(])(--?[a-z][a-z0-9-]*))");
    for (std::sregex_iterator it(help.begin(), help.end(), kOption), end; it != end; ++it)
        entries.insert((*it)[2]);

    std::istringstream lines(help);
    std::string line;
    const std::string usage = "  " + name + " ";
    std::string exitStatus;
    bool inExitStatus = false;
    while (std::getline(lines, line)) {
        if (line.rfind(usage, 0) == 0 && std::isalpha(static_cast<unsigned char>(line[usage.size()]))) {
            std::string command;
            std::istringstream(line.substr(usage.size())) >> command;
            entries.insert(command);
        }
        if (line.rfind("Exit status:", 0) == 0) {
            inExitStatus = true;
            line.erase(0, 12);
        }
        if (line.empty()) inExitStatus = false;
        if (inExitStatus) exitStatus += " " + line;
    }
    std::istringstream clauses(exitStatus);
    std::string clause;
    while (std::getline(clauses, clause, ';')) {
        std::string first;
        std::istringstream(clause) >> first;
        if (!first.empty() && first.find_first_not_of("0123456789") == std::string::npos)
            entries.insert(first);
    }
    return entries;
}

TEST(ManualPages, DocumentEverythingThatHelpOffers) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.m_name);
        const std::string help = StandardOutput(program.m_path, "--help");
        const std::set<std::string> offered = HelpEntries(help, program.m_name);
        const std::set<std::string> documented =
            ManualEntries(ReadFile(std::string(BRONTIUM_MAN_DIR) + "/" + program.m_name + ".1"));
        for (const std::string& entry : program.m_known)
            EXPECT_TRUE(offered.count(entry)) << entry << "\n" << help;
        for (const std::string& entry : offered)
            EXPECT_TRUE(documented.count(entry)) << "the manual page lacks an entry for " << entry;
    }
}

TEST(ManualPages, VersionPrintsTheProjectVersion) {
    for (const Program& program : kPrograms)
        EXPECT_EQ(StandardOutput(program.m_path, "--version"),
                  std::string(program.m_name) + " " + BRONTIUM_VERSION + "\n");
}

}  // namespace
