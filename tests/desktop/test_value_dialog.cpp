// The value dialog's number reading and the Goto prompt built on it.
#include <gtest/gtest.h>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

// Leading blanks, a sign and a 0x prefix are accepted, then hexadecimal digits are read up to the
// first other character. At least one digit is needed: "0x" passes with its 0, while "x12" and "-"
// have none where one is due.
TEST(ValueDialog, ReadsTextTheWayAHexScanDoes) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
    };
    // The result has 32 bits: "-1" wraps to 0xFFFFFFFF, and "123456789" loses its top digit and
    // gives 0x23456789.
    const Case cases[] = {
        {"100", true, 0x100},     {"0x1f", true, 0x1F},
        {"  0XAbC", true, 0xABC}, {"1Fzz", true, 0x1F},
        {"12345", true, 0x12345}, {"-1", true, 0xFFFFFFFF},
        {"+7", true, 7},          {"0x", true, 0},
        {"0xg", true, 0},         {"123456789", true, 0x23456789},
        {"", false, 0},           {"zz", false, 0},
        {"  ", false, 0},         {"x12", false, 0},
        {"-", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects 0xDEAD, so a read that reports success without storing a value is
        // noticed.
        uint32_t value = 0xDEAD;
        EXPECT_EQ(CRegisterValue::ReadHex(QString::fromLatin1(c.text), value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The caller fills label, value and title before exec. On acceptance m_value is replaced by the
// edited text; on cancel it keeps what it had.
TEST(ValueDialog, ShowsWhatTheCallerFilledAndHandsBackTheEditedText) {
    CRegisterValue dialog;
    dialog.m_label = QStringLiteral("R2");
    dialog.m_value = QStringLiteral("00FF");
    dialog.m_title = QStringLiteral("Change Register Value");
    DialogAnswerer answer(QStringLiteral("1234"));
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(answer.m_label, "R2");
    EXPECT_EQ(answer.m_shownValue, "00FF");
    EXPECT_EQ(answer.m_title, "Change Register Value");
    EXPECT_EQ(dialog.m_value, "1234");

    // 9999 is typed and then cancelled, so m_value still holds the text of the first run.
    DialogAnswerer cancel(QStringLiteral("9999"), false);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.m_value, "1234");
}

// One text typed at the prompt; address counts only when accepted is true.
struct GotoCase {
    const char* typed;
    bool accepted;
    int address;
    const char* message;  // empty for none
};

// Register names match in either case but only without blanks around them. " pc" is therefore
// looked up as a label, and the refusal quotes it trimmed, as 'pc'. A text such as "1Fzz" starts
// with a digit and is read as the number 0x1F.
TEST(GotoPrompt, AcceptsAddressesInRangeAndRegisterNames) {
    CBrontiumDoc doc;
    // PC and R3 get values inside the range 0 to 0x7FFF used below. SP gets 0x9000, which shows
    // that a register's value is checked against the range like a typed number.
    clSimulatorTestHook::State(TestMachine(doc)).m_registers[REG_PC] = 0x1234;
    clSimulatorTestHook::State(TestMachine(doc)).m_registers[REG_R3] = 0x0042;
    clSimulatorTestHook::State(TestMachine(doc)).m_registers[REG_SP] = 0x9000;
    const char* outOfRange = "Address out of range for this view";
    const GotoCase cases[] = {
        {"pc", true, 0x1234, ""},
        {"Pc", true, 0x1234, ""},
        {"PC", true, 0x1234, ""},
        {"r3", true, 0x0042, ""},
        {"7FFF", true, 0x7FFF, ""},
        {"0000", true, 0, ""},
        {"8000", false, 0, outOfRange},
        {"sp", false, 0, outOfRange},
        {"-1", false, 0, outOfRange},
        {" pc", false, 0, "No label named 'pc' in the program."},
        {"pc ", false, 0, "No label named 'pc' in the program."},
        {"zz", false, 0, "No label named 'zz' in the program."},
        {"bad_x", false, 0, "No label named 'bad_x' in the program."},
        {"1Fzz", true, 0x1F, ""},
        {"#12", false, 0, "'#12' is not an address, a register or a name of the program."},
    };
    for (const GotoCase& c : cases) {
        MessageRecorder messages;
        DialogAnswerer answer(QString::fromLatin1(c.typed));
        int address = -1;
        EXPECT_EQ(doc.AskGotoAddress(nullptr, 0, 0x8000, address), c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(address, c.address) << c.typed;
        }
        const QStringList expected = *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{};
        EXPECT_EQ(messages.texts, expected) << c.typed;
        EXPECT_EQ(answer.m_label, "Address");
        EXPECT_EQ(answer.m_shownValue, "0000");
        EXPECT_EQ(answer.m_title, "Goto address");
    }
}

// A cancelled prompt leaves the caller's variable untouched, so address keeps its -1.
TEST(GotoPrompt, CancelGivesNoAddressAndNoMessage) {
    CBrontiumDoc doc;
    MessageRecorder messages;
    DialogAnswerer cancel(QStringLiteral("9999"), false);
    int address = -1;
    EXPECT_FALSE(doc.AskGotoAddress(nullptr, 0, 0x8000, address));
    EXPECT_EQ(address, -1);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// The lower bound belongs to the range and the upper one does not: of 0xA000 to 0xA100, A000 and
// A0FF pass, while 9FFF and A100 are refused with one message.
TEST(GotoPrompt, TheRangeIsTheCallersHalfOpenInterval) {
    CBrontiumDoc doc;
    // Only the first element spells out std::pair; the type of the list is deduced from it and the
    // braces after it are converted to that type.
    for (auto [typed, accepted] :
         {std::pair{"A0FF", true}, {"A000", true}, {"A100", false}, {"9FFF", false}}) {
        MessageRecorder messages;
        DialogAnswerer answer(QString::fromLatin1(typed));
        int address = -1;
        EXPECT_EQ(doc.AskGotoAddress(nullptr, 0xA000, 0xA100, address), accepted) << typed;
        EXPECT_EQ(messages.texts.size(), accepted ? 0 : 1) << typed;
    }
}

}  // namespace
