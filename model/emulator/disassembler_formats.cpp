// The formatting functions behind every instruction text. A listing build formats 32768 texts, so the
// handful of conversions the format table uses are done here by hand rather than through snprintf.
#include <cstring>

#include "model/emulator/disassembler.h"

namespace {

// One operand: a text for %s conversions, a number for the others.
struct Arg {
    // Null for a numeric operand, so the format must pair %s only with operands that carry text.
    const char* text;
    long number;
};

// Drops characters silently once the buffer is full, keeping the last byte for the terminator:
// size 4 holds three characters. Size must be at least 1.
class Writer {
public:
    Writer(char* buffer, int size) : m_p(buffer), m_end(buffer + size - 1) {}
    // The text is terminated only when the Writer goes out of scope, at the end of Format.
    ~Writer() { *m_p = '\0'; }

    void Put(char c) {
        if (m_p < m_end) *m_p++ = c;
    }
    void Put(const char* s, int len) {
        while (len-- > 0) Put(*s++);
    }

private:
    char* m_p;
    char* m_end;
};

// The width is a minimum: "ADD" at width 6 gets three spaces, while a longer text is written
// whole.
void PutPadded(Writer& out, const char* text, int width, bool left) {
    const int len = static_cast<int>(std::strlen(text));
    if (!left)
        for (int i = len; i < width; ++i) out.Put(' ');
    out.Put(text, len);
    if (left)
        for (int i = len; i < width; ++i) out.Put(' ');
}

// Digits are produced lowest first, so they are buffered and written backwards: 0x1A with
// minDigits 4 stores A, 1, writes two zeros, then 1A.
void PutHex(Writer& out, unsigned long v, int minDigits) {
    char digits[16];
    int n = 0;
    // Testing after the first pass lets zero still yield one digit.
    do {
        digits[n++] = "0123456789ABCDEF"[v & 0xF];
        v >>= 4;
    } while (v != 0);
    for (int i = n; i < minDigits; ++i) out.Put('0');
    while (n > 0) out.Put(digits[--n]);
}

void PutDecimal(Writer& out, long v) {
    if (v < 0) {
        out.Put('-');
        v = -v;
    }
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) out.Put(digits[--n]);
}

// Understands the conversions of the format table: %-Ns, %Ns, %0NX and %i.
void Format(char* buffer, int size, const char* format, const Arg* args) {
    Writer out(buffer, size);
    for (const char* f = format; *f; ++f) {
        if (*f != '%') {
            out.Put(*f);
            continue;
        }
        ++f;
        const bool left = (*f == '-');
        if (left) ++f;
        // A leading zero just counts as a width digit, so %04X gives width 4; the zero padding is
        // PutHex's own.
        int width = 0;
        while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
        // Operands are consumed strictly in order and never counted, so args must hold an entry
        // for each conversion.
        const Arg& arg = *args++;
        switch (*f) {
            case 's':
                PutPadded(out, arg.text, width, left);
                break;
            case 'X':
                PutHex(out, static_cast<unsigned long>(arg.number), width);
                break;
            // Any other letter also lands here, and the width is ignored.
            default:
                PutDecimal(out, arg.number);
                break;  // 'i'
        }
    }
}

// Keeps a negative int to four hex digits: -1 becomes 0xFFFF.
inline long Unsigned16(int value) {
    return value & 0xFFFF;
}
inline const char* Name(int reg) {
    return EMU_RegisterNames[reg];
}

}  // namespace

void EMU_Disasm(char* buffer, int size, const char* format, const char* mnemonic) {
    const Arg args[] = {{mnemonic, 0}};
    Format(buffer, size, format, args);
}

void EMU_DisasmReg(char* buffer, int size, const char* format, const char* mnemonic, int reg) {
    const Arg args[] = {{mnemonic, 0}, {Name(reg), 0}};
    Format(buffer, size, format, args);
}

void EMU_DisasmRegReg(char* buffer, int size, const char* format, const char* mnemonic, int reg1, int reg2) {
    const Arg args[] = {{mnemonic, 0}, {Name(reg1), 0}, {Name(reg2), 0}};
    Format(buffer, size, format, args);
}

void EMU_DisasmRegValue(char* buffer, int size, const char* format, const char* mnemonic, int reg,
                        int value) {
    const Arg args[] = {{mnemonic, 0}, {Name(reg), 0}, {nullptr, Unsigned16(value)}};
    Format(buffer, size, format, args);
}

void EMU_DisasmRegSigned(char* buffer, int size, const char* format, const char* mnemonic, int reg,
                         int value) {
    // Not masked, unlike in EMU_DisasmRegValue, so a negative value keeps its sign under %i.
    const Arg args[] = {{mnemonic, 0}, {Name(reg), 0}, {nullptr, value}};
    Format(buffer, size, format, args);
}

void EMU_DisasmValueReg(char* buffer, int size, const char* format, const char* mnemonic, int value,
                        int reg) {
    const Arg args[] = {{mnemonic, 0}, {nullptr, Unsigned16(value)}, {Name(reg), 0}};
    Format(buffer, size, format, args);
}

void EMU_DisasmValue(char* buffer, int size, const char* format, const char* mnemonic, int value) {
    const Arg args[] = {{mnemonic, 0}, {nullptr, Unsigned16(value)}};
    Format(buffer, size, format, args);
}
