// The "Brontium Manual" window (Help > Manual, F1): the pages bundled with the program (the README's parts
// for users, the desktop program's and the runner's manual pages, the assembler and the instruction set),
// a contents list and a search field. A topic names a page and, after '#', a phrase to show on it.
//   help.ShowTopic(QStringLiteral("brontium.1#registers"));
//   help.Search(QStringLiteral("watchpoint"));
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class QLineEdit;
class QListWidget;
class QTextBrowser;

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* parent = nullptr);

    // Shows the page of topic ("page" or "page#phrase"; the first page for an unknown one), brings the
    // phrase's first place into view and raises the window.
    void ShowTopic(const QString& topic);
    // Lists only the pages that hold text (every page for an empty text) and shows the first place of it,
    // on the shown page if it holds it, else on the first listed one; the number of pages listed.
    int Search(const QString& text);
    // Shows the next place of the searched text, going on to the next listed page after the last.
    void FindNext();

    // The file name of the page shown ("assembler.md").
    QString CurrentPage() const;
    // The pages' file names, in the contents' order.
    QStringList PageNames() const;
    QTextBrowser* Browser() const { return m_browser; }
    QListWidget* Contents() const { return m_contents; }
    QLineEdit* SearchField() const { return m_search; }

private:
    struct Page {
        QString name;
        QString title;
        QString markdown;
    };
    // Reads the bundled pages in their order.
    void LoadPages();
    void ShowPage(int index);
    int PageIndex(const QString& name) const;
    // Selects the first place of text at or after the browser's cursor; false if there is none.
    bool FindOnPage(const QString& text, bool fromTop);
    void OnLinkClicked(const QUrl& url);

    std::vector<Page> m_pages;
    int m_current = -1;
    QListWidget* m_contents;
    QLineEdit* m_search;
    QTextBrowser* m_browser;
};
