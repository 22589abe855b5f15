// View > Theme and View > Zoom: the application's palette and the views' colours follow the theme, the
// views' fonts, rows and drawings follow the zoom, both are kept in the settings and both come back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QSettings>

#include "simulator/brontiumdisassemblyview.h"
#include "simulator/dataview.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/peripheralsview.h"
#include "simulator/ramledsview.h"
#include "simulator/registersview.h"
#include "simulator/sourceeditor.h"
#include "simulator/traceview.h"
#include "simulator/viewtext.h"
#include "simulator/viewtheme.h"
#include "simulator/viewzoom.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// Averages QColor's lightness, which runs from 0 (black) to 255 (white), over the whole image, so
// a little light text on a dark ground hardly moves the result. The pixel count is the divisor, so
// the image must not be empty.
int MeanLightness(const QImage& image) {
    long long sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) sum += image.pixelColor(x, y).lightness();
    }
    return int(sum / (image.width() * image.height()));
}

// Theme and zoom are static state of CViewTheme and CViewZoom, shared by the whole test program
// and not held by the fixture. Each test therefore relies on starting in the light theme at 100 %,
// which the destructor restores.
class LookTest : public ::testing::Test {
protected:
    // Each view gets the document before it is shown and before OnInitialUpdate. The casts go
    // sideways from QWidget to CBrontiumView and are used unchecked, so whatever Views() returns
    // must derive from both.
    LookTest() {
        LoadProgram(doc, 0x0000, {0xF3, 0x00, 0x00});  // 0000  JMP 0x0000
        for (QWidget* widget : Views()) {
            dynamic_cast<CBrontiumView*>(widget)->AttachDocument(&doc);
            widget->resize(500, 300);
            widget->show();
            dynamic_cast<CBrontiumView*>(widget)->OnInitialUpdate();
        }
        data.SetRange(QStringLiteral("Internal RAM data"), 0xA000, 256);
    }
    // Runs even when a test has stopped early at a failed check. Without it the next test would
    // record dark colours or zoomed sizes as its normal ones.
    ~LookTest() override {
        CViewTheme::Set(Theme::Light);
        CViewZoom::SetPercent(100);
    }

    // The pointers refer to members of the fixture, so callers must not delete them.
    std::vector<QWidget*> Views() { return {&disassembly, &registers, &peripherals, &lamps, &trace, &data}; }
    // Passes a change of theme or zoom on to the six views by hand. A test calls it after setting
    // either one and before it checks the views.
    void TellViews() {
        for (QWidget* widget : Views()) dynamic_cast<CBrontiumView*>(widget)->OnLookChanged();
    }
    // The colour of the disassembly's PC arrow and of a lamp of internal RAM's first byte, as drawn.
    QColor ArrowColour() {
        // Magenta is none of the expected colours, so a spot that Draw leaves unpainted cannot
        // pass for the arrow.
        QImage image(500, 60, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        disassembly.Draw(painter);
        const int h = disassembly.m_lineHeight;
        // At 100 % zoom a row is 15 pixels high, so this reads pixel (20, 7), halfway down the
        // first row. Working from the line height keeps the point inside the row when the zoom
        // changes.
        return image.pixelColor(h + 5, h / 2);
    }
    QColor LampColour(bool lit) {
        // Writes the byte straight into the machine's memory. The value 1 sets just the lowest bit
        // and 0 clears all eight, so the result doesn't depend on an earlier call.
        clSimulatorTestHook::Memory(TestMachine(doc))[0xA000] = lit ? 1 : 0;
        QImage image(100, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        lamps.Draw(painter, QRect(0, 0, 100, 100));
        const int middle = CRAMledsView::LedSize() / 2;
        return image.pixelColor(middle, middle);
    }

    // Declared ahead of the views so that it is destroyed after them: members go in reverse order,
    // and the views stay attached to it until then.
    CBrontiumDoc doc;
    CDisassemblyView disassembly;
    CRegistersView registers;
    CPeripheralsView peripherals;
    CRAMledsView lamps;
    CTraceView trace;
    CDataView data;
};

// Takes the light colours first, switches to dark, then switches back and compares with what it
// took. Dark colours are mostly checked by limits, so their exact shades may change, while the
// light ones must return exactly.
TEST_F(LookTest, DarkThemeChangesPaletteAndViewColoursAndLightBringsThemBack) {
    const QColor lightWindow = QApplication::palette().color(QPalette::Window);
    const QColor lightArrow = ArrowColour();
    EXPECT_EQ(lightArrow, QColor(0, 192, 0));
    EXPECT_EQ(LampColour(true), QColor(255, 0, 0));
    EXPECT_EQ(LampColour(false), QColor(192, 192, 192));

    CViewTheme::Set(Theme::Dark);
    TellViews();
    // Read through a fresh QSettings object, which shows that Set itself stored the choice.
    EXPECT_EQ(QSettings().value("View/Theme").toString(), "Dark");
    EXPECT_TRUE(CViewTheme::IsDark());
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80);
    EXPECT_LT(disassembly.palette().color(QPalette::Window).lightness(), 80);
    EXPECT_NE(ArrowColour(), lightArrow);
    // The dark theme's arrow has another shade but must still be strongly green.
    EXPECT_GT(ArrowColour().green(), 150);
    const QColor darkLit = LampColour(true), darkUnlit = LampColour(false);
    EXPECT_NE(darkLit, QColor(255, 0, 0));
    EXPECT_GT(darkLit.red(), 200);
    EXPECT_LT(darkUnlit.lightness(), 100);
    // Every painted view draws on the dark ground.
    for (QWidget* widget :
         {static_cast<QWidget*>(&peripherals), static_cast<QWidget*>(&trace), static_cast<QWidget*>(&data)}) {
        EXPECT_LT(MeanLightness(Render(widget)), 80) << widget->metaObject()->className();
    }

    // Every row of the registers' memory map is drawn in the text colour: the brightest pixel of each.
    TestMachine(doc).SetBreakOnAccess(false, true);
    TestMachine(doc).SetBreakOnAccess(true, true);
    // Draws the view before m_checkTop and m_checkLeft are read below, so that the positions
    // belong to the present size and font.
    DrawnImage(registers);
    const QImage drawn = Render(&registers);
    // Render takes the whole widget, while the check positions count from the top of the viewport.
    // Adding the viewport's offset turns one into the other.
    const int top = registers.viewport()->y();
    for (int y = registers.m_checkTop[0] - registers.LineHeight(); y <= registers.m_checkTop[1];
         y += registers.LineHeight()) {
        int brightest = 0;
        // Stops two pixels short of the check boxes, so that a box's own bright pixels are not
        // taken for text.
        for (int x = 0; x < registers.m_checkLeft - 2; ++x) {
            for (int dy = 0; dy < registers.LineHeight(); ++dy)
                brightest = std::max(brightest, drawn.pixelColor(x, top + y + dy).lightness());
        }
        EXPECT_GE(brightest, 215) << "row at " << y;
    }

    // Compared with the colours recorded at the start, so a palette that is merely light is not
    // enough.
    CViewTheme::Set(Theme::Light);
    TellViews();
    EXPECT_EQ(QSettings().value("View/Theme").toString(), "Light");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), lightWindow);
    EXPECT_EQ(ArrowColour(), lightArrow);
    EXPECT_EQ(LampColour(true), QColor(255, 0, 0));
}

// LightForPrinting works by its lifetime: while the object exists Colour answers with the light
// colours, and the closing brace ends it. The last check shows that the dark theme is in force
// again.
TEST_F(LookTest, PrintingDrawsInTheLightColoursUnderTheDarkTheme) {
    CViewTheme::Set(Theme::Dark);
    const QColor dark = CViewTheme::Colour(ColourRole::ViewText);
    {
        const CViewTheme::LightForPrinting light;
        EXPECT_EQ(CViewTheme::Colour(ColourRole::ViewText), QColor(0, 0, 0));
        EXPECT_EQ(CViewTheme::Colour(ColourRole::PcArrow), QColor(0, 192, 0));
    }
    EXPECT_EQ(CViewTheme::Colour(ColourRole::ViewText), dark);
}

// The editor is not among the fixture's views, so TellViews would not reach it and the zoomed font
// is set by hand. Its few lines have one-digit numbers throughout, so the margin can grow only
// through the font.
TEST_F(LookTest, TheSourceMarginFitsTheZoomedNumbers) {
    CSourceEditor editor;
    editor.setPlainText("nop\nnop\n");
    const int width = editor.MarginWidth();
    CViewZoom::SetPercent(200);
    editor.setFont(ViewFont());
    EXPECT_GT(editor.MarginWidth(), width);
    EXPECT_GE(editor.viewport()->x(), editor.MarginWidth());
}

// The settings hold the theme by name, so each name must lead back to its own theme.
TEST_F(LookTest, ThemeNamesReadBackAndAnUnknownOneIsLight) {
    for (Theme theme : {Theme::Light, Theme::Dark, Theme::System})
        EXPECT_EQ(CViewTheme::FromName(QLatin1String(CViewTheme::Name(theme))), theme);
    EXPECT_EQ(CViewTheme::FromName("Purple"), Theme::Light);
    EXPECT_EQ(CViewTheme::FromName(""), Theme::Light);
}

TEST_F(LookTest, ZoomScalesEveryViewsFontAndRowsAndActualSizeBringsThemBack) {
    const QSize peripheralsSize = peripherals.ContentSize();
    CViewZoom::SetPercent(150);
    TellViews();
    EXPECT_EQ(QSettings().value("View/Zoom").toInt(), 150);
    // 15 pixels at 150 % make 22.5, which is rounded up to 23.
    EXPECT_EQ(disassembly.m_lineHeight, 23);
    EXPECT_EQ(trace.m_lineHeight, 23);
    EXPECT_EQ(data.m_lineHeight, 23);
    EXPECT_EQ(registers.LineHeight(), 23);
    EXPECT_EQ(peripherals.LineHeight(), 23);
    EXPECT_EQ(CRAMledsView::LedSize(), 15);
    // The lamps stand 32 across and 64 down, 2048 in all, one for each bit of 256 bytes. A lamp of
    // 10 pixels grows to 15, giving 480 by 960.
    EXPECT_EQ(lamps.ContentSize(), QSize(32 * 15, 64 * 15));
    // Leaves a pixel of slack for rounding, as the scaled parts need not add up to exactly one and
    // a half times the width.
    EXPECT_GT(peripherals.ContentSize().width(), peripheralsSize.width() * 3 / 2 - 2);
    // The registers' drawing is measured again at the new size.
    DrawnImage(registers);
    EXPECT_EQ(registers.m_rowTop[1] - registers.m_rowTop[0], 23);

    CViewZoom::SetPercent(100);
    TellViews();
    EXPECT_EQ(disassembly.m_lineHeight, 15);
    EXPECT_EQ(trace.m_lineHeight, 15);
    EXPECT_EQ(data.m_lineHeight, 15);
    EXPECT_EQ(registers.LineHeight(), 15);
    EXPECT_EQ(peripherals.ContentSize(), peripheralsSize);
    EXPECT_EQ(lamps.ContentSize(), QSize(320, 640));
}

TEST_F(LookTest, ZoomStepsStopAtTheEnds) {
    CViewZoom::SetPercent(100);
    CViewZoom::ZoomIn();
    EXPECT_EQ(CViewZoom::Percent(), 110);
    CViewZoom::ZoomOut();
    CViewZoom::ZoomOut();
    EXPECT_EQ(CViewZoom::Percent(), 90);
    // Twenty steps are more than the range holds, so the surplus ones must leave the zoom at its
    // end.
    for (int i = 0; i < 20; ++i) CViewZoom::ZoomOut();
    EXPECT_EQ(CViewZoom::Percent(), 50);
    for (int i = 0; i < 20; ++i) CViewZoom::ZoomIn();
    EXPECT_EQ(CViewZoom::Percent(), 300);
    // A percentage between steps goes to the nearest.
    CViewZoom::SetPercent(140);
    // 150 being nearest to 140 means that the steps lie further apart here than the tens around
    // 100.
    EXPECT_EQ(CViewZoom::Percent(), 150);
}

}  // namespace
