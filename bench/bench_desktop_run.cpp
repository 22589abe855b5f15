// Runs of a tight loop in the desktop program (offscreen platform, all start-up windows open, recording
// its history as every document does) against the same loop run headless without recording: one
// document alone, then two documents running at once, how long Shift+F5 takes to end a run, and how long
// Step Back (Ctrl+F10) takes with every view repainted, from points up to 10 million steps back. Prints
// medians of several runs. Goals: one document at least half the headless rate while the registers view
// repaints, Shift+F5 ends its run within 100 ms, two documents together at least 60% with neither below
// 25%, Step Back within 50 ms. Rates are taken over the process's CPU time, so that other
// programs on a busy machine do not skew the comparison; the halt delay is wall-clock time.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench/bench_support.h"
#include "simulator/brontium.h"
#include "simulator/brontiumdoc.h"
#include "simulator/brontiumview.h"
#include "simulator/documentmanager.h"
#include "simulator/machine/cl_debug_session_test_hook.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/mainfrm.h"
#include "simulator/registersview.h"

namespace {

constexpr int kRepetitions = 7;
constexpr long long kHeadlessSteps = 20'000'000;
constexpr int kDesktopRunMs = 1000;
// Step Back is timed after a forward step at points this far apart, so the replay it needs lands at
// offsets all over a segment, down to 10 million steps back.
constexpr long long kStepBackSpacing = 499'979;
constexpr int kStepBackPoints = 20;

// One headless run of the loop; instructions per CPU second.
double HeadlessRate(clSimulator& sim, QuietHost& host) {
    clSimulatorTestHook::State(sim).m_registers[REG_PC] = 0;
    const double start = CpuSeconds();
    RunSteps(sim, host, kHeadlessSteps);
    return kHeadlessSteps / (CpuSeconds() - start);
}

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Makes a window of doc the active one, so that the Debug keys go to doc.
void Activate(CMainFrame* frame, CBrontiumDoc* doc) {
    for (QMdiSubWindow* window : frame->MdiArea()->subWindowList()) {
        auto* view = dynamic_cast<CBrontiumView*>(window->widget());
        if (view && view->GetDocument() == doc) {
            frame->MdiArea()->setActiveSubWindow(window);
            return;
        }
    }
}

struct Measured {
    // Instructions per CPU second of each document.
    std::vector<double> rates;
    // From the moment the halt was due to the end of the last run.
    double haltMs = 0;
    // Wall-clock seconds from the first F5 to the halt.
    double wallSeconds = 0;
};

// Runs every document from the loop's start with F5 (each from one of its windows), halts them with
// Shift+F5 after kDesktopRunMs and lets the event loop run until every run has ended.
Measured RunDocuments(CMainFrame* frame, const std::vector<CBrontiumDoc*>& docs) {
    Measured result;
    std::vector<long long> atStart, atHalt(docs.size());
    for (CBrontiumDoc* doc : docs) {
        clSimulatorTestHook::State(clDebugSessionTestHook::Machine(doc->Session())).m_registers[REG_PC] = 0;
        atStart.push_back(doc->Machine().InstructionCount());
    }
    QEventLoop loop;
    QElapsedTimer clock;
    double cpuAtHalt = 0;
    QTimer::singleShot(kDesktopRunMs, frame, [&] {
        for (size_t i = 0; i < docs.size(); ++i) atHalt[i] = docs[i]->Machine().InstructionCount();
        cpuAtHalt = CpuSeconds();
        result.wallSeconds = clock.nsecsElapsed() * 1e-9;
        for (CBrontiumDoc* doc : docs) {
            Activate(frame, doc);
            QTest::keyClick(frame, Qt::Key_F5, Qt::ShiftModifier);
        }
    });
    for (CBrontiumDoc* doc : docs)
        QObject::connect(doc, &CBrontiumDoc::runningChanged, &loop, [&] {
            if (std::none_of(docs.begin(), docs.end(), [](CBrontiumDoc* d) { return d->IsRunning(); }))
                loop.quit();
        });
    const double cpuAtStart = CpuSeconds();
    clock.start();
    for (CBrontiumDoc* doc : docs) {
        Activate(frame, doc);
        QTest::keyClick(frame, Qt::Key_F5);
    }
    loop.exec();
    result.haltMs = (clock.nsecsElapsed() * 1e-9 - kDesktopRunMs * 1e-3) * 1e3;
    for (size_t i = 0; i < docs.size(); ++i)
        result.rates.push_back((atHalt[i] - atStart[i]) / (cpuAtHalt - cpuAtStart));
    return result;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A first start, whatever workspace the user keeps: settings go to a scratch folder.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication qt(argc, argv);
    CBrontiumApp app;
    if (!app.InitInstance()) return 1;
    CMainFrame* frame = app.MainFrame();
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame)) return 1;
    CBrontiumDoc& doc = *app.StartupDocument();
    LoadTightLoop(clDebugSessionTestHook::Machine(doc.Session()), doc);

    PaintCounter registersPaints;
    for (QMdiSubWindow* window : frame->MdiArea()->subWindowList())
        if (auto* registers = qobject_cast<CRegistersView*>(window->widget())) {
            window->raise();
            registers->viewport()->installEventFilter(&registersPaints);
        }

    clSimulator headlessSim;
    QuietHost headlessHost;
    LoadTightLoop(headlessSim, headlessHost);

    // Headless and desktop runs alternate, so that a change of the machine's load hits both alike.
    std::vector<double> headlessRates, rates, ratios, latencies, paintRates;
    for (int i = 0; i < kRepetitions; ++i) {
        headlessRates.push_back(HeadlessRate(headlessSim, headlessHost));
        registersPaints.paints = 0;
        const Measured one = RunDocuments(frame, {&doc});
        rates.push_back(one.rates[0]);
        latencies.push_back(one.haltMs);
        paintRates.push_back(registersPaints.paints / one.wallSeconds);
        ratios.push_back(rates.back() / headlessRates.back());
    }

    // Step Back right after a forward step replays the segment up to the point it goes back to.
    std::vector<double> stepBackMs;
    for (int i = 0; i < kStepBackPoints; ++i) {
        if (!doc.Session().StepBack(kStepBackSpacing)) break;
        QTest::keyClick(frame, Qt::Key_F10);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(frame, Qt::Key_F10, Qt::ControlModifier);
        QCoreApplication::processEvents();
        stepBackMs.push_back(clock.nsecsElapsed() * 1e-6);
    }
    if (stepBackMs.empty()) return 1;

    // The second document has only its disassembly window, which stands still during a run.
    CBrontiumDoc* second = app.Documents().OnFileNew();
    LoadTightLoop(clDebugSessionTestHook::Machine(second->Session()), *second);
    std::vector<double> firstShares, secondShares, together;
    for (int i = 0; i < kRepetitions; ++i) {
        const double headless = HeadlessRate(headlessSim, headlessHost);
        const Measured two = RunDocuments(frame, {&doc, second});
        firstShares.push_back(two.rates[0] / headless);
        secondShares.push_back(two.rates[1] / headless);
        together.push_back(firstShares.back() + secondShares.back());
    }

    const double ratio = Median(ratios);
    const double first = Median(firstShares), other = Median(secondShares), both = Median(together);
    std::printf("headless run of the loop:  %6.1f M instructions/s (median of %d)\n",
                Median(headlessRates) / 1e6, kRepetitions);
    std::printf(
        "desktop run of the loop:   %6.1f M instructions/s (median of %d), %.0f%% of headless (median)\n",
        Median(rates) / 1e6, kRepetitions, 100 * ratio);
    std::printf("registers view repaints:   %6.0f per second during the run\n", Median(paintRates));
    std::printf("Shift+F5 to end of run:    %6.1f ms (median), %.1f ms (worst)\n", Median(latencies),
                *std::max_element(latencies.begin(), latencies.end()));
    const double stepBackWorst = *std::max_element(stepBackMs.begin(), stepBackMs.end());
    std::printf(
        "Step Back (Ctrl+F10):      %6.1f ms (median), %.1f ms (worst) at %zu points down to %.1f M steps "
        "back\n",
        Median(stepBackMs), stepBackWorst, stepBackMs.size(), stepBackMs.size() * kStepBackSpacing / 1e6);
    std::printf("two documents at once:     %.0f%% + %.0f%% of headless = %.0f%% (medians of %d)\n",
                100 * first, 100 * other, 100 * both, kRepetitions);
    const bool fast = ratio >= 0.5 && Median(latencies) < 100 && both >= 0.6 && first >= 0.25 &&
                      other >= 0.25 && stepBackWorst < 50;
    return fast ? 0 : 1;
}
