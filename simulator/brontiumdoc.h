// One document = one simulated machine and the views that show it.
// The document constructs, randomises and resets its machine, carries the Debug commands (Run, Step,
// Halt, Reset, Stats Reset, Stats Save...) with their enable rules, and is the machine's host: it passes
// change hints to every view, shows messages, and dispatches window events during a run about once a
// millisecond. Views register through CBrontiumView::AttachDocument.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

#include "cl_host.h"
#include "cl_simulator.h"

class CBrontiumView;
class QWidget;

class CBrontiumDoc : public QObject, public clHost {
    Q_OBJECT
public:
    // The machine is constructed, its memory filled with pseudo-random bytes, and reset.
    explicit CBrontiumDoc(QObject* parent = nullptr);
    ~CBrontiumDoc() override;

    clSimulator& Machine() { return m_machine; }
    const clSimulator& Machine() const { return m_machine; }
    const std::vector<CBrontiumView*>& Views() const { return m_views; }

    // clHost
    void UpdateAllViews(const clChangeHint& hint) override;
    void ShowMessage(const char* text) override;

    // Debug commands; each does nothing while its enable rule says no.
    void OnRun();
    void OnStep();
    void OnHalt();
    void OnReset();
    void OnStatsReset();
    void OnStatsSave(QWidget* dialogParent);
    bool CanRun() const { return !m_machine.m_running; }
    bool CanStep() const { return !m_machine.m_running; }
    bool CanHalt() const { return m_machine.m_running; }
    bool CanReset() const { return !m_machine.m_running; }
    // True while OnRun is on the stack (the machine may already be halted and the loop not yet left).
    bool InRun() const { return m_inRun; }
    // Halts the run and closes frame once the run loop has returned.
    void CloseAfterRun(QWidget* frame);

    // The Goto prompt: asks for an address or a register name; true with low <= address < high.
    bool AskGotoAddress(QWidget* parent, int low, int high, int& address);

    // The file the document was opened from or last saved to; empty for a new document.
    const QString& PathName() const { return m_pathName; }
    void SetPathName(const QString& path) { m_pathName = path; }

    // Replaces the message box, for tests: every message goes to the sink instead. An empty sink
    // restores the box.
    static void SetMessageSink(std::function<void(const QString&)> sink);

signals:
    // The running state changed (a run began or OnRun returned): menus recompute their enable state.
    void runningChanged();
    // The last view has gone; the owner destroys the document once it is out of any run.
    void lastViewClosed(CBrontiumDoc* doc);

private:
    friend class CBrontiumView;
    void AddView(CBrontiumView* view);
    void RemoveView(CBrontiumView* view);
    void FlushRepaints();
    void ProcessEventsDuringRun();

    clSimulator m_machine;
    std::vector<CBrontiumView*> m_views;
    // The views that follow the steps of a run (all but those that stand still during it).
    std::vector<CBrontiumView*> m_runViews;
    QString m_pathName;
    // Frames whose close waits for the end of the run.
    std::vector<QPointer<QWidget>> m_closeAfterRun;
    bool m_inRun = false;
    // The running state the menus were last told of.
    bool m_announcedRunning = false;
    std::chrono::steady_clock::time_point m_lastPump;
    std::chrono::steady_clock::time_point m_lastRepaint;
};
