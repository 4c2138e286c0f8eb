/*
 * Keeps a stack of living StreamWaits in a file-scope pointer: each constructor pushes itself and
 * each destructor restores the one before, so they must end in the reverse order of their
 * creation. The static waits look only at the innermost one. They poll the peer's descriptor
 * beside the interrupt wake descriptor, in 10 ms slices that pump its progress. With none alive
 * they make a single 5000 ms wait instead.
 */
#include "StreamWait.h"

#include "FlushWhileWaiting.h"
#include "IProgress.h"
#include "InterruptSignals.h"

#include <cerrno>
#include <poll.h>

namespace {
// Short enough that the progress window answers at once.
constexpr int kSliceMilliseconds = 10;
// The whole wait when nobody can end it.
constexpr int kBoundedWaitMilliseconds = 5000;

StreamWait* g_current = nullptr;
} // namespace

StreamWait::StreamWait(IProgress& progress)
    : m_progress(progress)
    , m_previous(g_current)
{
    g_current = this;
    platform::InterruptSignals::SetRunGoing(true);
}

StreamWait::~StreamWait()
{
    g_current = m_previous;
    // The run still counts as going while an outer StreamWait is alive.
    platform::InterruptSignals::SetRunGoing(g_current != nullptr);
}

HRESULT StreamWait::Cancelled()
{
    if (g_current)
        g_current->m_bCancelled = true;
    return HResultFromErrno(ECANCELED);
}

bool StreamWait::EndedByCancel(HRESULT failure)
{
    return failure == HResultFromErrno(ECANCELED) && WasCancelled();
}

bool StreamWait::WasCancelled()
{
    return g_current && g_current->m_bCancelled;
}

HRESULT StreamWait::UntilReady(int fd, short events, short* reported)
{
    if ((events & POLLIN) != 0 && g_current)
        FlushWhileWaiting::FlushAll();
    pollfd entries[] = {{fd, events, 0}, {platform::InterruptSignals::WakeDescriptor(), POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(entries, 2, g_current ? kSliceMilliseconds : kBoundedWaitMilliseconds);
        // Tested before the peer's result, so an interrupt ends the wait even when the peer became
        // ready in the same poll.
        if (entries[1].revents != 0)
            return Cancelled();
        if (ready > 0) {
            *reported = entries[0].revents;
            return S_OK;
        }
        // An interrupted poll only starts another slice, without pumping the progress.
        if (ready < 0 && errno != EINTR)
            return HResultFromErrno(errno);
        if (ready == 0 && !g_current)
            return HResultFromErrno(ETIMEDOUT);
        if (ready == 0 && !g_current->m_progress.Pump())
            return Cancelled();
    }
}

HRESULT StreamWait::Pause()
{
    if (!g_current)
        return HResultFromErrno(ETIMEDOUT);
    pollfd wake{platform::InterruptSignals::WakeDescriptor(), POLLIN, 0};
    if (::poll(&wake, 1, kSliceMilliseconds) > 0)
        return Cancelled();
    return g_current->m_progress.Pump() ? S_OK : Cancelled();
}
