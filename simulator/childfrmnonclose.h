// A child frame that the user cannot close: its window menu has no Close item, and close requests from
// the title bar, the menu or the keyboard are ignored. AllowClose() lets the application close it when
// the program ends.
#pragma once

#include "childfrm.h"

class CChildFrameNonClose : public CChildFrame {
    Q_OBJECT
public:
    explicit CChildFrameNonClose(QWidget* parent = nullptr);

    void AllowClose() { m_closeAllowed = true; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closeAllowed = false;
};
