// The two passes. The first reads every line, defines labels, picks each instruction's form (which
// fixes its length) and so gives every statement its address; the second evaluates the operands, now
// that every label is known, and places the bytes; an address that two statements claim is an error.
#include "tools/assembler/assembler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "model/emulator/register_names.h"
#include "tools/assembler/asm_forms.h"
#include "tools/assembler/asm_lexer.h"
#include "tools/assembler/asm_operands.h"
#include "tools/assembler/hex_number.h"

namespace {

// Assembles a whole source text in memory and returns either bytes with their line map or a list
// of errors. Run feeds each line to FirstPass, which fills the symbol table and the statement list
// and moves the location counter. EvaluateEquates then settles the named values, SecondPass turns
// statements into placed bytes, and Finish checks for overlaps and builds the result. Errors are
// thrown as clAsmLineError from deep inside and caught once per line, statement or name, so one
// mistake does not hide the next. The order of these steps matters, because names not yet defined
// are tolerated only before EvaluateEquates.
constexpr int kMemorySize = 0x10000;
// Limits how deep Resolve may recurse through names defined by other names.
constexpr int kMaxNameDepth = 1000;
// Bounds that keep the memory an assembly takes in proportion to the 64 KiB it can produce, whatever
// the source: the reading stops at the first error past one of them.
constexpr int kMaxErrors = 1000;
// Labels and .equ names share this allowance, as they share one table.
constexpr size_t kMaxNames = 0x10000;

// Bytes and Ascii produce their bytes the same way; they differ in which operands Directive lets
// through.
enum class clStatementKind { Instruction, Bytes, Words, Ascii };

// One instruction or data directive, kept from the first pass to the second. m_size is fixed when
// the statement is created, while m_address is filled in by Place, so creators pass 0 for it.
struct clStatement {
    clStatementKind m_kind;
    int m_line;
    int m_column;
    // Set for instructions only, and null for data directives.
    const clAsmForm* m_form = nullptr;
    std::vector<clAsmOperand> m_operands;
    uint16_t m_address;
    int m_size;
};

// One assembled byte and the statement that put it there.
struct clPlaced {
    int m_address;
    uint8_t m_byte;
    // Points into the assembler's statement list, so that list must not grow or move once bytes
    // are being placed.
    const clStatement* m_statement;
};

// An error after which reading on is pointless: the rest of the source is not read.
struct clAsmStop : clAsmLineError {};

// A label is created as Done with its address. An .equ name starts as Pending with only its
// expression, and Resolve moves it through Evaluating to Done or Failed the first time its value
// is needed.
struct clSymbol {
    enum class State { Pending, Evaluating, Done, Failed };
    State m_state = State::Pending;
    long long m_value = 0;
    clAsmExpr m_expr;  // for .equ
    int m_line = 0;
    bool m_isLabel = false;
};

// Used for mnemonics and directives, which therefore match in either case. Label names are stored
// as written, so Loop and loop are different labels.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A listing line " 0200 : E6 FE    | BNE     0x0200": its address and where the instruction text starts.
bool ListingPrefix(std::string_view text, uint16_t& address, size_t& textStart) {
    size_t i = 0;
    auto blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    blanks();
    uint32_t value = 0;
    // The address must have exactly four hexadecimal digits; anything else means an ordinary
    // source line, and the outputs stay untouched.
    if (ReadHexDigits(text.substr(i, 4), value) != 4) return false;
    i += 4;
    blanks();
    if (i >= text.size() || text[i] != ':') return false;
    ++i;
    int bytes = 0;
    // Counts one to three byte columns without keeping their values: the bytes are made again from
    // the instruction text. In the line above, E6 and FE are counted and the loop stops at the
    // '|'.
    while (bytes < 3) {
        blanks();
        uint32_t byte = 0;
        if (ReadHexDigits(text.substr(i, 2), byte) != 2) break;
        // A pair counts as a byte only when a blank, the '|' or the end of the text follows, so
        // the first half of a longer word is not taken for one.
        if (i + 2 < text.size() && text[i + 2] != ' ' && text[i + 2] != '\t' && text[i + 2] != '|') break;
        i += 2;
        ++bytes;
    }
    blanks();
    // Both a byte and the '|' are required, so that a line is not taken for a listing on the
    // strength of a number and a colon alone.
    if (bytes == 0 || i >= text.size() || text[i] != '|') return false;
    address = static_cast<uint16_t>(value);
    textStart = i + 1;
    return true;
}

// Holds the state of one assembly and serves for one Run: nothing resets the tables, and the error
// list is moved out at the end.
class clAssembler {
public:
    clAsmResult Run(std::string_view source) {
        int line = 0;
        size_t start = 0;
        if (source.substr(0, 3) == "\xEF\xBB\xBF") start = 3;  // a UTF-8 byte-order mark
        while (start < source.size() && !m_stopped) {
            size_t end = source.find('\n', start);
            // The last line may lack a newline. start then becomes size + 1, which ends the loop.
            if (end == std::string_view::npos) end = source.size();
            ++line;
            FirstPass(source.substr(start, end - start), line);
            start = end + 1;
        }
        // Has to come between the passes: it needs all labels in the table, and it switches
        // Resolve to final answers for the second pass.
        EvaluateEquates();
        for (const clStatement& s : m_statements) SecondPass(s);
        return Finish();
    }

private:
    std::vector<clStatement> m_statements;
    std::map<std::string, clSymbol> m_symbols;
    std::vector<clAsmError> m_errors;
    // The address the next byte will get. Place advances it, while .org and a listing prefix set
    // it. It reaches 0x10000 after a byte at 0xFFFF, which is why it is wider than 16 bits.
    long m_location = 0;
    // Bytes of every statement so far; more than memory holds means some address is claimed twice.
    long m_placedSize = 0;
    // Set when reading on could only cost memory and repeat errors.
    bool m_stopped = false;
    // Decides what Resolve makes of an unknown name: perhaps defined further down while false,
    // definitely undefined once true.
    bool m_secondPass = false;
    // How many .equ names are being evaluated inside one another right now.
    int m_depth = 0;
    std::vector<clPlaced> m_placed;

    // An empty message stands for an error already reported elsewhere.
    void Error(int line, int column, std::string message) {
        // The first 1000 errors are kept as they are, the next is replaced by the closing notice,
        // and later ones are dropped, so the list never exceeds 1001 entries.
        const int count = static_cast<int>(m_errors.size());
        if (message.empty() || count > kMaxErrors) return;
        if (count == kMaxErrors) {
            message = "too many errors; the rest of the source is not read";
            m_stopped = true;
        }
        m_errors.push_back({line, column, std::move(message)});
    }

    // Reports an error at the line being read and stops the reading there.
    void Stop(int line, const clAsmLineError& error) {
        Error(line, error.m_column, error.m_message);
        m_stopped = true;
    }

    // Gives the value of a name, evaluating an .equ on first use and remembering the result.
    // Evaluation calls back into this method through Resolver, so chains of names recurse; each
    // name is settled once, however many others use it.
    long long Resolve(const std::string& name, int column) {
        const auto it = m_symbols.find(name);
        if (it == m_symbols.end()) {
            if (m_secondPass) throw clAsmLineError{column, "undefined label '" + name + "'"};
            throw clAsmLineError{
                column, "'" + name + "' is not defined above this line; .org needs a value known here"};
        }
        clSymbol& sym = it->second;
        switch (sym.m_state) {
            case clSymbol::State::Done:
                return sym.m_value;
            case clSymbol::State::Failed:
                // The empty message still stops the caller from using a value, but Error drops it,
                // so one bad .equ does not produce an error at every use.
                throw clAsmLineError{column, ""};  // reported on its own line
            case clSymbol::State::Evaluating:
                throw clAsmLineError{column, "'" + name + "' is defined in terms of itself"};
            case clSymbol::State::Pending:
                break;
        }
        // Each level of names costs stack; a chain this long is surely a mistake.
        if (m_depth >= kMaxNameDepth)
            throw clAsmLineError{column, "'" + name + "' is defined through more than " +
                                             std::to_string(kMaxNameDepth) + " other names"};
        // Marked before evaluating, so that a circle is noticed: with A defined as B and B as A,
        // resolving A reaches B, which asks for A again and finds it Evaluating.
        sym.m_state = clSymbol::State::Evaluating;
        ++m_depth;
        try {
            sym.m_value = sym.m_expr.Evaluate(Resolver());
            sym.m_state = clSymbol::State::Done;
        } catch (const clAsmLineError& e) {
            // The depth has to be taken back on this path too, or each failure would shorten the
            // chains allowed afterwards.
            --m_depth;
            // Before the second pass a later label may still come; after it, the failure is final and
            // told on the name's own line, where the value is written, not where the name is used.
            if (!m_secondPass) {
                // Back to Pending, not Failed, so that the name can be tried again once more
                // labels are known. Leaving it at Evaluating would make the next use look like a
                // circle.
                sym.m_state = clSymbol::State::Pending;
                throw;
            }
            sym.m_state = clSymbol::State::Failed;
            Error(sym.m_line, e.m_column, e.m_message);
            throw clAsmLineError{column, ""};
        }
        --m_depth;
        return sym.m_value;
    }

    // The returned function holds a pointer to this assembler, so it may not outlive it.
    clAsmExpr::Resolver Resolver() {
        return [this](const std::string& name, int column) { return Resolve(name, column); };
    }

    // The one way into the symbol table, for labels and .equ names alike, so a name can be used by
    // only one of them. The caller sets the state and value; the line number is filled in here.
    void Define(const std::string& name, int line, int column, clSymbol symbol) {
        if (name[0] == '.') throw clAsmLineError{column, "a label starts with a letter or '_', not '.'"};
        if (EMU_RegisterIndex(name) >= 0)
            throw clAsmLineError{column, "'" + name + "' is a register name and cannot be a label"};
        const auto it = m_symbols.find(name);
        if (it != m_symbols.end())
            throw clAsmLineError{
                column, "'" + name + "' is already defined on line " + std::to_string(it->second.m_line)};
        // Comes after the duplicate check, so repeating a known name is an ordinary error even
        // when the table is full.
        if (m_symbols.size() >= kMaxNames)
            throw clAsmStop{column, "more than " + std::to_string(kMaxNames) +
                                        " names; the rest of the source is not read"};
        symbol.m_line = line;
        m_symbols.emplace(name, std::move(symbol));
    }

    // Expects tokens[0, end) to be pairs of a name and a colon, hence the step of two. Every label
    // on the line gets the same address, the current location.
    void DefineLabels(const std::vector<clToken>& tokens, size_t end, int line) {
        for (size_t i = 0; i < end; i += 2) {
            clSymbol sym;
            sym.m_state = clSymbol::State::Done;
            sym.m_value = m_location;
            sym.m_isLabel = true;
            Define(tokens[i].m_text, line, tokens[i].m_column, std::move(sym));
        }
    }

    // Handles one line completely: labels, then at most one instruction or directive. Whatever is
    // thrown on the way ends up in the error list, and the next line is read as usual unless
    // reading was stopped.
    void FirstPass(std::string_view text, int line) {
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        const int endColumn = static_cast<int>(text.size()) + 1;
        try {
            uint16_t listed = 0;
            size_t textStart = 0;
            // A listed address acts like an .org for its line, so a listing can be assembled again
            // and its code lands where it was.
            if (ListingPrefix(text, listed, textStart)) m_location = listed;
            const std::vector<clToken> tokens =
                LexLine(text.substr(textStart), static_cast<int>(textStart) + 1);
            size_t i = 0;
            while (i + 1 < tokens.size() && tokens[i].m_kind == clTokenKind::Identifier &&
                   tokens[i + 1].m_kind == clTokenKind::Colon)
                i += 2;
            const size_t labelsEnd = i;
            // Labels name the address of what follows them, which on a .org line is the new one.
            const bool org = i < tokens.size() && Upper(tokens[i].m_text) == ".ORG";
            // Done before the operands are parsed, so that a mistake in the instruction does not
            // leave its label undefined and cause further errors wherever it is used.
            if (!org) DefineLabels(tokens, labelsEnd, line);
            // A blank line, a comment or a line with only labels ends here.
            if (i == tokens.size()) return;
            const clToken& head = tokens[i];
            if (head.m_kind != clTokenKind::Identifier)
                throw clAsmLineError{
                    head.m_column,
                    "expected an instruction, a directive or a label, found " + DescribeToken(head)};
            const std::vector<clAsmOperand> operands = ParseOperands(tokens, i + 1, endColumn);
            if (head.m_text[0] == '.')
                Directive(Upper(head.m_text), head, operands, line, endColumn);
            else
                Instruction(Upper(head.m_text), head, operands, line, endColumn);
            // By now Directive has moved the location, so in start: .org 0x0300 the label start is
            // 0x0300.
            if (org) DefineLabels(tokens, labelsEnd, line);
        } catch (const clAsmStop& e) {
            // Must stand before the next handler: clAsmStop derives from clAsmLineError, which
            // would otherwise catch it and let the reading go on.
            Stop(line, e);
        } catch (const clAsmLineError& e) {
            Error(line, e.m_column, e.m_message);
        }
    }

    // Gives a statement its address and moves the location past it. Sizes must be final here,
    // since all later labels depend on them.
    void Place(clStatement statement) {
        // Ending exactly at 0x10000 is allowed: two bytes at 0xFFFE fill the last two addresses.
        if (m_location + statement.m_size > kMemorySize)
            throw clAsmStop{statement.m_column, "the program runs past 0xFFFF"};
        m_placedSize += statement.m_size;
        if (m_placedSize > kMemorySize)
            throw clAsmStop{statement.m_column,
                            "the statements so far hold more than the 65536 bytes of memory, so "
                            "some of them claim the same addresses"};
        // The location can be 0x10000 only for a statement without bytes, such as an empty .ascii.
        // Its address wraps to 0, but it places nothing and Finish leaves it out of the line map.
        statement.m_address = static_cast<uint16_t>(m_location);
        m_location += statement.m_size;
        m_statements.push_back(std::move(statement));
    }

    void Instruction(const std::string& mnemonic, const clToken& head,
                     const std::vector<clAsmOperand>& operands, int line, int endColumn) {
        if (!IsMnemonic(mnemonic))
            throw clAsmLineError{head.m_column, "unknown instruction '" + head.m_text + "'"};
        // The form is kept by address in the statement, so the row it refers to has to last until
        // the second pass.
        const clAsmForm& form = FindForm(mnemonic, operands, endColumn);
        Place({clStatementKind::Instruction, line, head.m_column, &form, operands, 0, form.m_size});
    }

    static void ExpectCount(const std::vector<clAsmOperand>& operands, size_t count, int endColumn,
                            const char* shape) {
        if (operands.size() == count) return;
        // An extra operand is pointed at directly; a missing one has no token, so the end of the
        // line is used.
        const int column = operands.size() > count ? operands[count].m_column : endColumn;
        throw clAsmLineError{column, "expected " + std::string(shape)};
    }

    // Lets plain expressions through, and strings if asked. Registers, #values and bracketed forms
    // belong to instructions and are refused.
    static void ExpectValues(const std::vector<clAsmOperand>& operands, const clToken& head, int endColumn,
                             bool stringsToo) {
        if (operands.empty()) throw clAsmLineError{endColumn, "expected a value after " + head.m_text};
        for (const clAsmOperand& op : operands)
            if (op.m_kind != clAsmOperandKind::Address &&
                !(stringsToo && op.m_kind == clAsmOperandKind::String))
                throw clAsmLineError{op.m_column, "expected a number or a label" +
                                                      std::string(stringsToo ? " or a string" : "")};
    }

    void Directive(const std::string& name, const clToken& head, const std::vector<clAsmOperand>& operands,
                   int line, int endColumn) {
        if (name == ".ORG") {
            ExpectCount(operands, 1, endColumn, "one address: .org ADDRESS");
            ExpectValues(operands, head, endColumn, false);
            // Evaluated at once, unlike other operands, because the addresses of all following
            // lines depend on it. Its names must therefore be computable from what stands above.
            const long long v = operands[0].m_expr.Evaluate(Resolver());
            if (v < 0 || v > 0xFFFF)
                throw clAsmLineError{operands[0].m_column, "an address is 0x0000 to 0xFFFF; " +
                                                               std::to_string(v) + " is out of range"};
            m_location = v;
        } else if (name == ".EQU") {
            ExpectCount(operands, 2, endColumn, "a name and a value: .equ NAME, VALUE");
            if (operands[0].m_kind == clAsmOperandKind::Register)
                throw clAsmLineError{operands[0].m_column, "a register name cannot be a name for a value"};
            ExpectValues(operands, head, endColumn, false);
            const clAsmExpr& named = operands[0].m_expr;
            // The name was parsed as an ordinary expression, so it has to be checked for being a
            // single name without a minus: 5, A+1 and -A are refused.
            if (named.m_terms.size() != 1 || !named.m_terms[0].m_isName || named.m_terms[0].m_negative)
                throw clAsmLineError{operands[0].m_column, "expected a name: .equ NAME, VALUE"};
            // Stays Pending, with the expression stored and not evaluated, so an .equ may use
            // labels that come later.
            clSymbol sym;
            sym.m_expr = operands[1].m_expr;
            Define(named.m_terms[0].m_name, line, operands[0].m_column, std::move(sym));
        } else if (name == ".BYTE") {
            ExpectValues(operands, head, endColumn, true);
            int size = 0;
            // A string takes one byte for each decoded character and any other value takes one:
            // .byte 1, "AB", 2 is 4 bytes. The total must match what Bytes makes of the same
            // operands.
            for (const clAsmOperand& op : operands)
                size += op.m_kind == clAsmOperandKind::String ? static_cast<int>(op.m_text.size()) : 1;
            Place({clStatementKind::Bytes, line, head.m_column, nullptr, operands, 0, size});
        } else if (name == ".WORD") {
            ExpectValues(operands, head, endColumn, false);
            Place({clStatementKind::Words, line, head.m_column, nullptr, operands, 0,
                   2 * static_cast<int>(operands.size())});
        } else if (name == ".ASCII") {
            ExpectCount(operands, 1, endColumn, "one string: .ascii \"text\"");
            if (operands[0].m_kind != clAsmOperandKind::String)
                throw clAsmLineError{operands[0].m_column,
                                     "expected a string in double quotes: .ascii \"text\""};
            Place({clStatementKind::Ascii, line, head.m_column, nullptr, operands, 0,
                   static_cast<int>(operands[0].m_text.size())});
        } else {
            throw clAsmLineError{head.m_column, "unknown directive '" + head.m_text +
                                                    "'; expected .org, .byte, .word, .ascii or .equ"};
        }
    }

    // Evaluates every .equ on its own line, so that a bad one is reported where it is written.
    void EvaluateEquates() {
        // From here on a missing name is a final error, and a failed .equ is marked Failed instead
        // of being left for another try.
        m_secondPass = true;
        for (auto& [name, sym] : m_symbols) {
            // Already settled, either by an .org in the first pass or by an earlier name in this
            // loop that needed it.
            if (sym.m_state != clSymbol::State::Pending) continue;
            try {
                Resolve(name, sym.m_expr.m_column);
            } catch (const clAsmLineError& e) {
                // Usually Resolve has reported the failure already and the message is empty, so
                // nothing is added twice.
                Error(sym.m_line, e.m_column, e.m_message);
                sym.m_state = clSymbol::State::Failed;
            }
        }
    }

    // Checks the full 64-bit value before it is cut down to a byte or word, so 256 in a .byte is
    // an error rather than a silent 0.
    static long long DataValue(const clAsmOperand& op, const clAsmExpr::Resolver& resolve, long long low,
                               long long high, const char* what) {
        const long long v = op.m_expr.Evaluate(resolve);
        if (v < low || v > high)
            throw clAsmLineError{op.m_column,
                                 std::string(what) + "; " + std::to_string(v) + " is out of range"};
        return v;
    }

    // Makes a statement's bytes from its operands, for which all names must be settled. Throws on
    // the first bad value.
    std::vector<uint8_t> Bytes(const clStatement& s) {
        std::vector<uint8_t> bytes;
        const clAsmExpr::Resolver resolve = Resolver();
        switch (s.m_kind) {
            case clStatementKind::Instruction:
                return EncodeForm(*s.m_form, s.m_operands, s.m_address, resolve);
            case clStatementKind::Ascii:
            case clStatementKind::Bytes:
                for (const clAsmOperand& op : s.m_operands) {
                    if (op.m_kind == clAsmOperandKind::String)
                        bytes.insert(bytes.end(), op.m_text.begin(), op.m_text.end());
                    else
                        bytes.push_back(static_cast<uint8_t>(
                            DataValue(op, resolve, -0x80, 0xFF, "a byte is -128 to 255 (0xFF)") & 0xFF));
                }
                return bytes;
            case clStatementKind::Words:
                for (const clAsmOperand& op : s.m_operands) {
                    const long long v =
                        DataValue(op, resolve, -0x8000, 0xFFFF, "a word is -32768 to 65535 (0xFFFF)");
                    // Low byte first: 0x1234 is stored as 34 12, and -2 as FE FF.
                    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
                    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
                }
                return bytes;
        }
        return bytes;
    }

    void SecondPass(const clStatement& s) {
        try {
            // All bytes are made before any is placed, so a statement with an error places none.
            const std::vector<uint8_t> bytes = Bytes(s);
            for (size_t i = 0; i < bytes.size(); ++i)
                m_placed.push_back({s.m_address + static_cast<int>(i), bytes[i], &s});
        } catch (const clAsmLineError& e) {
            Error(s.m_line, e.m_column, e.m_message);
        }
    }

    // Sorts the placed bytes by address; a byte placed where an earlier statement already put one is an
    // error of the later statement.
    void CheckOverlaps() {
        // The sort must be stable: bytes at the same address then stay in source order, so the
        // later neighbour belongs to the later statement. Finish relies on this order as well when
        // it builds chunks.
        std::stable_sort(m_placed.begin(), m_placed.end(),
                         [](const clPlaced& a, const clPlaced& b) { return a.m_address < b.m_address; });
        const clStatement* reported = nullptr;
        for (size_t i = 1; i < m_placed.size(); ++i) {
            const clPlaced& first = m_placed[i - 1];
            const clPlaced& again = m_placed[i];
            // A statement that runs over many taken addresses is reported at the first one only.
            // With two bytes at 0x0200 and a later statement of one byte at 0x0201, the later one
            // is reported at 0x0201.
            if (again.m_address != first.m_address || again.m_statement == reported) continue;
            char text[96];
            std::snprintf(text, sizeof text, "address 0x%04X already holds a byte from line %d",
                          again.m_address, first.m_statement->m_line);
            Error(again.m_statement->m_line, again.m_statement->m_column, text);
            reported = again.m_statement;
        }
    }

    clAsmResult Finish() {
        // Goes first because it can add errors, and they must be in the list before it is sorted
        // and moved out.
        CheckOverlaps();
        clAsmResult result;
        // Errors from .equ values, the second pass and overlaps come after those of the first
        // pass, so they are sorted back into source order.
        std::stable_sort(m_errors.begin(), m_errors.end(), [](const clAsmError& a, const clAsmError& b) {
            return a.m_line != b.m_line ? a.m_line < b.m_line : a.m_column < b.m_column;
        });
        result.m_errors = std::move(m_errors);
        for (const auto& [name, sym] : m_symbols) {
            // Names that failed have no usable value and are left out.
            if (sym.m_state != clSymbol::State::Done) continue;
            result.m_symbols[name] = sym.m_value;
            // A label after a statement that ends at 0xFFFF names no address.
            if (sym.m_isLabel && sym.m_value <= 0xFFFF)
                result.m_labels[name] = static_cast<uint16_t>(sym.m_value);
        }
        // With errors, the caller still gets the symbols and labels that could be settled, but no
        // line map and no bytes.
        if (!result.m_errors.empty()) return result;
        for (const clStatement& s : m_statements)
            if (s.m_size > 0) result.m_lines.push_back({s.m_address, s.m_size, s.m_line});
        for (size_t i = 0; i < m_placed.size(); ++i) {
            // A new chunk starts at every gap: bytes at 0x0200, 0x0201 and 0x0300 give one chunk
            // of two bytes and one of a single byte. No address occurs twice here, since an
            // overlap would have been an error.
            if (i == 0 || m_placed[i - 1].m_address + 1 != m_placed[i].m_address)
                result.m_chunks.push_back({static_cast<uint16_t>(m_placed[i].m_address), {}});
            result.m_chunks.back().m_bytes.push_back(m_placed[i].m_byte);
        }
        return result;
    }
};

}  // namespace

// Each call uses a fresh assembler, so nothing carries over from one source to the next.
clAsmResult AssembleSource(std::string_view source) {
    return clAssembler().Run(source);
}

// Gives file:line:column: message, for example prog.asm:3:7: expected ')'.
std::string FormatAsmError(const std::string& file, const clAsmError& error) {
    return file + ":" + std::to_string(error.m_line) + ":" + std::to_string(error.m_column) + ": " +
           error.m_message;
}
