// A child window of the main frame holding one view. Its caption is what the view sets, never the
// document's name. Frames come and go with their views (deleted on close); a close while the view's
// document runs halts the run and happens once the run loop has returned.
#pragma once

#include <QMdiSubWindow>

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};
