// Sharp on high-density screens: the icon is drawn at each size asked for, and the views paint at the
// device's resolution.
#include <gtest/gtest.h>

#include <QTest>

#include "simulator/appicon.h"
#include "simulator/brontiumdisassemblyview.h"
#include "simulator/brontiumdoc.h"
#include "simulator/peripheralsview.h"
#include "simulator/ramledsview.h"
#include "simulator/registersview.h"
#include "simulator/traceview.h"

namespace {

TEST(HighDpi, TheIconIsDrawnAtEverySizeAndRatio) {
    const QIcon icon = BrontiumIcon();
    for (int side : {16, 22, 32, 64, 128, 256}) {
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        EXPECT_EQ(image, BrontiumIconImage(side).convertToFormat(image.format())) << side;
    }
    const QPixmap doubled = icon.pixmap(QSize(32, 32), 2.0);
    EXPECT_EQ(doubled.size(), QSize(64, 64));
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    EXPECT_EQ(doubled.toImage(), BrontiumIconImage(64).convertToFormat(doubled.toImage().format()));
}

// At a device pixel ratio of 2 a view paints finer detail than its ratio-1 picture blown up.
TEST(HighDpi, ViewsPaintAtTheDevicePixelRatio) {
    CBrontiumDoc doc;
    CDisassemblyView disassembly;
    CRegistersView registers;
    CPeripheralsView peripherals;
    CRAMledsView leds;
    CTraceView trace;
    QWidget* widgets[] = {&disassembly, &registers, &peripherals, &leds, &trace};
    for (QWidget* widget : widgets) {
        auto* view = dynamic_cast<CBrontiumView*>(widget);
        view->AttachDocument(&doc);
        widget->resize(300, 200);
        widget->show();
        view->OnInitialUpdate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        QImage single(widget->size(), QImage::Format_RGB32);
        widget->render(&single);
        QImage doubled(widget->size() * 2, QImage::Format_RGB32);
        doubled.setDevicePixelRatio(2);
        widget->render(&doubled);
        doubled.setDevicePixelRatio(1);
        const QImage blownUp =
            single.scaled(single.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_NE(doubled, blownUp) << widget->metaObject()->className();
    }
}

}  // namespace
