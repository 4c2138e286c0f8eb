#include "SettingsWriteLock.h"

#include "ThreadAlarm.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {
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
