// The main window: an MDI area for the child frames and a status bar with the message pane ("Ready",
// or the prompt of the highlighted menu command) and the Caps, Num and Scroll Lock panes. Closing it
// during a run halts every run first and closes once the last run loop has returned.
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

    // Asked before the window closes: true while a run loop is on the stack (the callback halts it).
    void SetHaltRunsForClose(std::function<bool()> haltRuns) { m_haltRuns = std::move(haltRuns); }
    // Called when a run loop has returned: finishes a close that waited for it.
    void RunLoopReturned();
    // Called with the path of a .hex file dropped on the window; without it, drops are refused.
    void SetHexFileDropped(std::function<void(const QString&)> dropped) { m_hexFileDropped = std::move(dropped); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateLockPanes();

    QMdiArea* m_mdiArea;
    QLabel* m_message;
    QLabel* m_lock[3];
    std::function<bool()> m_haltRuns;
    std::function<void(const QString&)> m_hexFileDropped;
    bool m_closePending = false;
};
