// Help > Manual: the bundled pages, the search field, F1 on the active window's page, the manual pages
// turned into Markdown; Help > Keyboard Shortcuts lists the command table's keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

#include "simulator/brontium.h"
#include "simulator/brontiumview.h"
#include "simulator/documentmanager.h"
#include "simulator/helpwindow.h"
#include "simulator/mainfrm.h"
#include "simulator/manpagemarkdown.h"
#include "simulator/registersview.h"
#include "simulator/shortcutsdialog.h"
#include "simulator/sourceview.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

// PageNames gives the order of the contents list, so other tests and the row numbers below depend
// on it. The README is cut: a heading for users must be there, while text for developers must be
// gone.
TEST(ManualTest, BundlesEveryPageWithTheReadmesPartsForUsersOnly) {
    CHelpWindow help;
    EXPECT_EQ(help.windowTitle(), "Brontium Manual");
    EXPECT_EQ(help.PageNames(), QStringList({"README.md", "brontium.1", "assembler.md", "instruction-set.md",
                                             "brontium-cli.1", "grading.md"}));
    EXPECT_EQ(help.Contents()->count(), 6);
    EXPECT_EQ(help.CurrentPage(), "README.md");
    const QString readme = help.Browser()->toPlainText();
    EXPECT_TRUE(readme.contains("Without windows"));
    EXPECT_FALSE(readme.contains("How the layers fit together"));
    EXPECT_FALSE(readme.contains("make test"));
    // A manual page is shown with its NAME line as the title.
    help.Contents()->setCurrentRow(1);
    // Rows count from 0, so row 1 is the second name of the list above. Selecting the row is
    // enough to change the page.
    EXPECT_EQ(help.CurrentPage(), "brontium.1");
    EXPECT_TRUE(help.Contents()->item(1)->text().startsWith("brontium - desktop simulator"));
}

// Search returns the number of pages that hold the word and hides the rows of the others. The rows
// stay in the list, so count() doesn't change and the visible ones have to be counted.
TEST(ManualTest, SearchListsThePagesHoldingTheWordAndSelectsItsFirstPlace) {
    CHelpWindow help;
    const int pages = help.Search("watchpoint");
    EXPECT_GE(pages, 2);
    // Lowered before comparing because the page may write the word with a capital.
    EXPECT_EQ(help.Browser()->textCursor().selectedText().toLower(), "watchpoint");
    int listed = 0;
    for (int row = 0; row < help.Contents()->count(); ++row)
        listed += !help.Contents()->item(row)->isHidden();
    EXPECT_EQ(listed, pages);
    // The next place follows the first; a word in no page lists none and an empty search lists all.
    const int first = help.Browser()->textCursor().position();
    help.SearchField()->setText("watchpoint");
    help.FindNext();
    // The cursor's position is compared, not the selected text, which would be the same word at
    // either place.
    EXPECT_NE(help.Browser()->textCursor().position(), first);
    EXPECT_EQ(help.Search("xyzzy-not-there"), 0);
    EXPECT_EQ(help.Search(""), help.Contents()->count());
}

// A topic is a page name, optionally followed by # and a phrase. The phrase is looked up in the
// page's text and selected, so rewording the manual can break a topic. An unknown page falls back
// to the README.
TEST(ManualTest, ATopicShowsItsPhraseOnItsPage) {
    CHelpWindow help;
    help.ShowTopic("assembler.md#In the desktop program");
    EXPECT_EQ(help.CurrentPage(), "assembler.md");
    EXPECT_EQ(help.Browser()->textCursor().selectedText(), "In the desktop program");
    help.ShowTopic("no-such-page.md");
    EXPECT_EQ(help.CurrentPage(), "README.md");
}

// Runs one small page through the requests the converter has to know. The .TH line leaves no text,
// the NAME section becomes the title, and .BR alternates bold and plain, so "foo (1)." turns into
// "**foo**(1).".
TEST(ManualTest, ManPageRequestsBecomeMarkdown) {
    const QString page =
        ".TH FOO 1\n"
        ".SH NAME\n"
        "foo \\- does things\n"
        ".SH EXIT STATUS\n"
        "Text with\n"
        ".B \\-\\-bold\n"
        "and\n"
        ".BR foo (1).\n"
        ".TP\n"
        ".I term\n"
        "Its meaning, \\fBbold\\fR here.\n"
        ".PP\n"
        ".nf\n"
        "code \\-x *\n"
        ".fi\n";
    // Compared as exact text, blank lines included. The two spaces after *term* are Markdown's
    // hard line break, which keeps the term on a line of its own. Between .nf and .fi the asterisk
    // stays unescaped, since a fenced block is shown literally.
    EXPECT_EQ(ManPageToMarkdown(page).toStdString(),
              "# foo - does things\n"
              "\n"
              "## Exit status\n"
              "\n"
              "Text with\n"
              "**--bold**\n"
              "and\n"
              "**foo**(1).\n"
              "\n"
              "*term*  \n"
              "Its meaning, **bold** here.\n"
              "\n"
              "```\n"
              "code -x *\n"
              "```\n"
              "\n");
}

TEST(ManualTest, KeyboardShortcutsListEveryKeyOfTheCommandTable) {
    const QList<QPair<QString, QString>> keys = CCommandTable::KeyList();
    EXPECT_TRUE(keys.contains(QPair<QString, QString>("Run", "F5")));
    EXPECT_TRUE(keys.contains(QPair<QString, QString>("Manual", "F1")));
    EXPECT_TRUE(keys.contains(QPair<QString, QString>("Zoom In", "Ctrl++")));
    // No two commands share a key.
    QStringList seen;
    for (const auto& key : keys) {
        EXPECT_FALSE(seen.contains(key.second)) << key.second.toStdString();
        seen << key.second;
    }
    CShortcutsDialog dialog(keys);
    // The dialog also has rows that are not in the command table. The table's keys come first, so
    // row 0 must match keys[0].
    EXPECT_GT(dialog.Table()->rowCount(), keys.size());
    EXPECT_EQ(dialog.Table()->item(0, 0)->text(), keys[0].first);
    EXPECT_EQ(dialog.Table()->item(0, 1)->text(), keys[0].second);
}

TEST(ManualTest, F1OpensThePageOfTheActiveWindow) {
    // Removed before InitInstance, so that a Workspace stored by an earlier run cannot influence
    // this start.
    QSettings().remove("Workspace");
    CBrontiumApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    frame->activateWindow();
    // Activation is asynchronous, so the test waits for it before it sends a key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList()) {
        if (qobject_cast<CRegistersView*>(sub->widget())) frame->MdiArea()->setActiveSubWindow(sub);
    }
    // Confirms that the loop found a registers window; without one F1 would be tested on some
    // other window.
    ASSERT_TRUE(qobject_cast<CRegistersView*>(frame->MdiArea()->activeSubWindow()->widget()));
    QTest::keyClick(frame, Qt::Key_F1);
    EXPECT_TRUE(app.Manual().isVisible());
    EXPECT_EQ(app.Manual().CurrentPage(), "brontium.1");
    // The selected word shows that F1 went to the passage on registers and not just to the page.
    EXPECT_EQ(app.Manual().Browser()->textCursor().selectedText().toLower(), "registers");

    app.Action(Command::NewSource)->trigger();
    CSourceView* source = app.Documents().SourceWindowOf(*app.StartupDocument());
    ASSERT_NE(source, nullptr);
    // F1 has opened the manual in the meantime, so the main window is made active again before the
    // second key press.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList()) {
        // Compared by pointer, so that it is the start-up document's own source window.
        if (sub->widget() == source) frame->MdiArea()->setActiveSubWindow(sub);
    }
    QTest::keyClick(frame, Qt::Key_F1);
    EXPECT_EQ(app.Manual().CurrentPage(), "assembler.md");
}

}  // namespace
