// The cheapest idle program: one thread that does nothing but wake at a given rate, sleeping in ppoll as the
// simulator's controller loop does. Its processor time is the floor under which no copy of the simulator can
// stay on this machine while it wakes as often. Usage: idle_floor <wake-ups per second> <seconds>; prints
// the processor time used as a percentage of one core.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr long kNsPerSecond = 1000000000L;

timespec Now(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t;
}

double Seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9; }

} // namespace

int main(int argc, char** argv)
{
    const double rate = argc > 1 ? std::atof(argv[1]) : 10.0;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20.0;
    if (rate <= 0 || seconds <= 0) {
        std::fprintf(stderr, "usage: idle_floor <wake-ups per second> <seconds>\n");
        return 2;
    }
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    pollfd polled{fd, POLLIN, 0};
    const auto period = static_cast<long>(static_cast<double>(kNsPerSecond) / rate);
    const long wakes = static_cast<long>(rate * seconds);
    timespec next = Now(CLOCK_MONOTONIC);
    for (long i = 0; i < wakes; ++i) {
        // Absolute boundaries, as the controller's tick keeps them.
        next.tv_nsec += period % kNsPerSecond;
        next.tv_sec += static_cast<time_t>(period / kNsPerSecond);
        if (next.tv_nsec >= kNsPerSecond) {
            next.tv_nsec -= kNsPerSecond;
            ++next.tv_sec;
        }
        const timespec now = Now(CLOCK_MONOTONIC);
        long long left = static_cast<long long>(next.tv_sec - now.tv_sec) * kNsPerSecond + (next.tv_nsec - now.tv_nsec);
        if (left < 0) left = 0;
        const timespec timeout{static_cast<time_t>(left / kNsPerSecond), static_cast<long>(left % kNsPerSecond)};
        ppoll(&polled, 1, &timeout, nullptr);
    }
    close(fd);
    std::printf("%.3f\n", 100.0 * Seconds(Now(CLOCK_PROCESS_CPUTIME_ID)) / seconds);
    return 0;
}
