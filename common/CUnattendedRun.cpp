#include "CUnattendedRun.h"

#include "IProgress.h"
#include "LastFileNamesOfRun.h"
#include "Messages.h"
#include "OutOfMemory.h"
#include "StreamWait.h"

void CUnattendedRun::RunWithProgress(const std::function<bool()>& open, const std::function<bool(IProgress&)>& run)
{
    const LastFileNamesOfRun names;
    NullProgress progress;
    const StreamWait waits(progress);
    // An interrupt signal is this run's Cancel, and a Cancel tells no failures.
    const platform::MessageFilter afterCancelledWait(&StreamWait::WasCancelled);
    m_bEndedNormally = RunUnlessOutOfMemory([&] { return open() && run(progress); });
}

int CUnattendedRun::ExitStatus() const
{
    return m_bEndedNormally && platform::MessagesShown() == 0 ? 0 : 1;
}
