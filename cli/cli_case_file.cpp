/*
 * Reads a TOML case file into a clCaseFile and checks it on the way, so that a mistake surfaces
 * with its place before a run. ReadCaseFile loads and parses the text, then clCaseFileReader walks
 * the tables: Read takes the file's own keys, Case and its helpers those of each case, and State
 * the saved machine. The helpers share m_error, which keeps the first failure. Names cannot be
 * resolved yet, so only their spelling is checked; ResolveConditionNames serves both this check
 * and the later resolution, through the resolver it is given.
 */
#include "cli/cli_case_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/cli_options.h"
#include "cli/cli_stop_options.h"
#include "model/emulator/register_names.h"
#include "simulator/machine/cl_state_file.h"
#include "simulator/machine/cl_stop_reason.h"
#include "simulator/machine/program_file.h"
#include "tools/assembler/hex_number.h"

namespace {

// The joystick's directions by the names the peripherals window gives them, in SelectJoystick's order.
constexpr const char* kJoystickNames[] = {"centre", "up", "down", "left", "right"};

constexpr const char* kFileKeys[] = {"program", "max_steps", "case"};
constexpr const char* kCaseKeys[] = {"name",  "points", "seed",  "max_steps", "registers", "bytes",
                                     "words", "inputs", "watch", "until",     "expect",    "state"};
constexpr const char* kInputKeys[] = {"step", "switches", "joystick"};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A hexadecimal count of up to 64 bits, "0x" optional, as the numbers of a condition read.
bool ParseHexCount(std::string_view text, uint64_t& value) {
    // Stripped only when something follows, so a bare "0x" keeps its x and fails as a bad digit
    // below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    // Sixteen digits of four bits fill 64 bits exactly, so the shift below never loses a set bit.
    if (text.empty() || text.size() > 16) return false;
    uint64_t result = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return false;
        result = result << 4 | static_cast<uint64_t>(digit);
    }
    value = result;
    return true;
}

// "name", "table+4": text that a program's names may resolve; a leading digit makes it a number.
std::string CheckAddressText(const std::string& text, uint16_t& address) {
    address = 0;
    if (text.empty()) return "an empty address";
    // Hexadecimal is tried first, so BEEF passes as a number here; when a program is known, its
    // names come first instead. For this check the outcome is the same, since both are accepted.
    if (ParseHexWord(text, address)) return {};
    const auto first = static_cast<unsigned char>(text[0]);
    if (std::isalpha(first) || first == '_' || first == '.') return {};
    return "'" + text + "' is neither a name nor a hexadecimal address";
}

struct clCountName {
    const char* m_name;
    clExpectKind m_kind;
};
constexpr clCountName kCountNames[] = {
    {"steps", clExpectKind::Steps}, {"cycles", clExpectKind::Cycles}, {"stop", clExpectKind::Stop}};

// "steps <= 0x200", "stop == until": the expectations that are no condition of the machine.
std::string ParseCountExpectation(std::string_view text, clExpectation& expectation) {
    // For "steps<=0x200" the word ends at the operator, with or without blanks between; a lone
    // "steps" has neither, and min turns npos into the length.
    const std::size_t end = std::min(text.find_first_of(" \t=!<>"), text.size());
    const std::string first = Lower(std::string(text.substr(0, end)));
    const clCountName* name = std::find_if(std::begin(kCountNames), std::end(kCountNames),
                                           [&first](const clCountName& n) { return first == n.m_name; });
    // "no" is a mark for ParseExpectation, not a message: the text does not start with a count's
    // name and is to be read as a condition.
    if (name == std::end(kCountNames)) return "no";
    expectation.m_kind = name->m_kind;
    // The comparison is parsed as a condition's: the count stands in as a number.
    clCondition shape;
    const std::string rest = Trim(text.substr(end));
    // In "<= 0x200" the first character that is no operator is the blank at 2, so op is "<=" and
    // value is "0x200" once trimmed.
    std::size_t valueStart = rest.find_first_not_of("=!<>");
    if (valueStart == std::string::npos) valueStart = rest.size();
    const std::string op = Trim(rest.substr(0, valueStart));
    const std::string value = Trim(rest.substr(valueStart));
    // Zeros stand on both sides, so ParseCondition judges the operator alone. An empty op is
    // tested as well, because "steps 5" has no comparison to judge.
    std::string error = ParseCondition("0 " + op + " 0", shape);
    if (!error.empty() || op.empty()) return first + " needs a comparison (== != < <= > >=) and a value";
    expectation.m_comparison = shape.Comparison();
    if (expectation.m_kind == clExpectKind::Stop) {
        if (shape.Comparison() != clComparison::Equal && shape.Comparison() != clComparison::NotEqual)
            return "stop is compared with == or !=";
        expectation.m_stop = Lower(value);
        if (!IsStopWord(expectation.m_stop))
            return "'" + value +
                   "' is no stop (breakpoint, watchpoint, condition, step_limit, invalid_pc, violation, "
                   "until, timeout)";
        return {};
    }
    if (!ParseHexCount(value, expectation.m_count))
        return "'" + value + "' is not a hexadecimal count (0x optional) of at most 64 bits";
    return {};
}

// Tries the counts first and falls back to a condition. The condition's names are replaced by what
// CheckAddressText leaves in address, which is enough for ParseCondition to check the syntax. That
// result is thrown away; Resolve in cli_case_run.cpp parses the text again with the program's real
// addresses.
std::string ParseExpectation(clExpectation& expectation) {
    const std::string text = Trim(expectation.m_text);
    const std::string error = ParseCountExpectation(text, expectation);
    if (error != "no") return error;
    expectation.m_kind = clExpectKind::Condition;
    std::string resolved;
    std::string nameError = ResolveConditionNames(text, CheckAddressText, resolved);
    if (!nameError.empty()) return nameError;
    clCondition condition;
    return ParseCondition(resolved, condition);
}

// Holds the path for messages and the first error for one file; the checking methods return false
// on failure, and Read hands the error out. One reader serves one Read, since m_error is never
// cleared.
class clCaseFileReader {
public:
    explicit clCaseFileReader(std::string path) : m_path(std::move(path)) {}

    std::string Read(const toml::table& root, clCaseFile& file) {
        if (!Keys(root, kFileKeys, "")) return m_error;
        long long maxSteps = kDefaultMaxSteps;
        // The file's limit is read before the cases, because each case starts from it and may
        // replace it.
        if (const toml::node* node = root.get("max_steps"))
            Integer(*node, "max_steps", 1, INT64_MAX, maxSteps);
        if (const toml::node* node = root.get("program")) {
            const auto* program = node->as_string();
            if (!program || program->get().empty()) {
                Fail(*node, "program is the file name of a program (.s, .asm or .hex)");
            } else {
                // With the case file tests/sum.toml, "../calculator.s" joins to
                // "tests/../calculator.s" and normalises to "calculator.s"; an absolute path
                // replaces the base.
                const std::filesystem::path base = std::filesystem::path(m_path).parent_path();
                file.m_program = (base / program->get()).lexically_normal().string();
            }
        }
        const toml::node* cases = root.get("case");
        if (!m_error.empty()) return m_error;
        if (!cases || !cases->is_array_of_tables()) {
            if (cases) return Fail(*cases, "case is a list of tables, written [[case]]"), m_error;
            return m_path + ":1:1: the file has no [[case]]";
        }
        for (const toml::node& node : *cases->as_array()) {
            clTestCase testCase;
            testCase.m_maxSteps = maxSteps;
            // Cases are appended at the end of the loop, so the size plus one is this case's
            // number, counted from 1. Case replaces the name if the table gives one.
            testCase.m_name = "case " + std::to_string(file.m_cases.size() + 1);
            if (!Case(*node.as_table(), testCase)) return m_error;
            if (const toml::node* state = node.as_table()->get("state");
                state && !State(*state, testCase, file))
                return m_error;
            file.m_cases.push_back(std::move(testCase));
        }
        return m_error;
    }

private:
    // Keeps only the first error, so a caller may go on after a failure without the message
    // changing. The result is always false, which lets a check end with return Fail(...).
    bool Fail(const toml::source_region& where, const std::string& message) {
        if (m_error.empty())
            m_error = m_path + ":" + std::to_string(where.begin.line) + ":" +
                      std::to_string(where.begin.column) + ": " + message;
        return false;
    }
    bool Fail(const toml::node& node, const std::string& message) { return Fail(node.source(), message); }

    // A key missing from the list is refused instead of skipped, so a misspelt "point" cannot
    // leave the default in force unnoticed. N comes from the array, so a new key needs only its
    // entry in the list to get past this check.
    template <std::size_t N>
    bool Keys(const toml::table& table, const char* const (&known)[N], const std::string& where) {
        for (const auto& entry : table) {
            const toml::key& key = entry.first;
            if (std::find_if(known, known + N, [&key](const char* k) { return key.str() == k; }) == known + N)
                return Fail(key.source(), "unknown key '" + std::string(key.str()) + "'" + where);
        }
        return true;
    }

    // Leaves value as it was on failure, so a default set beforehand survives. Both bounds are
    // allowed values; a most of INT64_MAX means no upper limit and changes the message to "at
    // least".
    bool Integer(const toml::node& node, const std::string& what, long long least, long long most,
                 long long& value) {
        const auto* integer = node.as_integer();
        if (!integer || integer->get() < least || integer->get() > most) {
            char range[64];
            std::snprintf(range, sizeof range, most == INT64_MAX ? "at least %lld" : "%lld to %lld", least,
                          most);
            return Fail(node, what + " is an integer, " + range);
        }
        value = integer->get();
        return true;
    }

    bool String(const toml::node& node, const std::string& what, std::string& value) {
        const auto* text = node.as_string();
        if (!text) return Fail(node, what + " is a string");
        value = text->get();
        return true;
    }

    // An address: a string (a hexadecimal address or a name) or an integer.
    bool Address(const toml::node& node, const std::string& what, std::string& text) {
        // An integer is turned into the text form that later resolution expects: 40960 becomes
        // "A000" and 16 becomes "0010".
        if (node.is_integer()) {
            long long value = 0;
            if (!Integer(node, what, 0, 0xFFFF, value)) return false;
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04llX", value);
            text = hex;
            return true;
        }
        if (!String(node, what + " (an address or a name)", text)) return false;
        uint16_t address = 0;
        const std::string error = CheckAddressText(text, address);
        return error.empty() || Fail(node, what + ": " + error);
    }

    // Runs the value checks without looking at their results, as Fail keeps the first error; the
    // return value sums them up. When several values are wrong, the order of the lines here
    // decides which is reported, not the order in the file.
    bool Case(const toml::table& table, clTestCase& c) {
        if (!Keys(table, kCaseKeys, " in [[case]]")) return false;
        if (const toml::node* node = table.get("name")) String(*node, "name", c.m_name);
        if (const toml::node* node = table.get("points")) Integer(*node, "points", 0, INT32_MAX, c.m_points);
        if (const toml::node* node = table.get("seed")) {
            long long seed = 0;
            if (Integer(*node, "seed", 0, UINT32_MAX, seed)) c.m_seed = static_cast<uint32_t>(seed);
        }
        if (const toml::node* node = table.get("max_steps"))
            Integer(*node, "max_steps", 1, INT64_MAX, c.m_maxSteps);
        if (const toml::node* node = table.get("registers")) Registers(*node, c);
        // Bytes before words: Prepare writes the settings in this order, so a word wins where the
        // two overlap.
        for (const bool words : {false, true}) {
            if (const toml::node* node = table.get(words ? "words" : "bytes")) Memory(*node, words, c);
        }
        if (const toml::node* node = table.get("inputs")) Inputs(*node, c);
        if (const toml::node* node = table.get("watch")) Watches(*node, c);
        if (const toml::node* node = table.get("until")) Address(*node, "until", c.m_until);
        if (const toml::node* node = table.get("expect")) Expectations(*node, c);
        return m_error.empty();
    }

    // A machine-state file, relative to the case file, read and checked now: a case file that names a
    // damaged state is refused before anything runs.
    bool State(const toml::node& node, clTestCase& c, clCaseFile& file) {
        std::string name;
        if (!String(node, "state (a machine-state file)", name)) return false;
        if (name.empty()) return Fail(node, "state is the file name of a machine state (.brstate)");
        c.m_state = (std::filesystem::path(m_path).parent_path() / name).lexically_normal().string();
        // A state already read for an earlier case is shared through the map, keyed by the
        // normalised path. It got there only after a successful read, so it needs no second check.
        if (file.m_states.count(c.m_state)) return true;
        auto saved = std::make_shared<clSavedMachine>();
        std::string error;
        if (!ReadStateFile(c.m_state, *saved, error)) return Fail(node, "state \"" + name + "\": " + error);
        file.m_states.emplace(c.m_state, std::move(saved));
        return true;
    }

    // Sorts each key into the vector base, a flag or a register. ParseCondition recognises the
    // names: a bare "R0" reads as a test for non-zero with a register on its left, whereas "R0 ==
    // 1" or "!C" has another comparison and "[R0]" another operand, and these are refused.
    bool Registers(const toml::node& node, clTestCase& c) {
        const toml::table* table = node.as_table();
        if (!table) return Fail(node, "registers is a table: { R0 = 0x10, SP = 0x7F00, C = 1 }");
        for (const auto& [key, value] : *table) {
            const std::string name(key.str());
            const std::string what = "registers." + name;
            long long number = 0;
            clCondition named;
            if (Lower(name) == "vbase") {
                if (!Integer(value, what, 0, 0xFFFF, number)) return false;
                if (number != 0 && number != 0xFFF0) return Fail(value, "registers.VBASE is 0 or 0xFFF0");
                c.m_vectorBase = static_cast<uint16_t>(number);
            } else if (!ParseCondition(name, named).empty() || named.Comparison() != clComparison::NonZero ||
                       (named.Left().m_kind != clOperandKind::Register &&
                        named.Left().m_kind != clOperandKind::Flag)) {
                return Fail(key.source(), "unknown register '" + name +
                                              "' (R0-R3, SP, PC, PS, VBASE or a flag I N Z V X C D U)");
            } else if (named.Left().m_kind == clOperandKind::Flag) {
                if (!Integer(value, what, 0, 1, number)) return false;
                // m_value is the flag's mask in PS; Prepare turns it into a bit number.
                c.m_flags.emplace_back(named.Left().m_value, number != 0);
            } else {
                const int reg = named.Left().m_value;
                if (!Integer(value, what, 0, reg == REG_PS ? 0xFF : 0xFFFF, number)) return false;
                c.m_registers.emplace_back(reg, static_cast<uint16_t>(number));
            }
        }
        return true;
    }

    // Shared by both keys, with words choosing the key's name, the limit of each value and the
    // flag stored in the setting. Whether the values fit in memory cannot be checked here, as the
    // address may be a name; Resolve does that.
    bool Memory(const toml::node& node, bool words, clTestCase& c) {
        const std::string key = words ? "words" : "bytes";
        const toml::table* table = node.as_table();
        if (!table) return Fail(node, key + " is a table of address = [values]: { \"0xA000\" = [1, 2] }");
        for (const auto& [address, values] : *table) {
            clMemorySetting setting;
            setting.m_words = words;
            setting.m_address = std::string(address.str());
            uint16_t checked = 0;
            const std::string error = CheckAddressText(setting.m_address, checked);
            if (!error.empty()) return Fail(address.source(), key + ": " + error);
            const toml::array* array = values.as_array();
            if (!array) return Fail(values, key + ".\"" + setting.m_address + "\" is a list of integers");
            for (const toml::node& value : *array) {
                long long number = 0;
                if (!Integer(value, key + ".\"" + setting.m_address + "\"", 0, words ? 0xFFFF : 0xFF, number))
                    return false;
                setting.m_values.push_back(static_cast<uint16_t>(number));
            }
            c.m_memory.push_back(std::move(setting));
        }
        return true;
    }

    bool Inputs(const toml::node& node, clTestCase& c) {
        const toml::array* array = node.as_array();
        if (!array || !array->is_array_of_tables())
            return Fail(node, "inputs is a list of tables: [ { step = 0, switches = 0x0F } ]");
        for (const toml::node& entry : *array) {
            const toml::table& table = *entry.as_table();
            if (!Keys(table, kInputKeys, " in inputs")) return false;
            clInputChange change;
            const toml::node* step = table.get("step");
            if (!step) return Fail(entry, "an entry of inputs needs its step");
            if (!Integer(*step, "inputs.step", 0, INT64_MAX, change.m_step)) return false;
            if (const toml::node* switches = table.get("switches")) {
                long long word = 0;
                if (!Integer(*switches, "inputs.switches", 0, 0xFFFF, word)) return false;
                change.m_switches = static_cast<uint16_t>(word);
            }
            if (const toml::node* joystick = table.get("joystick")) {
                std::string name;
                if (!String(*joystick, "inputs.joystick", name)) return false;
                // The position in the list is the number SelectJoystick takes, so "Left", in upper
                // or lower case, gives 3.
                const auto* known =
                    std::find(std::begin(kJoystickNames), std::end(kJoystickNames), Lower(name));
                if (known == std::end(kJoystickNames))
                    return Fail(*joystick,
                                "inputs.joystick is centre, up, down, left or right, not '" + name + "'");
                change.m_joystick = static_cast<int>(known - std::begin(kJoystickNames));
            }
            // The fields are optional, so a value of 0 counts as given; only an entry that sets
            // neither is refused.
            if (!change.m_switches && !change.m_joystick)
                return Fail(entry, "an entry of inputs sets switches, joystick or both");
            c.m_inputs.push_back(change);
        }
        // RunCase walks the list once from front to back and needs it sorted. A stable sort keeps
        // the file's order among equal steps, so the later entry has the last word.
        std::stable_sort(c.m_inputs.begin(), c.m_inputs.end(),
                         [](const clInputChange& a, const clInputChange& b) { return a.m_step < b.m_step; });
        return true;
    }

    bool Watches(const toml::node& node, clTestCase& c) {
        const toml::array* array = node.as_array();
        if (!array) return Fail(node, "watch is a list of watchpoints: [\"0xA000-0xA00F:w\"]");
        for (const toml::node& entry : *array) {
            std::string text;
            if (!String(entry, "an entry of watch", text)) return false;
            // Parsed into throwaway options only to check the syntax and the spelling of both
            // ends. The case keeps the text, and each run parses it again with its program's
            // names.
            clExecOptions scratch;
            std::string error = ParseWatchOption(text, scratch);
            for (const clWatchOption& watch : scratch.m_pendingWatches) {
                uint16_t address = 0;
                if (error.empty()) error = CheckAddressText(watch.m_range.m_first, address);
                if (error.empty()) error = CheckAddressText(watch.m_range.m_last, address);
            }
            if (!error.empty()) return Fail(entry, "watch: " + error);
            c.m_watches.push_back(text);
        }
        return true;
    }

    bool Expectations(const toml::node& node, clTestCase& c) {
        const toml::array* array = node.as_array();
        if (!array) return Fail(node, "expect is a list of conditions: [\"R0 == 0x30\", \"stop == until\"]");
        for (const toml::node& entry : *array) {
            clExpectation expectation;
            if (!String(entry, "an entry of expect", expectation.m_text)) return false;
            const std::string error = ParseExpectation(expectation);
            if (!error.empty()) return Fail(entry, "expect \"" + expectation.m_text + "\": " + error);
            c.m_expect.push_back(std::move(expectation));
        }
        return true;
    }

    std::string m_path;
    std::string m_error;
};

}  // namespace

// Accepts until and timeout, plus the words in kStopKindNames whose kind is in kKinds. A kind in
// that table alone is not enough: it has to be listed here too before a case may expect it.
bool IsStopWord(const std::string& word) {
    static constexpr clStopKind kKinds[] = {clStopKind::Breakpoint, clStopKind::Watchpoint,
                                            clStopKind::Condition,  clStopKind::StepLimit,
                                            clStopKind::InvalidPc,  clStopKind::Violation};
    if (word == "until" || word == "timeout") return true;
    for (const clStopKindName& name : kStopKindNames) {
        if (word == name.m_word &&
            std::find(std::begin(kKinds), std::end(kKinds), name.m_kind) != std::end(kKinds))
            return true;
    }
    return false;
}

// Copies text piece by piece and swaps what stands in each pair of brackets. With table at 0xA000,
// "[table+4] == 0x10" becomes "[0xA004] == 0x10".
std::string ResolveConditionNames(const std::string& text,
                                  const std::function<std::string(const std::string&, uint16_t&)>& resolve,
                                  std::string& resolved) {
    resolved.clear();
    std::size_t from = 0;
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', from)) {
        const std::size_t close = text.find(']', open);
        // An unclosed bracket is copied unchanged with the tail, leaving it to ParseCondition to
        // judge.
        if (close == std::string::npos) break;
        const std::string inside = Trim(std::string_view(text).substr(open + 1, close - open - 1));
        resolved += text.substr(from, open + 1 - from);
        // The next piece starts at the closing bracket itself, which is then copied with the text
        // after it.
        from = close;
        uint16_t address = 0;
        if (inside.empty() || EMU_RegisterIndex(inside) >= 0) {
            resolved += inside;
            continue;
        }
        const std::string error = resolve(inside, address);
        if (!error.empty()) return error;
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X", address);
        resolved += hex;
    }
    resolved += text.substr(from);
    return {};
}

// After an error, file may hold the cases read before it, so use it only when the returned string
// is empty. toml::parse reports bad syntax by throwing, and the handler gives that the same form
// as the reader's own errors.
std::string ReadCaseFile(const std::string& path, clCaseFile& file) {
    std::string text;
    if (!ReadSourceFile(path, text)) return path + ": cannot read the file: " + std::strerror(errno);
    file = {};
    file.m_path = path;
    try {
        const toml::table root = toml::parse(text, path);
        return clCaseFileReader(path).Read(root, file);
    } catch (const toml::parse_error& error) {
        const toml::source_position& at = error.source().begin;
        return path + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
               std::string(error.description());
    }
}
