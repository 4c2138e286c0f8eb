#include "CTextLineReader.h"

#include "CBaseFile.h"
#include "TextLineLimit.h"

#include <algorithm>

namespace {
// The most one read asks for: few calls for long files, little memory.
constexpr std::uint32_t kLargestRead = 64 * 1024;
// A stream's first read; the buffer doubles while reads fill it.
constexpr std::uint32_t kFirstStreamRead = 4 * 1024;
} // namespace

CTextLineReader::CTextLineReader(CBaseFile& file) : m_file(file), m_splitter(kMaxTextLineBytes) {}

bool CTextLineReader::ReadLine(std::string& line)
{
    line.clear();
    m_lineTooLong = false;
    m_lineEnded = true;
    for (;;) {
        const CTextLineSplitter::Result result = m_splitter.Next(line);
        if (result != CTextLineSplitter::Result::NeedMore) {
            m_lineTooLong = result == CTextLineSplitter::Result::TooLong;
            return !m_lineTooLong;
        }
        if (m_atEnd || FAILED(m_hrReadError))
            return false;
        ReadChunk();
        if (m_atEnd && m_splitter.TakeLast(line)) {
            m_lineEnded = false;
            return true;
        }
    }
}

std::uint32_t CTextLineReader::WantedSize() const
{
    if (m_file.IsStream()) {
        if (m_buffer.Size() == 0)
            return kFirstStreamRead;
        return m_bufferFilled ? std::min(2 * m_buffer.Size(), kLargestRead) : m_buffer.Size();
    }
    // The rest of the file: a short script gets a short buffer. At least one
    // byte, as a read of none would pass for the end of a file that grew.
    std::uint64_t position = 0;
    if (FAILED(m_file.Seek(0, 1, &position)))
        return kLargestRead;
    const std::uint64_t length = m_file.GetLength();
    const std::uint64_t rest = length > position ? length - position : 0;
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(rest, 1, kLargestRead));
}

void CTextLineReader::ReadChunk()
{
    // The splitter is done with the buffer's bytes, so it may be replaced.
    const std::uint32_t wanted = WantedSize();
    if (wanted > m_buffer.Size())
        m_buffer.Resize(wanted);
    std::uint32_t count = 0;
    m_hrReadError = m_file.Read(m_buffer.Data(), m_buffer.Size(), &count);
    m_bufferFilled = count == m_buffer.Size();
    // The bytes before a failure are used: their whole lines come first.
    m_splitter.Feed({reinterpret_cast<const char*>(m_buffer.Data()), count});
    m_atEnd = SUCCEEDED(m_hrReadError) && count == 0;
}
