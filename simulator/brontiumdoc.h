// One document = one debugging session (a simulated machine) and the views that show it.
// The document randomises and resets its session's machine, records its history, carries the Debug
// commands (Run, Step, Step Over, Step Out, Run to an address, Step Back, Run Back, Halt, Reset, Stats
// Reset, Stats Save..., Clear All Breakpoints) with their enable rules, and is the machine's host: it passes
// change hints to every view and shows messages. A run lives in Qt's event loop: a zero-interval timer runs
// slices of about 10 ms, so events (Halt, clicks, other documents' runs) happen between slices; at a set
// speed (runspeed.h) the timer executes the steps that are due and every view follows them. Views
// register through CBrontiumView::AttachDocument.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "simulator/changemarks.h"
#include "simulator/machine/cl_debug_session.h"
#include "simulator/machine/cl_host.h"
#include "simulator/runstatus.h"

class CBrontiumView;
class CDocumentProgram;
class QWidget;

class CBrontiumDoc : public QObject, public clHost {
    Q_OBJECT
public:
    // The machine is constructed, its memory filled with pseudo-random bytes, and reset.
    explicit CBrontiumDoc(QObject* parent = nullptr);
    ~CBrontiumDoc() override;

    // The machine, to read; the document drives it only through its session.
    const clSimulator& Machine() const { return m_session.Machine(); }
    clDebugSession& Session() { return m_session; }
    const clDebugSession& Session() const { return m_session; }
    const std::vector<CBrontiumView*>& Views() const { return m_views; }
    // The file the program was loaded from, with its source text and errors.
    CDocumentProgram& Program() { return *m_program; }

    // Makes an edit of the machine through the session and tells every view what it changed; the views
    // and the document's own parts change the machine only this way, or by the session's stop edits,
    // whose hint they Tell:
    //   doc.Edit(&clSimulator::PokeByte, address, value);
    //   doc.Tell(doc.Session().RemoveStop(entry));
    template <class... Params, class... Args>
    void Edit(clChangeHint (clSimulator::*edit)(Params...), Args&&... args) {
        Tell(m_session.Edit(edit, std::forward<Args>(args)...));
    }
    // Loads image into the machine (clDebugSession::Load); LastLoad() keeps what it reports.
    const clLoadReport& Load(const clProgramImage& image);
    const clLoadReport& LastLoad() const { return m_lastLoad; }
    // Tells every view of what edits of the machine changed; an edit may have ended the history.
    void Tell(const clChangeHint& hint);
    // Every code view of the document (disassembly, source) brings the instruction at address into sight.
    void ShowCodeAt(uint16_t address);
    // Every view of the document draws again, e.g. after a setting of how they show the machine changed.
    void RepaintViews();
    // What the machine changed between its last two stops, for the views to highlight.
    const CChangeMarks& Changes() const { return m_changes; }

    // clHost
    void UpdateAllViews(const clChangeHint& hint) override;
    void ShowMessage(const char* text) override;
    // A message with a second, smaller text under it (the box's informative text), e.g. where in a
    // file a load stopped.
    void ShowMessage(const QString& text, const QString& informative);

    // Debug commands; each does nothing while its enable rule says no.
    void OnRun();
    void OnStep();
    // Runs like Run until the call at PC (a JSR, a TRAP) has returned; any other instruction is a Step.
    void OnStepOver();
    // Runs like Run until the innermost subroutine has returned; false, with nothing done, when the
    // machine is in no subroutine.
    bool OnStepOut();
    // Runs like Run until PC reaches address.
    void OnRunTo(uint16_t address);
    // Undo the last step; run back to the previous breakpoint or the start of the history, in slices
    // as a run forward, which Halt ends where it is.
    void OnStepBack();
    void OnRunBack();
    void OnHalt();
    void OnReset();
    void OnStatsReset();
    // Debug > Profile: switches the machine's profile counts on or off.
    void OnProfile();
    // Every breakpoint, set or switched off, every watchpoint and every conditional breakpoint goes.
    void OnClearBreakpoints();
    void OnStatsSave(QWidget* dialogParent);
    bool CanRun() const { return !Machine().Running(); }
    bool CanStep() const { return !Machine().Running(); }
    bool CanStepBack() const { return !Machine().Running() && Machine().StepsBack() > 0; }
    bool CanHalt() const { return Machine().Running(); }
    bool CanReset() const { return !Machine().Running(); }
    // True from OnRun or OnRunBack until the run's end has been sent to the views.
    bool IsRunning() const { return m_runTimer.isActive(); }
    // True while the views that stand still during a run ignore its hints: during a full-speed run,
    // but not during one at a set speed, whose every step they follow.
    bool ViewsStandStill() const { return Machine().Running() && !m_viewsFollow; }
    // The current or last run, as the status bar shows it; the last run's stop is forgotten (the pane
    // cleared) by the next step, reset, load, machine state read or change of the stops.
    const CRunStatus& RunStatus() const { return m_runStatus; }

    // The Goto prompt: asks for an address, a register name or a name of the loaded program ("loop",
    // "table+4"); true with low <= address < high.
    bool AskGotoAddress(QWidget* parent, int low, int high, int& address);
    // The address a typed text names, as the Goto prompt reads it: a register name (its value), a name
    // of the loaded program, or a hexadecimal number (which may lie outside 0x0000-0xFFFF). False when
    // the text names none; unknownName then gets the name in it that the program does not define, if any.
    bool ReadAddress(const QString& text, int& value, QString* unknownName = nullptr) const;
    // A value typed in a value dialog: a name of the loaded program when names is true, else a
    // hexadecimal number read as ReadHex reads it; a text that is a name (IsTypedName) is never read as
    // a number. False when it is neither; error then says why.
    bool ReadValue(const QString& text, bool names, uint32_t& value, QString& error) const;
    // The message for a typed name that the loaded program does not define.
    static QString NoLabelMessage(const QString& name);

    // The file the document was opened from or last saved to; empty for a new document.
    const QString& PathName() const { return m_pathName; }
    void SetPathName(const QString& path) { m_pathName = path; }

    // Replaces the message box, for tests: every message goes to the sink instead, with its
    // informative text (empty for none). An empty sink restores the box.
    using MessageSinkFunction = std::function<void(const QString& text, const QString& informative)>;
    static void SetMessageSink(MessageSinkFunction sink);

signals:
    // The running state changed (a run began or ended): menus recompute their enable state.
    void runningChanged();
    // A step forward or back may have changed whether there is history to go back through.
    void historyChanged();
    // RunStatus() changed: at a run's start and end, and about twice a second during it.
    void runStatusChanged();
    // The last view has gone; the owner ends the run and destroys the document.
    void lastViewClosed(CBrontiumDoc* doc);

private:
    friend class CBrontiumView;
    // A name of the loaded program, else a hexadecimal number; unknownName as for ReadAddress.
    bool ReadNameOrHex(const QString& text, uint32_t& value, QString* unknownName) const;
    void AddView(CBrontiumView* view);
    void RemoveView(CBrontiumView* view);
    void FlushRepaints();
    // Passes a hint to the views: during a run only to those that follow it.
    void SendToViews(const clChangeHint& hint);
    // A run begins or ends: a beginning unmarks the last stop's changes and repaints what showed them.
    void OnRunningChanged();
    static void ShowMessageNow(const QString& message, const QString& informative);
    // Ends the run before, then begins goal in the session and starts the timer that drives it; false
    // when the session refuses the goal.
    bool BeginGoal(const clGoal& goal);
    bool RunningBack() const { return m_session.Goal().m_kind == clGoalKind::RunBack; }
    void OnRunTimer();
    void RunSlice();
    // The speed the run goes at from now on: steps a second, 0 for full speed.
    void StartPace(int stepsPerSecond);
    // Executes the steps a run at a set speed owes by now.
    void RunPacedSteps();
    // Brings the views that stand still during a full-speed run up to date with the machine as it is.
    void RefreshStandingViews();
    void FinishRun();
    // Clears the ended run's status, whose stop no longer describes the machine.
    void ForgetRunStatus();

    clDebugSession m_session{*this};
    // NOTE: the session keeps one machine for the document's life (it never loads fresh), so the change
    // marks and the views may hold on to it.
    CChangeMarks m_changes{m_session.Machine()};
    clLoadReport m_lastLoad;
    std::vector<CBrontiumView*> m_views;
    // A child object of the document.
    CDocumentProgram* m_program;
    // The views that follow the steps of a run (all but those that stand still during it).
    std::vector<CBrontiumView*> m_runViews;
    QString m_pathName;
    // Drives the run: active from OnRun or OnRunBack until the run has ended.
    QTimer m_runTimer;
    // True while a slice executes: a message it raises is shown once the slice has returned.
    bool m_inSlice = false;
    CRunStatus m_runStatus;
    std::chrono::steady_clock::time_point m_lastRepaint;
    // When Follow During Runs last brought the standing views up to date.
    std::chrono::steady_clock::time_point m_lastFollow;
    // Start of the current speed measurement, and the run's instructions at that moment.
    std::chrono::steady_clock::time_point m_rateSince;
    long long m_rateInstructions = 0;
    // The speed of the run forward in steps a second (0 = full speed), the start of its pace and the
    // steps it has executed since.
    int m_paceRate = 0;
    std::chrono::steady_clock::time_point m_paceSince;
    long long m_pacedSteps = 0;
    // The views that stand still during a full-speed run follow this run's steps.
    bool m_viewsFollow = false;
};
