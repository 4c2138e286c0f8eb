/*
 * Collects a run's output in a pending block and writes it to m_file once the block reaches
 * kWriteBlock bytes, or at once through Write. Create comes first; Append and DropLast shape an
 * item and FlushWhenFull marks it whole, so FlushWholeItems, called during input waits, never
 * writes half an item. The first failure is kept in m_hrFailure: every later write is skipped and
 * Finish tells it once.
 */
#include "CRunOutput.h"

#include "Format.h"
#include "Messages.h"
#include "RunFiles.h"
#include "UtilityTexts.h"

namespace {
constexpr std::size_t kWriteBlock = 128 * 1024;
// Follows the write-failure sentence: the output and the system's reason.
constexpr const char* kWriteFailureDetail = " %s: %s.";
} // namespace

bool CRunOutput::Create(const std::string& name, const std::string& writtenBefore)
{
    m_strName = name;
    m_pending.clear();
    m_hrFailure = S_OK;
    return CreateRunOutput(m_file, name, writtenBefore);
}

std::uint8_t* CRunOutput::Append(const void* bytes, std::size_t count)
{
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    m_pending.insert(m_pending.end(), first, first + count);
    m_bItemOpen = true;
    // The pointer lasts only until the next Append, as insert may move m_pending.
    return m_pending.data() + m_pending.size() - count;
}

void CRunOutput::DropLast(std::size_t count)
{
    m_pending.resize(m_pending.size() - count);
    m_bItemOpen = false;
}

bool CRunOutput::FlushWhenFull()
{
    m_bItemOpen = false;
    // Below the block size nothing is written, but an earlier failure still answers false; 100 KiB
    // pending stays, 128 KiB is written.
    return m_pending.size() < kWriteBlock ? SUCCEEDED(m_hrFailure) : Flush();
}

bool CRunOutput::AddText(const std::string& text)
{
    Append(text.data(), text.size());
    return FlushWhenFull();
}

bool CRunOutput::Write(const void* bytes, std::uint32_t count)
{
    // The pending bytes go first, so the output keeps the order of the calls.
    return Flush() && WriteNow(bytes, count);
}

bool CRunOutput::Flush()
{
    const bool written = WriteNow(m_pending.data(), static_cast<std::uint32_t>(m_pending.size()));
    // Cleared even after a failed write: once failed, no further bytes are written anyway.
    m_pending.clear();
    return written;
}

void CRunOutput::FlushWholeItems()
{
    if (m_file.IsOpen() && !m_bItemOpen)
        Flush();
}

bool CRunOutput::WriteNow(const void* bytes, std::uint32_t count)
{
    // After a failure nothing more reaches the file, and a zero count makes no call.
    if (SUCCEEDED(m_hrFailure) && count != 0)
        Fail(m_file.Write(bytes, count));
    return SUCCEEDED(m_hrFailure);
}

bool CRunOutput::Finish()
{
    if (m_file.IsOpen()) {
        Flush();
        // A file system may report a failed write only on closing.
        Fail(m_file.CloseChecked());
    }
    if (SUCCEEDED(m_hrFailure))
        return true;
    platform::ShowMessage(std::string(utility_text::kMsgWriteFailed)
                          + platform::Format(kWriteFailureDetail, m_strName.c_str(),
                                             FailureReason(m_hrFailure).c_str()));
    // Reset so the failure is told once: a second Finish finds the file closed and answers true.
    m_hrFailure = S_OK;
    return false;
}

void CRunOutput::Fail(HRESULT failure)
{
    // Only the first failure is kept; later ones would hide its reason.
    if (SUCCEEDED(m_hrFailure))
        m_hrFailure = failure;
}
