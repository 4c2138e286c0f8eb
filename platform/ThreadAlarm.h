#pragma once
#include <chrono>
#include <csignal>
#include <ctime>

namespace platform {

// A timer that interrupts this thread's blocking calls every `limit` (they
// fail with EINTR), for calls that have no time limit of their own, such as
// a waiting flock; a signal taken just before the call began is followed by
// another.
class ThreadAlarm {
public:
    explicit ThreadAlarm(std::chrono::milliseconds limit);
    ~ThreadAlarm();
    ThreadAlarm(const ThreadAlarm&) = delete;
    ThreadAlarm& operator=(const ThreadAlarm&) = delete;

    // False where no timer could be made: nothing will interrupt the call.
    bool IsArmed() const { return m_bArmed; }

private:
    timer_t m_timer {};
    sigset_t m_previousMask {};
    bool m_bArmed = false;
};

} // namespace platform
