#include "SettingsWriteLock.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {
// Sent by a timer to the waiting thread when its time is up: the handler does
// nothing, and as it is installed without SA_RESTART the blocked flock
// returns EINTR.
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

// A timer that sends WakeSignal to this thread every `limit`, with the signal
// let through to this thread while it lives; a signal taken just before the
// wait began is followed by another.
class ThreadAlarm {
public:
    explicit ThreadAlarm(std::chrono::milliseconds limit)
    {
        InstallWakeHandler();
        sigevent event {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = WakeSignal();
        event._sigev_un._tid = gettid(); // this C library names the thread id so only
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
    ~ThreadAlarm()
    {
        if (!m_bArmed)
            return;
        // Deleted before the mask comes back, so a signal already sent is
        // taken now and cannot interrupt a later call of this thread.
        timer_delete(m_timer);
        pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    }
    ThreadAlarm(const ThreadAlarm&) = delete;
    ThreadAlarm& operator=(const ThreadAlarm&) = delete;

    bool IsArmed() const { return m_bArmed; }

private:
    timer_t m_timer {};
    sigset_t m_previousMask {};
    bool m_bArmed = false;
};

// True once another writer has kept the lock for `limit` (or no wait of
// limited length could be set up); false when it is held, or when the file
// system has no such locks.
bool WaitOutlastsLimit(int fd, std::chrono::milliseconds limit)
{
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        return false;
    const ThreadAlarm alarm(limit);
    if (!alarm.IsArmed())
        return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Other signals interrupt the wait too; only the limit ends it.
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return true;
    }
    return false;
}
} // namespace

SettingsWriteLock::SettingsWriteLock(const std::string& lockFile, std::chrono::milliseconds limit)
    : m_fd(open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
{
    m_bKeptByAnother = m_fd >= 0 && WaitOutlastsLimit(m_fd, limit);
}

SettingsWriteLock::~SettingsWriteLock()
{
    // Closing lets the lock go and wakes the next waiter.
    if (m_fd >= 0)
        close(m_fd);
}

} // namespace platform
