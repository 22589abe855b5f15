// The "Call Stack" window: the subroutine calls the machine is in, innermost first, one a row: where the
// call was made (the address with the program's label+offset for it), where it returns to, the stack
// address of its frame and the subroutine or trap it entered. A double-click shows the call site in the
// document's disassembly windows and on its line in the Source window. The list stands still during a
// run and follows steps, the run's end, going back and loads.
#pragma once

#include <QWidget>
#include <vector>

#include "simulator/brontiumview.h"
#include "simulator/machine/cl_call_stack.h"

class QTreeWidget;

class CCallStackView : public QWidget, public CBrontiumView {
    Q_OBJECT
public:
    explicit CCallStackView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;
    bool StandsStillDuringRun() const override { return true; }
    QSize sizeHint() const override { return {520, 200}; }

    // Fills the list from the machine.
    void Refresh();
    // Shows the call site of the frame on row in the disassembly and source windows.
    void GoToCallSite(int row);
    // The frames the list shows, innermost first.
    const std::vector<clCallFrame>& Frames() const { return m_frames; }
    QTreeWidget* List() const { return m_list; }

private:
    QTreeWidget* m_list;
    std::vector<clCallFrame> m_frames;
};
