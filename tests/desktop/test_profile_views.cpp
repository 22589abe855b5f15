// Debug > Profile and the views of its counts: the Profile window's table (routines from the labels,
// sorting, a double-click, Copy and Export CSV), the memory heat map (pixels, hover, a click into the
// data window, Export PNG) and the count column of the Source window, after a run, a step back and
// Stats Reset.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "simulator/brontium.h"
#include "simulator/commandtable.h"
#include "simulator/dataview.h"
#include "simulator/documentmanager.h"
#include "simulator/heatcolours.h"
#include "simulator/mainfrm.h"
#include "simulator/memoryheatmapview.h"
#include "simulator/profiletablemodel.h"
#include "simulator/profileview.h"
#include "simulator/sourceeditor.h"
#include "simulator/sourceview.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

// main calls outer twice, outer calls inner; the stack is at 0x7F00.
const QByteArray kProfileSource =
    "        LD.W    R0, #0x7F00\n"  // 1
    "        MOVE    SP, R0\n"       // 2
    "main:   JSR     outer\n"        // 3
    "        JSR     outer\n"        // 4
    "done:   JMP     done\n"         // 5
    "outer:  JSR     inner\n"        // 6
    "        RET\n"                  // 7
    "inner:  ST.W    0xA010, R0\n"   // 8
    "        RET\n";                 // 9

// Starts the whole program on the source above. The document belongs to the application, and doc
// only points to it.
class ProfileViews : public ::testing::Test {
protected:
    ProfileViews() {
        // Done before InitInstance, so that a Workspace kept by an earlier test doesn't affect
        // which windows this one starts with.
        QSettings().remove("Workspace");
        EXPECT_TRUE(app.InitInstance());
        EXPECT_TRUE(WriteTextFile(dir.filePath("calls.s"), kProfileSource));
        EXPECT_TRUE(app.Documents().LoadFile(dir.filePath("calls.s")));
        doc = app.StartupDocument();
    }
    // The body runs before the members are destroyed, so the document is halted while the
    // application still exists.
    ~ProfileViews() override { doc->OnHalt(); }

    const clSimulator& M() const { return doc->Machine(); }
    // An unknown name marks the test as failed but doesn't end it.
    uint16_t Label(const char* name) const {
        uint16_t address = 0;
        EXPECT_TRUE(M().Symbols().LabelAddress(name, address)) << name;
        return address;
    }
    // Profile on, then a run to done.
    void ProfiledRun() {
        // The command toggles, so this turns profiling on only if it was off, and a test should
        // call ProfiledRun once.
        app.Action(Command::Profile)->trigger();
        // Has to be set before the run: done jumps to itself, so the program would never end
        // otherwise. The run stops in front of that instruction, which therefore counts as not
        // executed.
        doc->Edit(&clSimulator::ToggleBreakpoint, Label("done"));
        doc->OnRun();
        // In a helper ASSERT leaves only the helper; the calling test goes on.
        ASSERT_TRUE(WaitForRunEnd(*doc));
    }
    // Relies on the command making its window the active one. The result is null if that window
    // holds another kind of view.
    template <class View>
    View* Open(Command command) {
        app.Action(command)->trigger();
        return qobject_cast<View*>(app.MainFrame()->MdiArea()->activeSubWindow()->widget());
    }
    // Column column of every row, as shown.
    static QStringList Column(const CProfileTableModel& model, int column) {
        QStringList cells;
        for (int row = 0; row < model.rowCount(); ++row) cells << model.index(row, column).data().toString();
        return cells;
    }

    // The recorder and the directory come before the application, so they outlive it and can still
    // serve it while it closes.
    MessageRecorder messages;
    QTemporaryDir dir;
    CBrontiumApp app;
    CBrontiumDoc* doc = nullptr;
};

// Each trigger flips the machine's profiling flag. The check mark is read after
// UpdateCommandStates, which brings the actions into line with the active document.
TEST_F(ProfileViews, ProfileIsACheckedCommandOfTheActiveDocumentOffByDefault) {
    QAction* profile = app.Action(Command::Profile);
    app.Commands().UpdateCommandStates();
    EXPECT_TRUE(profile->isCheckable());
    EXPECT_FALSE(profile->isChecked());
    profile->trigger();
    app.Commands().UpdateCommandStates();
    EXPECT_TRUE(M().Profiling());
    EXPECT_TRUE(profile->isChecked());
    profile->trigger();
    EXPECT_FALSE(M().Profiling());
}

TEST_F(ProfileViews, TheProfileWindowListsRoutinesSortsAndGoesToCode) {
    auto* view = Open<CProfileView>(Command::ProfileWindow);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Summary()->text(), "Profiling is off: Debug > Profile counts the cycles");
    ProfiledRun();
    CProfileTableModel& model = *view->Model();
    // Hottest first.
    for (int row = 1; row < model.rowCount(); ++row)
        EXPECT_GE(model.Row(row - 1).m_cycles, model.Row(row).m_cycles);
    view->Table()->sortByColumn(CProfileTableModel::kName, Qt::AscendingOrder);
    // The two instructions before main have no label, so they are listed by their address range.
    // Nothing is listed for done, because the run stopped before executing it.
    EXPECT_EQ(Column(model, CProfileTableModel::kName),
              (QStringList{"0x0000-0x0003", "inner", "main", "outer"}));
    // The rows are inner, main, outer after the unnamed range. Outer is called twice and calls
    // inner each time, whereas main is reached by running on from the code above it.
    EXPECT_EQ(Column(model, CProfileTableModel::kCalls), (QStringList{"0", "2", "0", "2"}));
    view->Table()->sortByColumn(CProfileTableModel::kExecutions, Qt::DescendingOrder);
    // Inner and outer have two instructions each and run twice, which makes 4. The two calls in
    // main and the two opening instructions run once, which makes 2 for each row.
    EXPECT_EQ(Column(model, CProfileTableModel::kExecutions), (QStringList{"4", "4", "2", "2"}));

    view->SetBy(clProfileBy::Line);
    view->Table()->sortByColumn(CProfileTableModel::kName, Qt::AscendingOrder);
    EXPECT_EQ(Column(model, CProfileTableModel::kName).first(), "1");
    EXPECT_EQ(Column(model, CProfileTableModel::kName),
              (QStringList{"1", "2", "3", "4", "6", "7", "8", "9"}));
    EXPECT_EQ(Column(model, CProfileTableModel::kInstruction).at(6), "ST.W    0xA010, R0");
    view->GoToRow(6);
    EXPECT_EQ(app.Documents().SourceWindowOf(*doc)->Editor()->textCursor().blockNumber(), 7);

    // Going back takes the last step off; Stats Reset empties the table.
    const int64_t before = model.Report().m_totalCycles;
    // Profiling was on from the first instruction, so the table's total must equal the machine's
    // own cycle count.
    EXPECT_EQ(before, M().CycleCount());
    doc->OnStepBack();
    EXPECT_LT(model.Report().m_totalCycles, before);
    EXPECT_EQ(model.Report().m_totalCycles, M().CycleCount());
    app.Action(Command::StatsReset)->trigger();
    EXPECT_EQ(model.rowCount(), 0);
    // This is not the "Profiling is off" text seen at the start: a reset clears the counts but
    // leaves profiling on.
    EXPECT_EQ(view->Summary()->text(), "0 cycles counted");
}

TEST_F(ProfileViews, CopyAndExportCsvWriteTheTableAsShown) {
    auto* view = Open<CProfileView>(Command::ProfileWindow);
    ProfiledRun();
    const std::string csv = view->CsvText();
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "routine,first,last,executions,cycles,share,calls");
    view->CopyTable();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), csv);

    const QString path = dir.filePath("profile.csv");
    ASSERT_TRUE(view->WriteCsvFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), csv);
    // The directory doesn't exist, so the file cannot be created. The call must return false and
    // report it.
    EXPECT_FALSE(view->WriteCsvFile(dir.filePath("missing/profile.csv")));
    // Exactly one message also means that the successful export above reported nothing.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("Could not save the profile to "))
        << messages.texts[0].toStdString();
}

TEST_F(ProfileViews, TheHeatMapShowsReadsAndWritesAndOpensTheDataWindow) {
    auto* view = Open<CMemoryHeatMapView>(Command::MemoryHeatMap);
    ASSERT_NE(view, nullptr);
    ProfiledRun();
    const QImage& picture = view->Picture();
    const QColor ground = CHeatColours::Of(HeatColour::Ground);
    // The picture has one pixel for each address, with the low byte as x and the high byte as y:
    // 0xA010 is at (16, 160).
    auto pixel = [&picture](int address) { return picture.pixelColor(address & 0xFF, address >> 8); };
    EXPECT_EQ(pixel(0x1234), ground);
    // Written only: the byte inner stores; read and written: the return address on the stack.
    EXPECT_EQ(pixel(0xA010), CHeatColours::Memory(0, 1));
    // The stack starts at 0x7F00 and a return address takes two bytes, so the call from main
    // stores it at 0x7EFE. JSR writes it there and RET reads it back.
    EXPECT_NE(pixel(0x7EFE), ground);
    EXPECT_NE(pixel(0x7EFE), pixel(0xA010));

    view->SetZoom(1);
    // At zoom 1 an address takes one pixel and a border of 6 surrounds the map, so 0xA010 lies at
    // (22, 166).
    const QPoint internal(6 + 0x10, 6 + 0xA0);
    EXPECT_EQ(view->AddressAt(internal), 0xA010);
    // Two writes, because inner runs once for each of the two calls of outer.
    EXPECT_EQ(view->ToolTipAt(internal), "0xA010\nReads: 0\nWrites: 2");
    CDataView* data = view->OpenDataAt(0xA010);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_baseAddress, 0xA000);
    // The window of that range is reused; the other range has a window of its own.
    EXPECT_EQ(view->OpenDataAt(0xA0F0), data);
    CDataView* external = view->OpenDataAt(0x0100);
    ASSERT_NE(external, nullptr);
    EXPECT_NE(external, data);
    EXPECT_EQ(external->m_baseAddress, 0x0000);
    // This address belongs to neither data range, so there is no window to open.
    EXPECT_EQ(view->OpenDataAt(0x8000), nullptr);

    const QString path = dir.filePath("heat.png");
    ASSERT_TRUE(view->WritePngFile(path));
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(256 + 12, 256 + 12));
    EXPECT_EQ(saved.pixelColor(6 + 0x10, 6 + 0xA0), CHeatColours::Memory(0, 1));
    // Column 0 lies in the border, which beside the rows of internal RAM carries that range's
    // colour.
    EXPECT_EQ(saved.pixelColor(0, 6 + 0xA0), CHeatColours::Of(HeatColour::InternalRam));

    app.Action(Command::StatsReset)->trigger();
    EXPECT_EQ(view->Picture().pixelColor(0x10, 0xA0), ground);
}

TEST_F(ProfileViews, TheSourceMarginHoldsTheCountColumnWhileProfiling) {
    CSourceEditor* editor = app.Documents().SourceWindowOf(*doc)->Editor();
    const int width = editor->MarginWidth();
    ProfiledRun();
    EXPECT_GT(editor->MarginWidth(), width);
    int64_t executions = 0, cycles = 0;
    ASSERT_TRUE(editor->LineProfile(7, executions, cycles));  // inner
    EXPECT_EQ(executions, 2);
    EXPECT_GT(cycles, 0);
    executions = cycles = 0;
    // A line with code still has a profile when it has not run: the call succeeds and gives 0.
    ASSERT_TRUE(editor->LineProfile(4, executions, cycles));  // done: the run stopped there
    EXPECT_EQ(executions, 0);
    app.Action(Command::Profile)->trigger();
    // The second trigger turns profiling off, and the margin must return to exactly its former
    // width.
    EXPECT_EQ(editor->MarginWidth(), width);
}

}  // namespace
