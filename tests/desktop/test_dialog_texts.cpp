// The About box, the value dialog and the Breakpoints window's entry dialogs give every text the room
// its font needs, whatever font the system gives.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "simulator/aboutdlg.h"
#include "simulator/brontiumdoc.h"
#include "simulator/stopdialog.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

// Every label and button of the open dialog shows its whole text inside the dialog.
void ExpectTextsFit(QWidget* dialog, const std::string& context) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const std::string text = context + ": " + label->text().toStdString();
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
            << text;
        EXPECT_GE(label->contentsRect().height(), label->fontMetrics().height()) << text;
        EXPECT_TRUE(dialog->rect().contains(label->geometry())) << text;
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        EXPECT_TRUE(dialog->rect().contains(button->geometry())) << context;
}

TEST(DialogTexts, FitAnyFont) {
    const QFont original = QApplication::font();
    for (int points : {9, 20}) {
        QFont font = original;
        font.setPointSize(points);
        QApplication::setFont(font);
        const std::string context = std::to_string(points) + " points";

        CAboutDlg about;
        about.show();
        QApplication::processEvents();
        ExpectTextsFit(&about, "About, " + context);

        CRegisterValue value;
        value.m_label = QStringLiteral("Address");
        value.m_value = QStringLiteral("0000");
        value.m_title = QStringLiteral("Goto address");
        AnswerDialog([&](QWidget* dialog) {
            QApplication::processEvents();
            ExpectTextsFit(dialog, "Goto, " + context);
            qobject_cast<QDialog*>(dialog)->reject();
        });
        value.exec();

        // A form label is drawn letter by letter, without the kerning of its size hint ("To").
        CBrontiumDoc doc;
        for (StopKind kind : {StopKind::Breakpoint, StopKind::Watchpoint, StopKind::Condition}) {
            CStopDialog dialog(kind, doc);
            dialog.show();
            QApplication::processEvents();
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                const QString text = QString(label->text()).remove('&');
                int letters = 0;
                for (const QChar c : text) letters += label->fontMetrics().horizontalAdvance(c);
                EXPECT_GE(label->contentsRect().width(), letters) << context << ": " << text.toStdString();
                EXPECT_TRUE(dialog.rect().contains(label->geometry()))
                    << context << ": " << text.toStdString();
            }
        }
    }
    QApplication::setFont(original);
}

}  // namespace
