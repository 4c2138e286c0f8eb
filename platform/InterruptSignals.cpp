#include "InterruptSignals.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal the program was started ignoring (nohup, a background job) stays ignored.
bool g_handled[std::size(kInterruptSignals)] = {};
volatile std::sig_atomic_t g_received = 0;
volatile std::sig_atomic_t g_runGoing = 0;
int g_wakeFd = -1;

void SetDisposition(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A second signal waits for the handler, then meets the default action.
    for (int signal : kInterruptSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kInterruptSignals); ++i) {
        if (g_handled[i])
            ::sigaction(kInterruptSignals[i], &action, nullptr);
    }
}

void OnInterrupt(int signal)
{
    const int savedErrno = errno;
    SetDisposition(SIG_DFL);
    if (!g_runGoing) {
        // Delivered with the default action as soon as the handler returns.
        ::raise(signal);
    } else {
        g_received = signal;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_wakeFd, &one, sizeof one);
    }
    errno = savedErrno;
}

// Runs when the program exits, after everything else it had to do.
void EndByReceivedSignal()
{
    const int signal = g_received;
    if (signal == 0)
        return;
    std::fflush(nullptr);
    SetDisposition(SIG_DFL);
    sigset_t pending;
    sigemptyset(&pending);
    sigaddset(&pending, signal);
    ::sigprocmask(SIG_UNBLOCK, &pending, nullptr);
    ::raise(signal);
}
} // namespace

void InterruptSignals::Install()
{
    g_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::atexit(EndByReceivedSignal);
    for (std::size_t i = 0; i < std::size(kInterruptSignals); ++i) {
        struct sigaction current {};
        g_handled[i] = ::sigaction(kInterruptSignals[i], nullptr, &current) == 0 && current.sa_handler != SIG_IGN;
    }
    SetDisposition(OnInterrupt);
}

int InterruptSignals::Received()
{
    return g_received;
}

int InterruptSignals::WakeDescriptor()
{
    return g_wakeFd;
}

void InterruptSignals::SetRunGoing(bool going)
{
    g_runGoing = going ? 1 : 0;
}

} // namespace platform
