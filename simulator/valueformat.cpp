/*
 * Writes a value as text through one table, kFormats, whose rows pair a format with its name and
 * the function that produces the text. FormatValue picks the row of one format, while ValueTooltip
 * walks the whole table under a heading, so a new row reaches both. MemoryTooltip builds on
 * ValueTooltip: it reads the byte from the machine's memory, heads it with the address and its
 * label, and adds the word as a last line.
 */
#include "simulator/valueformat.h"

#include "simulator/hextext.h"
#include "simulator/machine/cl_simulator.h"

namespace {

QString Character(uint8_t byte) {
    return byte >= 0x20 && byte < 0x7F ? QStringLiteral("'%1'").arg(QLatin1Char(static_cast<char>(byte)))
                                       : QStringLiteral("-");
}

struct FormatRow {
    ValueFormat format;
    const char* name;
    QString (*text)(uint16_t value, int bits);
};

// In the order the tooltips list them.
constexpr FormatRow kFormats[] = {
    {ValueFormat::Hexadecimal, "Hexadecimal",
     [](uint16_t value, int bits) {
         // bits / 4 is the least number of digits, filled with zeros: 0x0A gives "0A" at 8 bits
         // and "000A" at 16.
         return QStringLiteral("%1").arg(value, bits / 4, 16, QLatin1Char('0')).toUpper();
     }},
    {ValueFormat::Unsigned, "Unsigned", [](uint16_t value, int) { return QString::number(value); }},
    {ValueFormat::Signed, "Signed",
     [](uint16_t value, int bits) {
         // The width decides where the sign bit lies: 0xFF is -1 at 8 bits but 255 at 16.
         return QString::number(bits == 8 ? static_cast<int8_t>(value) : static_cast<int16_t>(value));
     }},
    {ValueFormat::Binary, "Binary",
     [](uint16_t value, int bits) {
         QString text;
         for (int bit = bits - 1; bit >= 0; --bit) {
             text += QLatin1Char((value >> bit) & 1 ? '1' : '0');
             // Groups of four are split after bits 12, 8 and 4, never after bit 0, so 0x2A at 8
             // bits reads "0010 1010" with no trailing space.
             if (bit % 4 == 0 && bit > 0) text += QLatin1Char(' ');
         }
         return text;
     }},
    {ValueFormat::Character, "Character",
     [](uint16_t value, int bits) {
         const QString low = Character(static_cast<uint8_t>(value));
         return bits == 8 ? low : Character(static_cast<uint8_t>(value >> 8)) + QLatin1Char(' ') + low;
     }},
};

}  // namespace

QString FormatValue(uint16_t value, int bits, ValueFormat format) {
    for (const FormatRow& row : kFormats) {
        if (row.format == format) return row.text(value, bits);
    }
    return QString();
}

QString ValueTooltip(const QString& heading, uint16_t value, int bits) {
    QString text = heading;
    for (const FormatRow& row : kFormats)
        text += QStringLiteral("\n%1: %2").arg(QLatin1String(row.name), row.text(value, bits));
    return text;
}

QString AddressHeading(const clSimulator& machine, uint16_t address) {
    const std::string label = machine.Symbols().Describe(address);
    return label.empty() ? Hex(address) : Hex(address) + QLatin1Char(' ') + QString::fromStdString(label);
}

QString MemoryTooltip(const clSimulator& machine, uint16_t address) {
    const uint8_t* memory = machine.Memory();
    // The cast wraps 0xFFFF to 0x0000, so the word at the last address takes its high byte from
    // the first.
    const uint16_t next = static_cast<uint16_t>(address + 1);
    const uint16_t word = static_cast<uint16_t>(memory[address] | memory[next] << 8);
    return ValueTooltip(AddressHeading(machine, address), memory[address], 8) +
           QStringLiteral("\nWord: %1").arg(Hex(word));
}
