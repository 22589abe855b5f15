// brontium-isa-doc [OUT.md]: writes the instruction-set table (to standard output without a file).
#include <cstdio>

#include "isa_table.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("usage: brontium-isa-doc [OUT.md]\n", stderr);
        return 2;
    }
    std::FILE* out = argc == 2 ? std::fopen(argv[1], "w") : stdout;
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    WriteInstructionSetDocument(out);
    const bool ok = !std::ferror(out);
    if (out != stdout && std::fclose(out) != 0) return 1;
    return ok ? 0 : 1;
}
