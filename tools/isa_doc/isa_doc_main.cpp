// brontium-isa-doc [OUT.md]: writes the instruction-set table (to standard output without a file).
//
// A file is written through WriteFileSafely, so a reader (or another build writing the same file) never
// sees it half written.
#include <cstdio>
#include <string>

#include "tools/fileio/safe_file_write.h"
#include "tools/isa_doc/isa_table.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("usage: brontium-isa-doc [OUT.md]\n", stderr);
        return 2;
    }
    if (argc == 1) {
        WriteInstructionSetDocument(stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    const auto document = [](std::FILE* out) {
        WriteInstructionSetDocument(out);
        return !std::ferror(out);
    };
    std::string error;
    if (!WriteFileSafely(argv[1], document, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
