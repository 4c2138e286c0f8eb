#pragma once
#include <chrono>
#include <string>

namespace platform {

// An exclusive flock on a lock file of our own, held while a settings store
// is written. A waiter blocks in the kernel and so wakes the moment the holder
// lets go, unlike the store's own lock file, whose waiters back off with ever
// longer sleeps; the wait ends after `limit` (a holder that hangs or was
// stopped). Where the lock file cannot be made or locked (a folder that
// cannot be written, a file system without such locks) the store's own lock
// is all there is.
class SettingsWriteLock {
public:
    SettingsWriteLock(const std::string& lockFile, std::chrono::milliseconds limit);
    ~SettingsWriteLock();
    SettingsWriteLock(const SettingsWriteLock&) = delete;
    SettingsWriteLock& operator=(const SettingsWriteLock&) = delete;

    // Another writer kept the lock for the whole limit: the write is dropped.
    bool KeptByAnother() const { return m_bKeptByAnother; }

private:
    int m_fd = -1;
    bool m_bKeptByAnother = false;
};

} // namespace platform
