// Values in every format: the shared formatter, the tooltips of a register, a flag, a byte, a lamp, a
// trace access and a switch, and the registers' and data views' display switches.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSettings>

#include "simulator/brontiumdoc.h"
#include "simulator/dataview.h"
#include "simulator/machine/program_file.h"
#include "simulator/peripheralsview.h"
#include "simulator/ramledsview.h"
#include "simulator/registersview.h"
#include "simulator/settingskeys.h"
#include "simulator/traceview.h"
#include "simulator/valueformat.h"
#include "simulator/viewtext.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// Two steps load 0x4142 into R0 and store it at count, low byte first: 0x42 at 0xA004 and 0x41 at
// 0xA005. Both bytes are printable, 'B' and 'A', and the program then stays at loop, address
// 0x0006.
constexpr char kTooltipProgram[] = R"(
        .org    0x0000
start:  LD.W    R0, #0x4142
        ST.W    count, R0
loop:   JMP     loop
        .org    0xA004
count:  .word   0
)";

// The width decides the result as much as the format does: 0xFF is -1 in 8 bits, where its top bit
// is the sign, and 255 in 16. Hexadecimal is padded to the width, binary is grouped by four
// digits, and a word's characters come high byte first. A byte that cannot be printed, such as
// 0x0A, shows as a dash.
TEST(ValueFormat, EveryFormatOfBytesAndWords) {
    struct Case {
        uint16_t value;
        int bits;
        ValueFormat format;
        const char* text;
    };
    const Case cases[] = {
        {0xAF, 8, ValueFormat::Hexadecimal, "AF"},
        {0xAF, 16, ValueFormat::Hexadecimal, "00AF"},
        {0xFF, 8, ValueFormat::Unsigned, "255"},
        {0xFF, 8, ValueFormat::Signed, "-1"},
        {0xFF, 16, ValueFormat::Signed, "255"},
        {0x8000, 16, ValueFormat::Signed, "-32768"},
        {0xA5, 8, ValueFormat::Binary, "1010 0101"},
        {0x0102, 16, ValueFormat::Binary, "0000 0001 0000 0010"},
        {0x41, 8, ValueFormat::Character, "'A'"},
        {0x0A, 8, ValueFormat::Character, "-"},
        {0x4142, 16, ValueFormat::Character, "'A' 'B'"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatValue(c.value, c.bits, c.format), c.text) << c.text;
}

class ValueTooltipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty result from LoadAssembledSource means success; the steps after it would
        // otherwise run without the program.
        ASSERT_TRUE(LoadAssembledSource(kTooltipProgram, "t.s", TestMachine(m_doc), m_doc).empty());
        m_doc.OnStep();
        m_doc.OnStep();
    }

    // Declared before m_doc, so it is in place before the document is built and is still there
    // while the document is destroyed.
    MessageRecorder m_messages;
    CBrontiumDoc m_doc;
};

TEST_F(ValueTooltipTest, ARegisterAndAFlag) {
    CRegistersView view;
    view.AttachDocument(&m_doc);
    view.resize(400, 300);
    view.show();
    view.OnInitialUpdate();
    Settle();
    // Row 3 is R0; PS is row 2, and its flag cells stand a row apart from m_flagsLeft + h.
    const int h = view.LineHeight();
    // 0x4142 is 16706 both unsigned and signed, because its top bit is clear.
    EXPECT_EQ(view.ToolTipAt(QPoint(20, view.m_rowTop[3] + h / 2)),
              "R0\nHexadecimal: 4142\nUnsigned: 16706\nSigned: 16706\nBinary: 0100 0001 0100 0010\n"
              "Character: 'A' 'B'");
    // PC (row 0) names the instruction it points at.
    EXPECT_TRUE(
        view.ToolTipAt(QPoint(20, view.m_rowTop[0] + h / 2)).startsWith("PC (loop)\nHexadecimal: 0006\n"));
    // The expected flag and byte are taken from the register itself, so the test does not depend
    // on which flags the load and the store leave set. Only the low byte is compared, as the
    // tooltip shows 8 bits.
    const uint16_t ps = m_doc.Machine().Registers()[REG_PS] & 0xFF;
    // Flag cells are one line height wide and start at m_flagsLeft + h, so the Z flag's 6 * h is
    // the sixth cell; the added half aims at its middle.
    const QString zFlag = view.ToolTipAt(QPoint(view.m_flagsLeft + 6 * h + h / 2, view.m_rowTop[2] + h / 2));
    EXPECT_TRUE(zFlag.startsWith(QStringLiteral("Z flag (PS bit 2): %1\nHexadecimal: %2\n")
                                     .arg((ps >> 2) & 1)
                                     .arg(FormatValue(ps, 8, ValueFormat::Hexadecimal))))
        << zFlag.toStdString();
    EXPECT_EQ(view.ToolTipAt(QPoint(20, view.m_rowTop[6] + 3 * h)), "") << "the memory map has no tooltip";
}

TEST_F(ValueTooltipTest, AByteInTheDataViewAndALamp) {
    // Shared by the data view and the lamp. The last line joins the byte with the one after it,
    // 0x41 at 0xA005 as the high half and 0x42 as the low half, giving 4142.
    const QString count =
        "A004 count\nHexadecimal: 42\nUnsigned: 66\nSigned: 66\nBinary: 0100 0010\nCharacter: 'B'\nWord: "
        "4142";
    CDataView data;
    ShowInternalRam(data, m_doc, 600, 10);
    Settle();
    Render(&data);
    // The row starts at 0xA000, so column 4 is count at 0xA004.
    EXPECT_EQ(data.ToolTipAt(QPoint(data.m_columnLeft[4] + 3, 7)), count);
    EXPECT_EQ(data.ToolTipAt(QPoint(5, 7)), "") << "the address column";

    // Lamp rows hold four bytes each, which puts 0xA004 at the start of row 1. The point tested
    // lies one lamp in from the left and one down, on bit 1, which is set in 0x42 (0100 0010).
    CRAMledsView lamps;
    lamps.AttachDocument(&m_doc);
    lamps.resize(400, 700);
    lamps.show();
    Settle();
    // 0xA004 is the first byte of row 1; its bit 1 is lit (0x42).
    EXPECT_EQ(lamps.ToolTipAt(QPoint(CRAMledsView::kLedSize + 5, CRAMledsView::kLedSize + 5)),
              count + "\nLamp: bit 1 = 1");
}

TEST_F(ValueTooltipTest, ATraceAccessAndASwitch) {
    CTraceView trace;
    trace.AttachDocument(&m_doc);
    trace.resize(1400, 200);
    trace.show();
    trace.OnInitialUpdate();
    Settle();
    // The newest entry is the store: its two byte writes follow the last "||".
    const QString line = trace.LineText(0);
    const int first = line.indexOf("Wr.");
    // indexOf gives -1 when the line has no write; stopping here keeps the position below from
    // being worked out from it.
    ASSERT_GT(first, 0) << line.toStdString();
    // The text starts at x = 15, so a character's position is 15 plus its index times this width.
    // That holds as long as the font is fixed-pitch.
    const int charWidth = QFontMetrics(QFont(ViewFont())).horizontalAdvance(QLatin1Char('M'));
    const QString tip = trace.ToolTipAt(QPoint(15 + (first + 2) * charWidth + charWidth / 2, 7));
    // The trace records a byte access, so there is no "Word:" line as in the data view's tooltip
    // for the same address.
    EXPECT_EQ(
        tip, "Wr.B A004 count\nHexadecimal: 42\nUnsigned: 66\nSigned: 66\nBinary: 0100 0010\nCharacter: 'B'");
    EXPECT_EQ(trace.ToolTipAt(QPoint(15 + charWidth / 2, 7)), "") << "the instruction's number";

    CPeripheralsView peripherals;
    peripherals.AttachDocument(&m_doc);
    peripherals.resize(700, 400);
    peripherals.show();
    Settle();
    // A negative base would put the point computed below outside the switches, so the test stops
    // here in that case.
    ASSERT_GE(peripherals.m_joystickBase, 0);
    const int h = peripherals.LineHeight();
    const QPoint switch2((CPeripheralsView::kFirstSwitchColumn + 4) * h + h / 2,
                         peripherals.m_joystickBase + 3 * h + h / 2);
    EXPECT_TRUE(
        peripherals.ToolTipAt(switch2).startsWith("8032 input, switch 2 (bit 6): 1\nHexadecimal: FFFF\n"));
}

TEST_F(ValueTooltipTest, TheRegistersFormatIsKeptAndDrawsHexadecimalAsBefore) {
    CRegistersView view;
    view.AttachDocument(&m_doc);
    view.OnInitialUpdate();
    // The hexadecimal drawing is the reference: the signed one has to differ from it, as R0
    // changes from 4142 to 16706, and switching back has to match it pixel by pixel.
    const QImage hex = DrawnImage(view);
    view.SetFormat(ValueFormat::Signed);
    EXPECT_EQ(QSettings().value(SettingsKeys::kRegisterFormat).toString(), "Signed");
    EXPECT_NE(DrawnImage(view), hex);
    {
        // The format is checked straight after construction, with no document attached: it comes
        // from the settings, not from the other view.
        CRegistersView next;
        EXPECT_EQ(next.Format(), ValueFormat::Signed) << "a new view takes the kept format";
    }
    view.SetFormat(ValueFormat::Hexadecimal);
    EXPECT_EQ(DrawnImage(view), hex);
    EXPECT_EQ(QSettings().value(SettingsKeys::kRegisterFormat).toString(), "Hexadecimal");
}

TEST_F(ValueTooltipTest, DataViewWordsAndAsciiColumnAreKeptPerRange) {
    CDataView data;
    ShowInternalRam(data, m_doc, 800, 10);
    Settle();
    Render(&data);
    // Positions of the plain byte layout, compared at the end to show that switching words and
    // ASCII off restores it.
    const int byteColumns[2] = {data.m_columnLeft[4], data.m_columnLeft[5]};
    data.SetShowWords(true);
    data.SetShowAscii(true);
    Settle();
    Render(&data);
    // Word 2 of the row shows 0xA005 (high) then 0xA004: "4142".
    EXPECT_EQ(data.m_columnLeft[5], 12 * 15);
    // Columns are indexed by byte offset, not by place on screen. A word shows its high byte
    // first, so column 5 stands to the left of column 4.
    EXPECT_GT(data.m_columnLeft[4], data.m_columnLeft[5]);
    EXPECT_EQ(data.ToolTipAt(QPoint(data.m_columnLeft[5] + 3, 7)).section(QLatin1Char(10), 0, 0),
              "A005 count+1");
    EXPECT_GT(data.m_asciiLeft, data.m_columnRight[4]);
    // The ASCII column stays in address order even while words are shown: its character 4 is
    // 0xA004.
    EXPECT_EQ(data.ToolTipAt(QPoint(data.m_asciiLeft + 4 * data.m_charWidth + 1, 7)).section('\n', 0, 0),
              "A004 count");
    {
        // A new view picks up the switches when it is given a range. The internal RAM range finds
        // both on, and the external one, for which nothing was switched, finds words and ASCII
        // off.
        CDataView other;
        other.SetRange(QStringLiteral("Internal RAM data"), 0xA000, 256);
        EXPECT_TRUE(other.ShowsWords());
        EXPECT_TRUE(other.ShowsAscii());
        other.SetRange(QStringLiteral("External RAM data"), 0x0000, 0x8000);
        EXPECT_FALSE(other.ShowsWords()) << "kept for each range";
    }
    data.SetShowWords(false);
    data.SetShowAscii(false);
    Render(&data);
    EXPECT_EQ(data.m_columnLeft[4], byteColumns[0]);
    EXPECT_EQ(data.m_columnLeft[5], byteColumns[1]);
    // A left edge of 0 stands for no ASCII column.
    EXPECT_EQ(data.m_asciiLeft, 0);
}

}  // namespace
