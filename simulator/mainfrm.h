// The main window: an MDI area for the child frames and a status bar with the message pane ("Ready",
// or the prompt of the highlighted menu command), the run pane (what the active document's run is
// doing) and the Caps, Num and Scroll Lock panes. Closing it ends every run first.
#pragma once

#include <QMainWindow>
#include <functional>

class QLabel;
class QMdiArea;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return m_mdiArea; }
    // Text of the message pane and of the three lock-key panes, for tests.
    QString MessageText() const;
    QString LockText(int pane) const;
    // Shows a menu command's prompt in the message pane; an empty prompt outside a menu shows "Ready".
    void SetPrompt(const QString& prompt);

    // Called when the window closes, before its child frames go: ends every run.
    void SetEndRunsForClose(std::function<void()> endRuns) { m_endRuns = std::move(endRuns); }
    // The run pane's text; an empty text hides the pane.
    void SetRunStatus(const QString& text);
    QString RunStatusText() const;
    // Called with the path of a program file (.hex, .s or .asm) dropped on the window; without it, drops
    // are refused.
    void SetHexFileDropped(std::function<void(const QString&)> dropped) {
        m_hexFileDropped = std::move(dropped);
    }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateLockPanes();

    QMdiArea* m_mdiArea;
    QLabel* m_message;
    QLabel* m_runStatus;
    QLabel* m_lock[3];
    std::function<void()> m_endRuns;
    std::function<void(const QString&)> m_hexFileDropped;
};
