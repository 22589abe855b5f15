// A child window of the main frame holding one view. Its caption is what the view sets, never the
// document's name. Frames come and go with their views (deleted on close), whether or not the view's
// document runs.
#pragma once

#include <QMdiSubWindow>

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);

    // Where the frame stands when neither minimised nor maximised: its geometry now, or the one it
    // returns to.
    QRect NormalGeometry() const { return m_normalGeometry; }

protected:
    // Ctrl+F4 closes the frame of the focused view, on every platform.
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void NoteGeometry();

    QRect m_normalGeometry;
};
