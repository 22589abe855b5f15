// The cost of recording a history on the shared tight loop: the run's rate with recording against the
// rate without (runs interleaved), the memory that 10 million recorded instructions take against the
// budget, and how long going back takes from there: one step from the newest point, jumps back to points
// spread over the history (going back into a segment replays it up to the point, so the worst of these
// is about the slowest Step Back), 10 million steps at once, and a run back to the start. Medians of several
// repetitions, over CPU time.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench/bench_support.h"

namespace {

constexpr int kRepetitions = 5;
constexpr long long kSteps = 10'000'000;
// Points spread over the history that are jumped back to.
constexpr int kSpreadPoints = 40;

// Seconds of a run of kSteps on a freshly loaded loop, recording or not.
double TimeRun(clSimulator& sim, QuietHost& host, bool recording) {
    LoadTightLoop(sim, host);
    sim.SetRecording(recording);
    const double start = CpuSeconds();
    RunSteps(sim, host, kSteps);
    return CpuSeconds() - start;
}

}  // namespace

int main() {
    QuietHost host;
    clSimulator sim;
    std::vector<double> plain, recorded, bytes, bytesBack, stepBack, spreadBack, jumpBack, runBack;
    for (int i = 0; i < kRepetitions; ++i) {
        plain.push_back(kSteps / TimeRun(sim, host, false));
        recorded.push_back(kSteps / TimeRun(sim, host, true));

        const clHistory& history = *sim.History();
        bytes.push_back(static_cast<double>(history.Bytes()));
        double start = CpuSeconds();
        sim.StepBack(host, 1);
        stepBack.push_back(CpuSeconds() - start);
        // Going back to a point replays its segment up to it: jumps of a prime number of steps land at
        // offsets all over a segment, so their worst is near the slowest Step Back.
        for (int k = 0; k < kSpreadPoints; ++k) {
            start = CpuSeconds();
            sim.StepBack(host, 199'999);
            spreadBack.push_back(CpuSeconds() - start);
        }
        RunSteps(sim, host, kSteps);
        start = CpuSeconds();
        if (!sim.StepBack(host, kSteps)) std::puts("history shorter than 10 million steps");
        jumpBack.push_back(CpuSeconds() - start);

        // Forward again by replaying, then all the way back by a run.
        RunSteps(sim, host, kSteps);
        start = CpuSeconds();
        sim.RunBack(host);
        runBack.push_back(CpuSeconds() - start);
        bytesBack.push_back(static_cast<double>(sim.History()->Bytes()));
    }
    const double rate = Median(plain), recordingRate = Median(recorded);
    std::printf("tight loop:     %.1f M instructions/s without recording, %.1f M/s recording (%.0f %%)\n",
                rate / 1e6, recordingRate / 1e6, 100 * recordingRate / rate);
    std::printf(
        "history:        %.0f MiB for %lld instructions (%.1f bytes per instruction), %.0f MiB with the "
        "undo records made by going back, budget %lld MiB\n",
        Median(bytes) / (1 << 20), kSteps, Median(bytes) / kSteps, Median(bytesBack) / (1 << 20),
        clHistory::kMaxBytes >> 20);
    std::printf(
        "step back:      %.3f ms for one step; to points spread over the history %.2f ms, worst %.2f "
        "ms; %.2f ms for 10 million at once, %.1f ms run back through 10 million; medians of %d\n",
        Median(stepBack) * 1e3, Median(spreadBack) * 1e3,
        *std::max_element(spreadBack.begin(), spreadBack.end()) * 1e3, Median(jumpBack) * 1e3,
        Median(runBack) * 1e3, kRepetitions);
    return 0;
}
