// The disassembly view: its marks, breakpoint toggling, following PC, Goto and printing.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "simulator/brontiumdisassemblyview.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

constexpr int kRows = 10;

struct DisassemblyHintCounter : QWidget, CBrontiumView {
    // Copies the hint without a null check, so a null hint may go only straight to the view under
    // test, not through this one.
    void OnUpdate(const clChangeHint* hint) override { hints.push_back(*hint); }
    std::vector<clChangeHint> hints;
};

class DisassemblyViewTest : public ::testing::Test {
protected:
    // The counter is attached after the load, so it starts with no hints from loading. The view
    // gets its document and size before OnInitialUpdate.
    DisassemblyViewTest() {
        LoadProgram(doc, 0x0000, {0xF3, 0x00, 0x00});  // 0000  JMP 0x0000, then one-byte NOPs
        view.AttachDocument(&doc);
        other.AttachDocument(&doc);
        view.resize(500, kRows * 15);
        view.show();
        view.OnInitialUpdate();
    }

    // Draws into an image of the window's starting size. Pixels left white count as neither red
    // nor green, since both tests need two channels below 80.
    QImage Render() {
        QImage image(500, kRows * 15, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.Draw(painter);
        return image;
    }

    void Step() { doc.OnStep(); }
    clSimulator& M() { return TestMachine(doc); }
    // A reference to the scroller's own top line, so it follows every scroll.
    int& First() { return view.m_scroller.m_firstLine; }

    // Declared before the views attached to it, so it is destroyed after them.
    CBrontiumDoc doc;
    CDisassemblyView view;
    DisassemblyHintCounter other;
};

bool IsGreen(QRgb c) {
    return qGreen(c) > 150 && qRed(c) < 80 && qBlue(c) < 80;
}
bool IsRed(QRgb c) {
    return qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80;
}

TEST_F(DisassemblyViewTest, MarksTheProgramCounterGreenAndBreakpointsRed) {
    // Line 0 holds PC and a breakpoint, line 2 (address 4) only a breakpoint.
    M().EnableBreakpoint(0x0000, true);
    M().EnableBreakpoint(0x0004, true);
    // Marks are sampled by column: x = 7 for breakpoints, x = 17 for the arrow. Row 2 starts at y
    // = 30, so its breakpoint is looked for at y = 37.
    const QImage image = Render();
    EXPECT_TRUE(IsRed(image.pixel(7, 7)));
    EXPECT_TRUE(IsGreen(image.pixel(17, 3)));  // on the arrow's upper stroke
    EXPECT_TRUE(IsRed(image.pixel(7, 2 * 15 + 7)));
    EXPECT_FALSE(IsGreen(image.pixel(17, 2 * 15 + 3)));
    EXPECT_FALSE(IsRed(image.pixel(7, 1 * 15 + 7)));
    clSimulatorTestHook::Breakpoints(M())[0x0000] = clSimulatorTestHook::Breakpoints(M())[0x0004] = 0;
}

TEST_F(DisassemblyViewTest, DoubleClickTogglesTheBreakpointOfTheLineAndTellsEveryView) {
    const int y = 2 * 15 + 5;  // line 2, address 0x0004
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(300, y));
    EXPECT_EQ(M().Breakpoints()[0x0004], 1);
    ASSERT_EQ(other.hints.size(), 1u);
    EXPECT_TRUE(other.hints[0].m_breakpointsChanged);
    EXPECT_FALSE(other.hints[0].m_pcChanged);
    // A click near the left edge toggles like one at x = 300: the whole row counts. This second
    // toggle brings the hint count to 2.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(2, y));
    EXPECT_EQ(M().Breakpoints()[0x0004], 0);

    // Below the last row nothing happens.
    view.resize(500, kRows * 15 + 10);
    // The window is now 160 pixels high, which leaves a 10-pixel strip under ten full rows. A
    // click at y = 155 must not reach the next line, so the hint count stays at 2.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(300, kRows * 15 + 5));
    EXPECT_EQ(other.hints.size(), 2u);
}

TEST_F(DisassemblyViewTest, FollowsThePcAfterEachStepButStaysOnTheLastPage) {
    clSimulatorTestHook::State(M()).m_registers[REG_PC] = 0x0003;
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_EQ(First(), 1 + 4);  // NOPs from line 1 (0x0003) on: PC 0x0007 is line 5

    clSimulatorTestHook::State(M()).m_registers[REG_PC] = 0x7FFA;
    Step();
    // The top line stops where the last ten lines fill the window. From there a step moves the
    // arrow down the page instead of scrolling, so its row is the line of PC minus the page's top
    // line.
    const int last = M().ListingCount() - 1;
    EXPECT_EQ(First(), last + 1 - kRows);
    const int page = First();
    Step();
    EXPECT_EQ(First(), page);
    const QImage image = Render();
    const int arrowRow = M().ListingIndex()[M().Registers()[REG_PC]] - page;
    EXPECT_TRUE(IsGreen(image.pixel(17, arrowRow * 15 + 3)));
}

TEST_F(DisassemblyViewTest, StandsStillDuringARunAndFollowsAtItsEnd) {
    clSimulatorTestHook::State(M()).m_registers[REG_PC] = 0x0040;
    clSimulatorTestHook::Running(M()) = true;
    clChangeHint step;
    step.m_pcChanged = true;
    view.OnUpdate(&step);
    EXPECT_EQ(First(), 0);
    clSimulatorTestHook::Running(M()) = false;
    clChangeHint ended;
    ended.m_runEnded = true;
    view.OnUpdate(&ended);
    EXPECT_EQ(First(), 0x40 - 2);  // the JMP takes three bytes, so address a >= 3 is line a - 2
    view.OnUpdate(nullptr);
}

TEST_F(DisassemblyViewTest, AChangedPcAloneDoesNotMoveTheView) {
    clSimulatorTestHook::State(M()).m_registers[REG_PC] = 0x0100;
    clChangeHint registers;
    registers.m_registersChanged = true;
    doc.UpdateAllViews(registers);
    EXPECT_EQ(First(), 0);
}

TEST_F(DisassemblyViewTest, ScrollToAddressFindsTheLineHoldingTheAddress) {
    struct Case {
        int address;
        int firstLine;
    };
    const int lastPage = M().ListingCount() - kRows;
    const Case cases[] = {
        {0x0002, 0}, {0x0003, 1}, {0x0100, 0x100 - 2}, {0xA000, lastPage}, {0x9000, lastPage}};
    for (const Case& c : cases) {
        view.ScrollToAddress(c.address);
        EXPECT_EQ(First(), c.firstLine) << std::hex << c.address;
    }
}

TEST_F(DisassemblyViewTest, PcOutsideTheListingShowsTheLastPageWithoutAnArrow) {
    clSimulatorTestHook::State(M()).m_registers[REG_PC] = 0xA000;
    clChangeHint hint;
    hint.m_pcChanged = true;
    doc.UpdateAllViews(hint);
    EXPECT_EQ(First(), M().ListingCount() - kRows);
    const QImage image = Render();
    // Samples the arrow's pixel in each visible row, so an arrow drawn on a wrong line is caught
    // too.
    for (int row = 0; row < kRows; ++row) EXPECT_FALSE(IsGreen(image.pixel(17, row * 15 + 3))) << row;
}

TEST_F(DisassemblyViewTest, GotoScrollsToTypedAddressesAndRejectsOthers) {
    MessageRecorder messages;
    DialogAnswerer address(QStringLiteral("0101"));
    view.OnGoto();
    EXPECT_EQ(First(), 0x101 - 2);

    clSimulatorTestHook::State(M()).m_registers[REG_PC] = 0x0003;
    DialogAnswerer pc(QStringLiteral("pc"));
    view.OnGoto();
    EXPECT_EQ(First(), 1);

    DialogAnswerer outOfRange(QStringLiteral("8000"));
    view.OnGoto();
    EXPECT_EQ(First(), 1);
    // Exactly one message in the list also proves that the two accepted entries raised none.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Address out of range for this view")});
}

TEST_F(DisassemblyViewTest, PrintsOnePageWithTheSameDrawing) {
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("listing.pdf")));
    view.PrintTo(printer);
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 1000);
}

}  // namespace
