// The main window: an MDI area for the child frames and a status bar with the message pane ("Ready",
// or the prompt of the highlighted menu command), the run pane (what the active document's run is
// doing) and the Caps, Num and Scroll Lock panes. Closing it asks MayClose first, then tells its
// receivers (which end every run) before the child frames close.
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

    // Shows text in the message pane until the next prompt, menu or command replaces it.
    void ShowMessage(const QString& text);
    // The message pane says "Ready", as when idle.
    void ShowReady();
    // Asked before the window closes (File > Exit, the window's close button, the session's end); false
    // keeps it open as it was.
    std::function<bool()> MayClose;

    // The run pane's text; an empty text hides the pane.
    void SetRunStatus(const QString& text);
    QString RunStatusText() const;

signals:
    // The window closes; its child frames are still there and go right after.
    void closing();
    // A program file (.hex, .s or .asm) was dropped on the window. Without a receiver drops are refused.
    void programFileDropped(const QString& path);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateLockPanes();
    bool TakesDrops() const;

    QMdiArea* m_mdiArea;
    QLabel* m_message;
    QLabel* m_runStatus;
    QLabel* m_lock[3];
};
