#include "ThreadAlarm.h"

#include <pthread.h>
#include <unistd.h>

namespace platform {

namespace {
// Sent by the timer to the waiting thread: the handler does nothing, and as
// it is installed without SA_RESTART a blocked call returns EINTR.
int WakeSignal() { return SIGRTMIN + 4; }

void InstallWakeHandler()
{
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        return sigaction(WakeSignal(), &action, nullptr) == 0;
    }();
    (void)installed;
}
} // namespace

ThreadAlarm::ThreadAlarm(std::chrono::milliseconds limit)
{
    InstallWakeHandler();
    sigevent event {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = WakeSignal();
    event._sigev_un._tid = gettid();
    if (timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0)
        return;
    m_bArmed = true;
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, WakeSignal());
    pthread_sigmask(SIG_UNBLOCK, &wake, &m_previousMask);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
    itimerspec when {};
    when.it_value.tv_sec = seconds.count();
    when.it_value.tv_nsec = std::chrono::nanoseconds(limit - seconds).count();
    when.it_interval = when.it_value;
    timer_settime(m_timer, 0, &when, nullptr);
}

ThreadAlarm::~ThreadAlarm()
{
    if (!m_bArmed)
        return;
    // Deleted before the mask comes back, so a signal already sent is
    // taken now and cannot interrupt a later call of this thread.
    timer_delete(m_timer);
    pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}

} // namespace platform
