#pragma once
#include <chrono>
#include <string>

namespace platform {

// An exclusive flock on a lock file of our own, held while a settings store
// is written. A waiter blocks in the kernel and so wakes the moment the holder
// lets go, unlike the store's own lock file, whose waiters back off with ever
// longer sleeps; the wait ends after `limit` (a holder that hangs or was
// stopped), and then the lock is not held.
class SettingsWriteLock {
public:
    SettingsWriteLock(const std::string& lockFile, std::chrono::milliseconds limit);
    ~SettingsWriteLock();
    SettingsWriteLock(const SettingsWriteLock&) = delete;
    SettingsWriteLock& operator=(const SettingsWriteLock&) = delete;

    bool IsHeld() const { return m_bHeld; }

private:
    int m_fd = -1;
    bool m_bHeld = false;
};

} // namespace platform
