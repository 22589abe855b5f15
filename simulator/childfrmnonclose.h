// A child frame that the user cannot close: its title bar has no close button, its window menu no Close
// item, and close requests from anywhere else (the keyboard, the MDI area) are ignored. AllowClose() lets the
// application close it when the program ends.
#pragma once

#include "simulator/childfrm.h"

class CChildFrameNonClose : public CChildFrame {
    Q_OBJECT
public:
    explicit CChildFrameNonClose(QWidget* parent = nullptr);

    void AllowClose() { m_closeAllowed = true; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closeAllowed = false;
};
