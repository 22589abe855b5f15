// What View > Follow During Runs costs a full-speed run of a tight loop in the desktop program (offscreen
// platform, every start-up window open), and how closely a run at 1000 steps a second holds its speed.
// Prints medians. Goals: Follow During Runs costs at most 10% of the full-speed rate; the set speed is
// held within 5%. Full-speed rates are taken over the process's CPU time, the set speed over wall time.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"
#include "simulator/brontium.h"
#include "simulator/brontiumdoc.h"
#include "simulator/machine/cl_debug_session_test_hook.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/mainfrm.h"
#include "simulator/runspeed.h"
#include "simulator/viewoptions.h"

namespace {

constexpr int kRepetitions = 5;
constexpr int kFullSpeedRunMs = 1000;
constexpr int kSetSpeedRunMs = 2000;
constexpr int kSetSpeed = 1000;

// Runs doc for ms milliseconds of wall time and halts it; instructions per CPU second, or per wall
// second when wallTime is true.
double Run(CBrontiumDoc& doc, int ms, bool wallTime) {
    clSimulatorTestHook::State(clDebugSessionTestHook::Machine(doc.Session())).m_registers[REG_PC] = 0;
    const long long atStart = doc.Machine().InstructionCount();
    long long atHalt = 0;
    double cpuAtHalt = 0, wallAtHalt = 0;
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer::singleShot(ms, &doc, [&] {
        atHalt = doc.Machine().InstructionCount();
        cpuAtHalt = CpuSeconds();
        wallAtHalt = clock.nsecsElapsed() * 1e-9;
        doc.OnHalt();
        loop.quit();
    });
    const double cpuAtStart = CpuSeconds();
    clock.start();
    doc.OnRun();
    loop.exec();
    return (atHalt - atStart) / (wallTime ? wallAtHalt : cpuAtHalt - cpuAtStart);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication qt(argc, argv);
    CBrontiumApp app;
    if (!app.InitInstance()) return 1;
    if (!QTest::qWaitForWindowExposed(app.MainFrame())) return 1;
    CBrontiumDoc& doc = *app.StartupDocument();
    LoadTightLoop(clDebugSessionTestHook::Machine(doc.Session()), doc);

    // Runs without and with the option alternate, so that a change of the machine's load hits both alike.
    std::vector<double> plain, following, costs;
    for (int i = 0; i < kRepetitions; ++i) {
        CViewOptions::SetFollowDuringRuns(false);
        plain.push_back(Run(doc, kFullSpeedRunMs, false));
        CViewOptions::SetFollowDuringRuns(true);
        following.push_back(Run(doc, kFullSpeedRunMs, false));
        costs.push_back(1 - following.back() / plain.back());
    }
    CViewOptions::SetFollowDuringRuns(false);

    CRunSpeed::SetStepsPerSecond(kSetSpeed);
    std::vector<double> paced;
    for (int i = 0; i < kRepetitions; ++i) paced.push_back(Run(doc, kSetSpeedRunMs, true));
    CRunSpeed::SetStepsPerSecond(0);

    const double cost = Median(costs), held = Median(paced);
    std::printf("full-speed desktop run:    %6.1f M instructions/s (median of %d)\n", Median(plain) / 1e6,
                kRepetitions);
    std::printf("with Follow During Runs:   %6.1f M instructions/s (median), %.1f%% slower (median)\n",
                Median(following) / 1e6, 100 * cost);
    std::printf("run at %d steps/s:       %6.1f steps/s (median of %d)\n", kSetSpeed, held, kRepetitions);
    return cost <= 0.10 && std::abs(held - kSetSpeed) <= 0.05 * kSetSpeed ? 0 : 1;
}
