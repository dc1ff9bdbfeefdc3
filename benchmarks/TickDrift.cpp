// The real tick against the monotonic clock: a 100 ms timeout re-armed at each firing runs for 30 s on the
// main task's own thread; prints the drift, the jitter of each firing and the processor time used.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

#include "framework/RiCEvent.h"
#include "framework/RiCOxf.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTask.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t TICK_MS = 100;

struct Metronome {
    RiCReactive reactive;
    std::vector<Clock::time_point> firings;
    size_t wanted = 0;
    std::mutex mutex;
    std::condition_variable done;
};

int metronomeDispatch(void* owner, int16_t id)
{
    auto* me = static_cast<Metronome*>(owner);
    if (id != RiC_TIMEOUT_EVENT_ID) {
        return 0;
    }
    std::lock_guard<std::mutex> hold(me->mutex);
    me->firings.push_back(Clock::now());
    if (me->firings.size() < me->wanted) {
        RiCTask_scheduleTimeout(me->reactive.task, TICK_MS, 1, &me->reactive, 0);
    } else {
        me->done.notify_all();
    }
    return 1;
}

constexpr RiCReactiveOps METRONOME_OPS{metronomeDispatch, nullptr, nullptr, nullptr, nullptr,
                                       nullptr,           nullptr, nullptr, nullptr};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    RiCOxf_init(0, nullptr, 6423, "", TICK_MS, 0, 1);
    Metronome metronome;
    metronome.wanted = static_cast<size_t>(seconds) * 1000 / TICK_MS + 1;
    RiCReactive_init(&metronome.reactive, &metronome, nullptr, &METRONOME_OPS);
    RiCReactive_startBehavior(&metronome.reactive);
    RiCOxf_start(1);
    const double cpuBefore = cpuSeconds();
    RiCTask_scheduleTimeout(metronome.reactive.task, TICK_MS, 1, &metronome.reactive, 0);
    std::vector<Clock::time_point> firings;
    {
        std::unique_lock<std::mutex> hold(metronome.mutex);
        metronome.done.wait(hold, [&] { return metronome.firings.size() >= metronome.wanted; });
        firings = metronome.firings;
    }
    const double cpuUsed = cpuSeconds() - cpuBefore;
    RiCReactive_cleanup(&metronome.reactive);
    RiCOxf_cleanup();

    // Firing k is due k ticks after the first one. The drift is the trend of the firings against the
    // monotonic clock (least-squares slope over the run); the jitter is each firing's distance from it,
    // which includes the wake-up of the main task's thread.
    const size_t ticks = firings.size() - 1;
    double meanK = 0;
    double meanT = 0;
    std::vector<double> t(firings.size());
    for (size_t k = 0; k < firings.size(); ++k) {
        t[k] = ms(firings[k] - firings[0]);
        meanK += static_cast<double>(k);
        meanT += t[k];
    }
    meanK /= static_cast<double>(firings.size());
    meanT /= static_cast<double>(firings.size());
    double covariance = 0;
    double variance = 0;
    for (size_t k = 0; k < firings.size(); ++k) {
        covariance += (static_cast<double>(k) - meanK) * (t[k] - meanT);
        variance += (static_cast<double>(k) - meanK) * (static_cast<double>(k) - meanK);
    }
    const double slope = covariance / variance;
    const double drift = (slope - TICK_MS) * static_cast<double>(ticks);
    double worst = 0;
    double sumSquares = 0;
    for (size_t k = 0; k < firings.size(); ++k) {
        const double residual = t[k] - (meanT + slope * (static_cast<double>(k) - meanK));
        worst = std::max(worst, std::fabs(residual));
        sumSquares += residual * residual;
    }
    const double span = t.back();
    std::printf(
        "tick drift: %zu ticks of %u ms over %.3f s: drift %+.3f ms, jitter rms %.3f ms, max %.3f ms, "
        "end-to-end %+.3f ms, cpu %.3f ms (%.4f %%)\n",
        ticks, TICK_MS, span / 1000.0, drift, std::sqrt(sumSquares / static_cast<double>(firings.size())), worst,
        span - static_cast<double>(ticks * TICK_MS), cpuUsed * 1000.0, cpuUsed * 100.0 / (span / 1000.0));
    return std::fabs(drift) < 1.0 ? 0 : 1;
}
