/*
 * Shows bundled manual pages that are read once, in the constructor, and kept as Markdown. Each
 * row of the contents list carries its page's index in m_pages. Row changes, topics, searches and
 * page links all go through ShowPage, which keeps m_current, the browser and the selected row in
 * step. FindOnPage then selects text in the shown page, so the browser's cursor doubles as the
 * search position.
 */
#include "simulator/helpwindow.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "simulator/manpagemarkdown.h"

namespace {

// The list of pages the build bundles: one line per page, its file name and then the headings of the
// sections left out, separated by tabs.
const char kContents[] = ":/manual/contents";

// Markdown without the "##" sections whose headings are listed, and without images (the manual holds
// none of the files they name).
QString WithoutSections(const QString& markdown, const QStringList& leftOut) {
    QStringList kept;
    bool skipping = false;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        // Only a "## " line switches skipping on or off. A "### " heading does not match, so
        // subsections are kept or dropped with the section they belong to.
        if (line.startsWith(QLatin1String("## "))) skipping = leftOut.contains(line.mid(3).trimmed());
        if (!skipping && !line.startsWith(QLatin1String("!["))) kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

QString TitleOf(const QString& markdown, const QString& fallback) {
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("# "))) return line.mid(2).trimmed();
    }
    return fallback;
}

}  // namespace

CHelpWindow::CHelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_contents(new QListWidget),
      m_search(new QLineEdit),
      m_browser(new QTextBrowser) {
    setWindowTitle(QStringLiteral("Brontium Manual"));
    setObjectName(QStringLiteral("BrontiumManual"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(QStringLiteral("Search the manual"));
    m_contents->setAccessibleName(QStringLiteral("Contents"));
    // With its own link handling off, the browser only emits anchorClicked, and OnLinkClicked
    // decides where a link goes.
    m_browser->setOpenLinks(false);
    m_browser->setAccessibleName(QStringLiteral("Manual page"));

    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(m_search);
    sideLayout->addWidget(m_contents);
    auto* splitter = new QSplitter;
    splitter->addWidget(side);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
    resize(900, 650);
    splitter->setSizes({220, 680});

    // The list is filled before its signal is connected, so filling it cannot call ShowPage; the
    // first page is shown explicitly at the end.
    LoadPages();
    connect(m_contents, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when nothing is current, and item() then returns null.
        if (QListWidgetItem* item = m_contents->item(row)) ShowPage(item->data(Qt::UserRole).toInt());
    });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { Search(text); });
    connect(m_search, &QLineEdit::returnPressed, this, &CHelpWindow::FindNext);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &CHelpWindow::OnLinkClicked);
    if (!m_pages.empty()) ShowPage(0);
}

void CHelpWindow::LoadPages() {
    QFile contents(QString::fromLatin1(kContents));
    if (!contents.open(QIODevice::ReadOnly)) return;
    const QStringList lines =
        QString::fromUtf8(contents.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        QStringList fields = line.split(QLatin1Char('\t'));
        const QString name = fields.takeFirst();
        QFile file(QStringLiteral(":/manual/") + name);
        if (!file.open(QIODevice::ReadOnly)) continue;
        QString text = QString::fromUtf8(file.readAll());
        // Conversion comes before WithoutSections, which recognises sections by their Markdown
        // headings.
        if (!name.endsWith(QLatin1String(".md"))) text = ManPageToMarkdown(text);
        text = WithoutSections(text, fields);
        m_pages.push_back({name, TitleOf(text, name), text});
        auto* item = new QListWidgetItem(m_pages.back().title, m_contents);
        // The index comes from m_pages, not from the line number, because a page that cannot be
        // opened is skipped: if the second of three fails, the third gets index 1.
        item->setData(Qt::UserRole, int(m_pages.size()) - 1);
    }
}

QStringList CHelpWindow::PageNames() const {
    QStringList names;
    for (const Page& page : m_pages) names << page.name;
    return names;
}

QString CHelpWindow::CurrentPage() const {
    return m_current >= 0 ? m_pages[m_current].name : QString();
}

int CHelpWindow::PageIndex(const QString& name) const {
    for (int i = 0; i < int(m_pages.size()); ++i) {
        if (m_pages[i].name == name) return i;
    }
    return -1;
}

// An index out of range is ignored, which also covers a manual without pages. Showing the current
// page again does not reload it, so its cursor and scroll position survive.
void CHelpWindow::ShowPage(int index) {
    if (index < 0 || index >= int(m_pages.size())) return;
    if (index != m_current) {
        m_current = index;
        m_browser->setMarkdown(m_pages[index].markdown);
    }
    for (int row = 0; row < m_contents->count(); ++row) {
        if (m_contents->item(row)->data(Qt::UserRole).toInt() != index) continue;
        // Without the blocker, setCurrentRow would emit currentRowChanged and enter ShowPage
        // again.
        const QSignalBlocker blocker(m_contents);
        m_contents->setCurrentRow(row);
    }
}

// "brontium.1#registers" splits into the page "brontium.1" and the phrase "registers"; any further
// '#' stays in the phrase. PageIndex gives -1 for an unknown page, which std::max turns into the
// first one.
void CHelpWindow::ShowTopic(const QString& topic) {
    const QString name = topic.section(QLatin1Char('#'), 0, 0);
    const QString phrase = topic.section(QLatin1Char('#'), 1);
    ShowPage(std::max(0, PageIndex(name)));
    if (phrase.isEmpty() || !FindOnPage(phrase, true)) m_browser->moveCursor(QTextCursor::Start);
    show();
    raise();
    activateWindow();
}

// Searching from a cursor with a selection begins after that selection, so repeated calls with
// fromTop false step from one match to the next. When nothing is found the cursor stays where it
// was.
bool CHelpWindow::FindOnPage(const QString& text, bool fromTop) {
    if (text.isEmpty()) return false;
    QTextCursor from = fromTop ? QTextCursor(m_browser->document()) : m_browser->textCursor();
    const QTextCursor found = m_browser->document()->find(text, from);
    if (found.isNull()) return false;
    m_browser->setTextCursor(found);
    m_browser->ensureCursorVisible();
    return true;
}

int CHelpWindow::Search(const QString& text) {
    int listed = 0;
    int first = -1;
    bool currentHolds = false;
    for (int row = 0; row < m_contents->count(); ++row) {
        QListWidgetItem* item = m_contents->item(row);
        const int index = item->data(Qt::UserRole).toInt();
        // The Markdown is rendered into a scratch document so that text is matched as FindOnPage
        // will see it, not against markup characters.
        QTextDocument page;
        page.setMarkdown(m_pages[index].markdown);
        const bool holds = text.isEmpty() || !page.find(text).isNull();
        item->setHidden(!holds);
        if (!holds) continue;
        ++listed;
        if (first < 0) first = index;
        if (index == m_current) currentHolds = true;
    }
    // An empty text has just unhidden every row; the page being read is left alone.
    if (!text.isEmpty() && listed > 0) {
        ShowPage(currentHolds ? m_current : first);
        FindOnPage(text, true);
    }
    return listed;
}

// Tries the rest of the current page first, then the listed pages in turn, each from its top.
void CHelpWindow::FindNext() {
    const QString text = m_search->text();
    if (text.isEmpty() || FindOnPage(text, false)) return;
    // On to the next listed page that holds it, round to the first.
    const int rows = m_contents->count();
    int row = m_contents->currentRow();
    // The last of the rows steps comes back to the starting row, so a sole matching page wraps to
    // its own first match. With 3 rows and row 2 current, the order is 0, 1, 2.
    for (int n = 0; n < rows; ++n) {
        row = (row + 1) % rows;
        if (m_contents->item(row)->isHidden()) continue;
        ShowPage(m_contents->item(row)->data(Qt::UserRole).toInt());
        if (FindOnPage(text, true)) return;
    }
}

// The prefix test covers both http and https, which open in the desktop's browser.
void CHelpWindow::OnLinkClicked(const QUrl& url) {
    if (url.scheme().startsWith(QLatin1String("http"))) {
        QDesktopServices::openUrl(url);
        return;
    }
    // A link to another page of the manual, by its file name; one within the page moves to its anchor.
    const int index = PageIndex(QFileInfo(url.path()).fileName());
    // A path that matches no page leaves the current one in place, so a link that is only a
    // fragment searches the page it stands on.
    if (index >= 0) ShowPage(index);
    // The pages' headings carry no anchors: a fragment such as "in-the-desktop-program" is found as text.
    if (url.hasFragment()) FindOnPage(url.fragment().replace(QLatin1Char('-'), QLatin1Char(' ')), true);
}
