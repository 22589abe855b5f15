// The Breakpoints window and its entry dialog on a real document, and a watchpoint stopping a run of
// the desktop program.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include "simulator/breakpointsview.h"
#include "simulator/brontiumdoc.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// Fills the next entry dialog: fields in order From/Address, To, Condition; an empty text is left alone.
void AnswerStopDialog(std::vector<QString> texts, int access = 0, int hitCount = 0) {
    AnswerDialog([texts, access, hitCount](QWidget* modal) {
        auto* dialog = qobject_cast<CStopDialog*>(modal);
        ASSERT_TRUE(dialog);
        dialog->m_addressEdit->setText(texts.at(0));
        if (dialog->m_endEdit) dialog->m_endEdit->setText(texts.at(1));
        if (dialog->m_accessBox) dialog->m_accessBox->setCurrentIndex(access);
        if (dialog->m_conditionEdit) dialog->m_conditionEdit->setText(texts.at(1));
        if (dialog->m_hitCountBox) dialog->m_hitCountBox->setValue(hitCount);
        dialog->accept();
        if (dialog->isVisible()) dialog->reject();  // a refused answer must not hang the test
    });
}

class BreakpointsWindowTest : public ::testing::Test {
protected:
    BreakpointsWindowTest() {
        LoadProgram(doc, 0x0000,
                    {
                        0x54,              // 0000  ADDQ R0, #1
                        0xB8, 0x05, 0xA0,  // 0001  ST.W 0xA005, R0
                        0xF3, 0x00, 0x00,  // 0004  JMP 0x0000
                    });
        view.AttachDocument(&doc);
        view.resize(view.sizeHint());
        view.show();
        view.OnInitialUpdate();
    }

    clSimulator& Machine() { return TestMachine(doc); }
    // Each row's texts, joined with '|', the check box first.
    QStringList RowTexts() {
        Settle();
        QStringList rows;
        QTreeWidget* list = view.List();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            QString row = item->checkState(0) == Qt::Checked ? QStringLiteral("[x]") : QStringLiteral("[ ]");
            for (int c = 0; c < list->columnCount(); ++c) row += QLatin1Char('|') + item->text(c);
            rows << row;
        }
        return rows;
    }
    void Select(int row) { view.List()->setCurrentItem(view.List()->topLevelItem(row)); }
    void AddCondition(uint16_t address, const char* text, uint32_t hitCount) {
        clConditionalBreakpoint condition;
        condition.m_address = address;
        ASSERT_EQ(ParseCondition(text, condition.m_condition), "");
        condition.m_hitCount = hitCount;
        Machine().EditStops([&](clStops& stops) { stops.AddCondition(condition); });
    }

    MessageRecorder messages;
    CBrontiumDoc doc;
    CBreakpointsView view;
};

TEST_F(BreakpointsWindowTest, ListsEveryKindAndItsCheckBoxesAndRemoveChangeTheMachine) {
    Machine().EnableBreakpoint(0x0004, true);
    Machine().EditStops([&](clStops& stops) { stops.AddWatchpoint({0xA000, 0xA00F, clWatchKind::Either}); });
    AddCondition(0x0001, "R0 == 5", 3);
    clChangeHint changed;
    changed.m_breakpointsChanged = true;
    doc.UpdateAllViews(changed);

    EXPECT_EQ(RowTexts(),
              (QStringList{"[x]|Breakpoint|0004|reached|0", "[x]|Watchpoint|A000 - A00F|read or write|0",
                           "[x]|Condition|0001|R0 == 5|0 of 3"}));

    view.List()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Machine().Stops().Watchpoints()[0].m_enabled);
    view.List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Machine().Breakpoints()[0x0004], 0);
    EXPECT_EQ(RowTexts().at(0), "[ ]|Breakpoint|0004|reached|0");

    // A view that sets the byte again enables the listed breakpoint.
    Machine().EnableBreakpoint(0x0004, true);
    doc.UpdateAllViews(changed);
    EXPECT_EQ(RowTexts().at(0), "[x]|Breakpoint|0004|reached|0");

    Select(2);
    view.OnRemove();
    EXPECT_TRUE(Machine().Stops().Conditions().empty());
    Select(0);
    view.OnRemove();
    EXPECT_EQ(Machine().Breakpoints()[0x0004], 0);
    EXPECT_EQ(RowTexts(), QStringList{"[ ]|Watchpoint|A000 - A00F|read or write|0"});
}

TEST_F(BreakpointsWindowTest, AddAndEditTakeGotoAddressesAndRefuseBadFields) {
    clSimulatorTestHook::State(Machine()).m_registers[REG_R1] = 0xA005;
    AnswerStopDialog({"r1", ""}, 1);  // From: R1's value; To: the same byte; Read
    view.OnAdd(StopKind::Watchpoint);
    ASSERT_EQ(Machine().Stops().Watchpoints().size(), 1u);
    EXPECT_EQ(Machine().Stops().Watchpoints()[0].m_first, 0xA005);
    EXPECT_EQ(Machine().Stops().Watchpoints()[0].m_last, 0xA005);
    EXPECT_EQ(Machine().Stops().Watchpoints()[0].m_kind, clWatchKind::Read);

    // Refused fields keep the dialog open with the reason; the answer then cancels it.
    const std::pair<StopKind, std::vector<QString>> refused[] = {
        {StopKind::Condition, {"0004", "R0 = 1"}},
        {StopKind::Watchpoint, {"A005", "A004"}},
        {StopKind::Breakpoint, {"nowhere"}},
    };
    for (const auto& [kind, texts] : refused) {
        QString reason;
        AnswerDialog([&reason, texts = texts](QWidget* modal) {
            auto* dialog = qobject_cast<CStopDialog*>(modal);
            dialog->m_addressEdit->setText(texts.at(0));
            if (dialog->m_endEdit) dialog->m_endEdit->setText(texts.at(1));
            if (dialog->m_conditionEdit) dialog->m_conditionEdit->setText(texts.at(1));
            dialog->accept();
            reason = dialog->m_errorLabel->text();
            dialog->reject();
        });
        view.OnAdd(kind);
        EXPECT_FALSE(reason.isEmpty()) << texts.at(0).toStdString();
    }
    EXPECT_EQ(Machine().Stops().Watchpoints().size(), 1u);
    EXPECT_TRUE(Machine().Stops().Conditions().empty());

    AnswerStopDialog({"1", "[A005].W != 0"}, 0, 2);
    view.OnAdd(StopKind::Condition);
    ASSERT_EQ(Machine().Stops().Conditions().size(), 1u);
    EXPECT_EQ(Machine().Stops().Conditions()[0].m_condition.Text(), "[A005].W != 0");
    EXPECT_EQ(Machine().Stops().Conditions()[0].m_hitCount, 2u);

    // Editing the watchpoint shows its fields and replaces it.
    Settle();
    Select(0);
    AnswerDialog([](QWidget* modal) {
        auto* dialog = qobject_cast<CStopDialog*>(modal);
        EXPECT_EQ(dialog->m_addressEdit->text(), "A005");
        EXPECT_EQ(dialog->m_accessBox->currentText(), "read");
        dialog->m_endEdit->setText("A00F");
        dialog->accept();
    });
    view.OnEdit();
    EXPECT_EQ(Machine().Stops().Watchpoints()[0].m_last, 0xA00F);
    EXPECT_EQ(Machine().Stops().Watchpoints()[0].m_kind, clWatchKind::Read);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(BreakpointsWindowTest, AWatchpointStopsARunAndTheListShowsTheHits) {
    Machine().EditStops([&](clStops& stops) { stops.AddWatchpoint({0xA006, 0xA006, clWatchKind::Write}); });
    AddCondition(0x0001, "R0 >= 1", 1000);

    // The first ST.W writes A005 and A006: the run stops after it, the condition counted one hit.
    doc.OnRun();
    ASSERT_TRUE(WaitForRunEnd(doc));
    EXPECT_EQ(Machine().Registers()[REG_PC], 0x0004);
    EXPECT_EQ(Machine().InstructionCount(), 2);
    EXPECT_EQ(Machine().TraceEntry(0), "WATCHPOINT Wr.B@A006");
    EXPECT_EQ(RowTexts(),
              (QStringList{"[x]|Watchpoint|A006|write|1", "[x]|Condition|0001|R0 >= 1|1 of 1000"}));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(BreakpointsWindowTest, TheEntryThatStoppedTheRunStandsOutUntilTheNextStep) {
    // The runs stop in turn at the breakpoint at 0001 and at the write to A005, and on the third round
    // at the condition, which comes before the breakpoint at the same place.
    Machine().EnableBreakpoint(0x0001, true);
    Machine().EditStops([&](clStops& stops) { stops.AddWatchpoint({0xA005, 0xA005, clWatchKind::Write}); });
    AddCondition(0x0001, "R0 == 3", 0);
    const struct {
        int row;
        QString hits;
    } stops[] = {{0, "1|0|0"}, {1, "1|1|0"}, {0, "2|1|0"}, {1, "2|2|0"}, {2, "3|2|1"}};
    for (const auto& stop : stops) {
        doc.OnRun();
        ASSERT_TRUE(WaitForRunEnd(doc));
        Settle();
        EXPECT_EQ(view.StoppedRow(), stop.row);
        QStringList hits;
        for (int i = 0; i < 3; ++i) hits << view.List()->topLevelItem(i)->text(3);
        EXPECT_EQ(hits.join('|'), stop.hits);
        EXPECT_TRUE(view.List()->topLevelItem(stop.row)->font(1).bold());
    }
    // A step is no stop of a run: nothing stands out.
    doc.OnStep();
    Settle();
    EXPECT_EQ(view.StoppedRow(), -1);
}

}  // namespace
