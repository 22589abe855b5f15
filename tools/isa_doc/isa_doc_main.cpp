// brontium-isa-doc [OUT.md]: writes the instruction-set table (to standard output without a file).
//
// A file is written under a temporary name of this process and renamed into place, so a reader (or
// another build writing the same file) never sees it half written.
#include <cstdio>
#include <string>

#include <unistd.h>

#include "isa_table.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("usage: brontium-isa-doc [OUT.md]\n", stderr);
        return 2;
    }
    if (argc == 1) {
        WriteInstructionSetDocument(stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const std::string path = argv[1];
    const std::string temporary = path + "." + std::to_string(getpid()) + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out) {
        std::perror(temporary.c_str());
        return 1;
    }
    WriteInstructionSetDocument(out);
    const bool written = !std::ferror(out);
    if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
