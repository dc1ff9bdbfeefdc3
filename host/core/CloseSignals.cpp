/*
 * Turns close signals into bytes in a pipe, so that the event loop and not the handler does the
 * closing. Install fills the globals before it registers the handlers that read them, and Take
 * then fetches one signal number per call.
 */
#include "host/core/CloseSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr const char kTooLate[] = "vellomarin-gui: the window did not close in time after a signal: this copy ends\n";

int g_readFd = -1;
int g_writeFd = -1;
unsigned g_boundSeconds = 0;
int g_exitCode = 0;
std::atomic<bool> g_armed{false};

// NOTE: runs in a signal handler: only async-signal-safe calls.
void OnCloseSignal(int number) {
    // The write may change errno, which the interrupted code may be about to test.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(g_writeFd, &byte, 1);
    // exchange returns the old value, so a second signal does not restart the countdown and put
    // the end off.
    if (g_boundSeconds != 0 && !g_armed.exchange(true)) alarm(g_boundSeconds);
    errno = saved;
}

void OnAlarm(int) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kTooLate, sizeof kTooLate - 1);
    _exit(g_exitCode);
}

bool Handle(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    return sigaction(number, &action, nullptr) == 0;
}

}  // namespace

int CloseSignals::Install(unsigned boundSeconds, int exitCode, std::string& error) {
    if (g_readFd >= 0) return g_readFd;
    int fds[2];
    // Non-blocking at both ends: a full pipe cannot stall the handler, and Take returns 0 on an
    // empty one.
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = std::string("cannot make the pipe for the close signals: ") + std::strerror(errno);
        return -1;
    }
    g_readFd = fds[0];
    g_writeFd = fds[1];
    g_boundSeconds = boundSeconds;
    g_exitCode = exitCode;
    bool ok = boundSeconds == 0 || Handle(SIGALRM, OnAlarm);
    // Handle stands before ok, so the remaining signals are still registered after one fails.
    for (const int number : kSignals) ok = Handle(number, OnCloseSignal) && ok;
    if (!ok) error = std::string("cannot handle the close signals: ") + std::strerror(errno);
    return ok ? g_readFd : -1;
}

int CloseSignals::Take(int fd) {
    unsigned char byte = 0;
    return read(fd, &byte, 1) == 1 ? byte : 0;
}
