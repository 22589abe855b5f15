// A text typed where an address or a value goes that starts with a letter or '_' and is not only
// hexadecimal digits is a name in every field: the program's names are used, a misspelt one is refused
// instead of being read by its leading digits, and a text that starts with a digit stays a number.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "simulator/brontiumdoc.h"
#include "simulator/machine/cl_program_image.h"
#include "simulator/stopdialog.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

struct TypedCase {
    const char* text;
    uint32_t value;       // what every field reads, when unknown is empty
    const char* unknown;  // the name the refusal names; empty when the text is read
};

// after_divide is 0x0100, done 0x0103.
constexpr const char* kTypedNameSource =
    ".org 0x0100\n"
    "after_divide: LD.W R0, #1\n"
    "done:         JMP  done\n";

const TypedCase kTypedNameCases[] = {
    {"after_divde", 0, "after_divde"},
    {"dead_end", 0, "dead_end"},
    {"bad_x", 0, "bad_x"},
    {"add_one+2", 0, "add_one"},
    {"after_divide", 0x0100, ""},
    {" done+1 ", 0x0104, ""},
    {"dead", 0xDEAD, ""},
    {"1Fzz", 0x1F, ""},
    {"1FF", 0x1FF, ""},
    {"12345", 0x12345, ""},
};

class TypedNames : public ::testing::Test {
protected:
    TypedNames() {
        clProgramImage image;
        EXPECT_TRUE(AssembleImage(kTypedNameSource, "prog.s", image).empty());
        doc.Session().Load(image);
    }

    CBrontiumDoc doc;
};

TEST_F(TypedNames, GotoTakesNamesAndRefusesMisspeltOnes) {
    for (const TypedCase& c : kTypedNameCases) {
        MessageRecorder messages;
        DialogAnswerer answer(QString::fromLatin1(c.text));
        int address = -1;
        const bool read = *c.unknown == 0;
        EXPECT_EQ(doc.AskGotoAddress(nullptr, 0, 0x100000, address), read) << c.text;
        EXPECT_EQ(
            messages.texts,
            read ? QStringList() : QStringList{CBrontiumDoc::NoLabelMessage(QString::fromLatin1(c.unknown))})
            << c.text;
        if (read) {
            EXPECT_EQ(address, static_cast<int>(c.value)) << c.text;
        }
    }
}

TEST_F(TypedNames, StopDialogFieldsTakeNamesAndRefuseMisspeltOnes) {
    for (const TypedCase& c : kTypedNameCases) {
        for (StopKind kind : {StopKind::Breakpoint, StopKind::Watchpoint}) {
            CStopDialog dialog(kind, doc);
            const bool watch = kind == StopKind::Watchpoint;
            // The watchpoint's end is checked after a start that reads.
            dialog.m_addressEdit->setText(watch ? QStringLiteral("0") : QString::fromLatin1(c.text));
            if (watch) dialog.m_endEdit->setText(QString::fromLatin1(c.text));
            dialog.accept();
            const QString field = watch ? QStringLiteral("To: ") : QStringLiteral("Address: ");
            if (*c.unknown) {
                EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.text;
                EXPECT_EQ(dialog.m_errorLabel->text(),
                          field + CBrontiumDoc::NoLabelMessage(QString::fromLatin1(c.unknown)))
                    << c.text;
            } else if (c.value > 0xFFFF) {
                EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.text;
            } else {
                EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.text;
                EXPECT_EQ(watch ? dialog.Watchpoint().m_last : dialog.Address(), c.value) << c.text;
            }
        }
    }
}

// The register and byte dialogs read through ReadValue; their views keep the bits that fit.
TEST_F(TypedNames, ValueDialogsTakeNamesAndRefuseMisspeltOnes) {
    for (const TypedCase& c : kTypedNameCases) {
        uint32_t value = 0xBEEF;
        QString error;
        EXPECT_EQ(doc.ReadValue(QString::fromLatin1(c.text), true, value, error), *c.unknown == 0) << c.text;
        if (*c.unknown) {
            EXPECT_EQ(error, CBrontiumDoc::NoLabelMessage(QString::fromLatin1(c.unknown))) << c.text;
        } else {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // A field without names (the status register) refuses a name all the same.
    uint32_t value = 0;
    QString error;
    EXPECT_FALSE(doc.ReadValue(QStringLiteral("bad_x"), false, value, error));
    EXPECT_EQ(error, "'bad_x' is not a hexadecimal number.");
    EXPECT_TRUE(doc.ReadValue(QStringLiteral("1Fzz"), false, value, error));
    EXPECT_EQ(value, 0x1Fu);
}

}  // namespace
