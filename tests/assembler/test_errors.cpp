// Every kind of mistake is reported with its line, its column and what was expected.
#include <gtest/gtest.h>

#include <string>

#include "tools/assembler/assembler.h"

namespace {

struct ErrorCase {
    const char* source;
    int line;
    // Where the offending text starts, such as 10 for the bracket in "LD.W R0, (R1)"; when
    // something is missing at the end, the column just past the text, such as 7 for "ADD R0".
    int column;
    const char* message;  // the whole message
};

// clang-format off
const ErrorCase kErrorCases[] = {
    {"  FOO R0", 1, 3, "unknown instruction 'FOO'"},
    {"LD.W R0, (R1)", 1, 10,
     "operands do not fit LD.W; expected LD.W R0/R1, (R2/R3) or LD.W R0/R1, (R2/R3++) or LD.W R0..R3, (SP,offset) "
     "or LD.W R0..R3, address or LD.W R0..R3, #value"},
    {"ST.W #1, R0", 1, 6,
     "operands do not fit ST.W; expected ST.W (R2/R3), R0/R1 or ST.W (R2/R3++), R0/R1 or ST.W (SP,offset), R0..R3 "
     "or ST.W address, R0..R3"},
    {"ADD R0", 1, 7, "operands do not fit ADD; expected ADD R0..R3, R0..R3 or ADD SP, #value"},
    {"RET R0", 1, 5, "operands do not fit RET; expected RET"},
    {"MOVE R1, R1", 1, 10, "MOVE needs two different registers; the byte of MOVE R1, R1 is SXT R1"},
    {"CMP R3,R3", 1, 8, "CMP needs two different registers; the byte of CMP R3, R3 is ABS R3"},
    {".org 0x027C\nBNE 0x0300", 2, 5, "branch target 0x0300 is 130 bytes away; a branch reaches -128 to +127"},
    {"back: NOP\n.org 0x0100\nBEQ back", 3, 5, "branch target 0x0000 is -258 bytes away; a branch reaches -128 to +127"},
    {"JMP nowhere", 1, 5, "undefined label 'nowhere'"},
    {"a: NOP\n\na: NOP", 3, 1, "'a' is already defined on line 1"},
    {"sp: NOP", 1, 1, "'sp' is a register name and cannot be a label"},
    {"ADD SP, #0x80", 1, 10,
     "ADD SP adds -128 to +127 (written 0xFF80 to 0xFFFF or 0x00 to 0x7F); 128 is out of range"},
    {"ADD SP, #-129", 1, 10,
     "ADD SP adds -128 to +127 (written 0xFF80 to 0xFFFF or 0x00 to 0x7F); -129 is out of range"},
    {"ADDQ R1, #3", 1, 11, "ADDQ adds 2, 1, -2 or -1; 3 is not one of them"},
    {"LSL R1, #16", 1, 10, "a shift distance is -16 to 15 (negative shifts right); 16 is out of range"},
    {"LSR R1, #4", 1, 9,
     "LSR takes its distance in a register; an immediate distance goes with LSL, negative to shift right: "
     "LSL R1, #-4"},
    {"roxr r2, #-3", 1, 10,
     "ROXR takes its distance in a register; an immediate distance goes with ROXL, negative to shift right: "
     "ROXL R2, #3"},
    {"ROL.WT R0, #1", 1, 12, "the weight form ROL.WT takes its distance in a register"},
    {"BSET R2, #16", 1, 11, "a bit number is 0 to 15; 16 is out of range"},
    {"LD.B R0, (SP,256)", 1, 14, "a stack offset is 0 to 255; 256 is out of range"},
    {"LD.W R0, (R2,4)", 1, 11, "only SP takes an offset: (SP,offset)"},
    {"LD.W R0, #0x10000", 1, 11, "a word is -32768 to 65535 (0xFFFF); 65536 is out of range"},
    {"LD.B R0, #256", 1, 11, "a byte is -128 to 255 (0xFF); 256 is out of range"},
    {"JMP 0x10000", 1, 5, "an address is 0x0000 to 0xFFFF; 65536 is out of range"},
    {"TRAP #2", 1, 7, "TRAP always enters vector 3; write TRAP #3"},
    {"NEGX R1", 1, 6, "operands do not fit NEGX; expected NEGX R0"},
    {".org later\nlater: NOP", 1, 6, "'later' is not defined above this line; .org needs a value known here"},
    {".equ loop, loop + 1", 1, 12, "'loop' is defined in terms of itself"},
    {".equ r2, 5", 1, 6, "a register name cannot be a name for a value"},
    {".equ x, y\nJMP x", 1, 9, "undefined label 'y'"},
    {"NOP\n.org 0\nRET", 3, 1, "address 0x0000 already holds a byte from line 1"},
    {".org 0xFFFE\nJMP 0", 2, 1, "the program runs past 0xFFFF"},
    {".fill 3", 1, 1, "unknown directive '.fill'; expected .org, .byte, .word, .ascii or .equ"},
    {".byte 1, 256", 1, 10, "a byte is -128 to 255 (0xFF); 256 is out of range"},
    {".word -32769", 1, 7, "a word is -32768 to 65535 (0xFFFF); -32769 is out of range"},
    {".ascii 12", 1, 8, "expected a string in double quotes: .ascii \"text\""},
    {".ascii \"open", 1, 8, "string has no closing '\"'"},
    {".ascii \"\\q\"", 1, 9, "unknown escape '\\q'; use \\n, \\r, \\t, \\0, \\\\, \\\" or \\xHH"},
    {".org", 1, 5, "expected one address: .org ADDRESS"},
    {"LD.W R0, #12ab", 1, 11, "bad number '12a': expected decimal digits, or 0x and hexadecimal digits"},
    {"LD.W R0, #0x", 1, 11, "expected hexadecimal digits after 0x"},
    {"LD.W R0, #99999999999", 1, 11, "number '9999999999...' is too large; numbers go up to 0xFFFFFFFF"},
    {"ADD R0, R1 @", 1, 12, "unexpected character '@'"},
    {"ADD R0,", 1, 8, "expected an operand after ','"},
    {"JMP label R0", 1, 11, "unexpected text after the operands"},
    {"ADD R0, R1 R2", 1, 12, "unexpected text after the operands"},
    {"PUSH R0 R1", 1, 9, "unexpected text after the operands"},
    {"LD.W R0, #5 6", 1, 13, "unexpected text after the operands"},
    {"ADD R1 R2, R0", 1, 8, "expected ',' or the end of the line"},
    {"ST.W label R0, R1", 1, 12, "expected '+', '-', ',' or the end of the line, found 'R0'"},
    {"JMP R1 + 2", 1, 5, "register R1 where a number or a label was expected"},
    {"LD.W R0, (R2", 1, 13, "expected ')'"},
    {"42", 1, 1, "expected an instruction, a directive or a label, found 42"},
    {".ascii \"\\x4\"", 1, 9, "expected two hexadecimal digits after \\x"},
    {"JMP (R0) 5", 1, 10, "unexpected text after the operands"},
    {"ST.W (R2) R3, R0", 1, 11, "expected ',' or the end of the line after ')'"},
    {".ascii \"a\" b", 1, 12, "unexpected text after the operands"},
    {"LD.W R0, #", 1, 11, "expected a value after '#'"},
    {"LD.W R0, #5 -", 1, 13, "expected a number or a label after '-'"},
    {"ADD , R0", 1, 5, "expected an operand before ','"},
    {"JMP (5)", 1, 6, "expected a register after '(': (R2), (R3++), (SP,offset) or (R0)"},
    {"LD.W R0, (SP,)", 1, 14, "expected a number or a label"},
    {".x: NOP", 1, 1, "a label starts with a letter or '_', not '.'"},
    {".byte", 1, 6, "expected a value after .byte"},
    {".byte R0", 1, 7, "expected a number or a label or a string"},
    {".word \"ab\"", 1, 7, "expected a number or a label"},
    {".equ 5, 3", 1, 6, "expected a name: .equ NAME, VALUE"},
    {".org 1, 2", 1, 9, "expected one address: .org ADDRESS"},
};
// clang-format on

TEST(AssemblerErrors, EachMistakeNamesLineColumnAndWhatWasExpected) {
    // The source is printed with each check, since a failure would otherwise not tell which row it
    // came from.
    for (const ErrorCase& c : kErrorCases) {
        const clAsmResult result = AssembleSource(c.source);
        // Exactly one error means that a mistake sets off no others: with x defined by the
        // undefined y, the JMP x below it adds nothing. ASSERT ends the test here because the next
        // lines index m_errors[0].
        ASSERT_EQ(result.m_errors.size(), 1u) << c.source;
        EXPECT_EQ(result.m_errors[0].m_line, c.line) << c.source;
        EXPECT_EQ(result.m_errors[0].m_column, c.column) << c.source;
        EXPECT_EQ(result.m_errors[0].m_message, c.message) << c.source;
        // One error withholds all output, including the bytes of correct lines such as the NOP
        // before an overlapping .org.
        EXPECT_TRUE(result.m_chunks.empty()) << c.source;
    }
}

// The three errors become known at different times: missing only once the whole source is read,
// FOO on its own line. BNE far is out of range because the branch ends at 6 and far is 0x0200, 506
// bytes on. The list must still follow the line numbers.
TEST(AssemblerErrors, AllErrorsOfAFileAreReportedInLineOrderAndFormattedWithTheFileName) {
    const clAsmResult result = AssembleSource("JMP missing\nNOP\nBNE far\n.org 0x200\nfar: FOO\n");
    ASSERT_EQ(result.m_errors.size(), 3u);
    EXPECT_EQ(FormatAsmError("p.s", result.m_errors[0]), "p.s:1:5: undefined label 'missing'");
    EXPECT_EQ(result.m_errors[1].m_line, 3);
    EXPECT_EQ(result.m_errors[2].m_line, 5);
    EXPECT_TRUE(result.m_chunks.empty());
}

// A long chain of names is refused instead of exhausting the stack.
TEST(AssemblerErrors, AVeryLongChainOfNamesIsAnError) {
    // n00000 = n00001 + 1 = ... = n05000 + 5000: the first name in order needs the whole chain.
    std::string source;
    // Each line takes 24 characters and the terminating null, well inside the buffer.
    char line[64];
    // Five digits with leading zeros make the order of the names by text the same as by number, so
    // n00000 comes first and meets the chain at its full length.
    for (int i = 0; i < 5000; ++i) {
        std::snprintf(line, sizeof line, ".equ n%05d, n%05d + 1\n", i, i + 1);
        source += line;
    }
    source += ".equ n05000, 0\nLD.W R0, #n00000\n";
    const clAsmResult result = AssembleSource(source);
    ASSERT_FALSE(result.Ok());
    // n01000 is 1000 links after n00000, which is where following the chain stops. Only the first
    // error is checked; how many names further along report one is left open.
    EXPECT_EQ(result.m_errors[0].m_message, "'n01000' is defined through more than 1000 other names");
    // A short chain through a name defined further down still works: b is 2, so a is 3.
    EXPECT_TRUE(AssembleSource(".equ a, b + 1\n.equ b, 2\nLD.W R0, #a\n").Ok());
}

// A label defined on a line with a bad instruction does not add "undefined label" errors elsewhere.
TEST(AssemblerErrors, ALabelOnABadLineIsStillDefined) {
    // ADD with one operand is the only error; JMP here finds its label although that line gave no
    // instruction.
    const clAsmResult result = AssembleSource("here: ADD R0\nJMP here\n");
    ASSERT_EQ(result.m_errors.size(), 1u);
    EXPECT_EQ(result.m_errors[0].m_line, 1);
}

// Values that pass 64 bits through names built on names are an error on the line where they do, not
// a wrapped number: 2^64 + 5 is not 5.
TEST(AssemblerErrors, AValueOutOfSixtyFourBitsIsAnErrorOnItsLine) {
    // A single number goes up to 0xFFFFFFFF, so 2^32 has to be made by adding.
    std::string source = ".equ b32, 0xFFFFFFFF + 1\n";  // line 1: 2^32
    char line[64];
    for (int bit = 33; bit <= 64; ++bit) {  // line bit - 31: b<bit> = 2^bit
        std::snprintf(line, sizeof line, ".equ b%d, b%d + b%d\n", bit, bit - 1, bit - 1);
        source += line;
    }
    source += ".word b64 + 5\n";
    const clAsmResult result = AssembleSource(source);
    ASSERT_EQ(result.m_errors.size(), 1u);
    EXPECT_EQ(result.m_errors[0].m_line, 63 - 31);  // 2^63 is the first value past 64 signed bits
    EXPECT_EQ(result.m_errors[0].m_message, "the value is out of range: it does not fit in 64 bits");
    EXPECT_TRUE(result.m_chunks.empty());
}

// Whatever the source, the assembly stops at the first statement past what 64 KiB can hold, so its
// memory stays in proportion to that.
TEST(AssemblerErrors, SourcesThatCannotFitInMemoryStopEarly) {
    const auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    // Gives lines with a label and nothing else, so the number of names grows while no memory is
    // used.
    const auto names = [](int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += "n" + std::to_string(i) + ":\n";
        return out;
    };
    // line and message belong to the last error, the one at which the assembly stops.
    struct Case {
        std::string source;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {".byte " + repeat("1,", 65540) + "1\nNOP\n", 1, "the program runs past 0xFFFF"},
        {".byte " + repeat("1,", 1000000) + "1\n", 1,
         "line too long: more than 131088 numbers, names and signs"},
        {repeat(".org 0\n.byte 1,2,3,4\n", 20000), 16385 * 2,
         "the statements so far hold more than the 65536 bytes of memory, so some of them claim the same "
         "addresses"},
        {repeat("FOO\n", 5000), 1001, "too many errors; the rest of the source is not read"},
        {names(70000), 65537, "more than 65536 names; the rest of the source is not read"},
    };
    for (const Case& c : cases) {
        const clAsmResult result = AssembleSource(c.source);
        ASSERT_FALSE(result.Ok()) << c.message;
        // At most 1000 ordinary errors and the closing one, however long the source.
        EXPECT_LE(result.m_errors.size(), 1001u) << c.message;
        // The closing error comes last, so its line shows how far the source was read.
        EXPECT_EQ(result.m_errors.back().m_line, c.line) << c.message;
        EXPECT_EQ(result.m_errors.back().m_message, c.message);
    }
}

}  // namespace
