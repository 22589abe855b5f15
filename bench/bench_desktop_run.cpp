// A run of a tight loop in the desktop program (offscreen platform, all start-up windows open) against
// the same loop run headless, and how long Shift+F5 takes to end the run. Prints medians of several
// runs; the desktop run must reach at least half the headless rate while the registers view repaints.
// Rates are taken over the process's CPU time, so that other programs on a busy machine do not skew
// the comparison; the halt delay is wall-clock time.
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench_support.h"
#include "brontium.h"
#include "brontiumdoc.h"
#include "cl_simulator.h"
#include "mainfrm.h"
#include "registersview.h"

namespace {

constexpr int kRepetitions = 7;
constexpr long long kHeadlessSteps = 20'000'000;
constexpr int kDesktopRunMs = 1000;

// Seconds of CPU time used by the process so far.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One headless run of the loop; instructions per CPU second.
double HeadlessRate(clSimulator& sim, QuietHost& host) {
    sim.m_registers[REG_PC] = 0;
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

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    CBrontiumApp app;
    if (!app.InitInstance()) return 1;
    CMainFrame* frame = app.MainFrame();
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame)) return 1;
    CBrontiumDoc& doc = *app.StartupDocument();
    clSimulator& sim = doc.Machine();
    LoadTightLoop(sim, doc);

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
        sim.m_registers[REG_PC] = 0;
        const long long countAtStart = sim.m_instructionCount;
        registersPaints.paints = 0;
        QElapsedTimer clock;
        long long countAtHalt = 0;
        double cpuAtHalt = 0, wallAtHalt = 0;
        QTimer::singleShot(kDesktopRunMs, frame, [&] {
            countAtHalt = sim.m_instructionCount;
            cpuAtHalt = CpuSeconds();
            wallAtHalt = clock.nsecsElapsed() * 1e-9;
            QTest::keyClick(frame, Qt::Key_F5, Qt::ShiftModifier);
        });
        const double cpuAtStart = CpuSeconds();
        clock.start();
        QTest::keyClick(frame, Qt::Key_F5);
        const double end = clock.nsecsElapsed() * 1e-9;
        rates.push_back((countAtHalt - countAtStart) / (cpuAtHalt - cpuAtStart));
        // From the moment the halt was due to the end of the run (the key waits for the next dispatch).
        latencies.push_back((end - kDesktopRunMs * 1e-3) * 1e3);
        paintRates.push_back(registersPaints.paints / wallAtHalt);
        ratios.push_back(rates.back() / headlessRates.back());
    }
    const double ratio = Median(ratios);
    std::printf("headless run of the loop:  %6.1f M instructions/s (median of %d)\n",
                Median(headlessRates) / 1e6, kRepetitions);
    std::printf(
        "desktop run of the loop:   %6.1f M instructions/s (median of %d), %.0f%% of headless (median)\n",
        Median(rates) / 1e6, kRepetitions, 100 * ratio);
    std::printf("registers view repaints:   %6.0f per second during the run\n", Median(paintRates));
    std::printf("Shift+F5 to end of run:    %6.1f ms (median), %.1f ms (worst)\n", Median(latencies),
                *std::max_element(latencies.begin(), latencies.end()));
    return ratio >= 0.5 ? 0 : 1;
}
