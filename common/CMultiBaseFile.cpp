/*
 * Reads a file split into numbered parts as one byte stream, through a buffer and a background
 * read-ahead. Open lists the chain once, the first part and then each name NextPartName makes
 * until one is missing, and records every part's size. ReadIntoBuffer fills the buffer through
 * ReadParts, which moves to the next part when one ends, while a job reads ahead within the
 * current part into a spare buffer that TakeReadAhead swaps in. m_nBufferStart is the chain
 * position of the byte at m_nBufferFront; Seek moves m_nBufferIndex within the buffer or reopens
 * the part holding the target. A read failure is kept in m_hrReadError: bytes before it are
 * delivered, the next read fails.
 */
#include "CMultiBaseFile.h"

#include "FilePaths.h"
#include "Format.h"
#include "StreamWait.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace {

// Part numbers never reach this many digits; the limit keeps N + 1 in range.
constexpr std::size_t kMostNumberDigits = 18;

// The number in `digits` as the slicer and the instruments write part
// numbers: `width` digits at least, more only without a leading zero, so
// "name.1000" follows "name.999" and "name_1000000" follows "name_999999".
std::optional<std::uint64_t> PartNumber(std::string_view digits, std::size_t width)
{
    // Width 3: "041" gives 41 and "1000" gives 1000, but "41" and "0041" are no part number; 18
    // digits keep number * 10 + 9 and N + 1 within 64 bits.
    if (digits.size() < width || digits.size() > kMostNumberDigits)
        return std::nullopt;
    if (digits.size() > width && digits.front() == '0')
        return std::nullopt;
    std::uint64_t number = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    return number;
}

// Unreachable: the name is there but cannot be looked at; opening it tells why.
enum class PartKind { Missing, RegularFile, Other, Unreachable };

// What a numbered name holds; a link to nothing is no gap in the numbering.
PartKind KindOf(const std::string& name)
{
    struct stat st {};
    if (platform::StatName(name, &st) == 0)
        return S_ISREG(st.st_mode) ? PartKind::RegularFile : PartKind::Other;
    // A name the first look could not follow is looked at again with false as the third argument;
    // only ENOENT there makes it Missing, anything else Unreachable, so its Open reports the
    // error.
    return platform::StatName(name, &st, false) != 0 && errno == ENOENT ? PartKind::Missing
                                                                        : PartKind::Unreachable;
}

} // namespace

std::string CMultiBaseFile::NextPartName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    const std::string directory = path.substr(0, nameStart);
    // A dot in the folder is no extension: "v1.2/data" has none and gets no next name.
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    const std::string title = path.substr(nameStart, hasExtension ? dot - nameStart : std::string::npos);
    const std::string extension = hasExtension ? path.substr(dot) : std::string();
    // A four-character extension is first tried in the "_NNNNNN" form: "log_000041.dat" gives
    // "log_000042.dat".
    if (extension.size() == 4) {
        // "name_000041.ext": a title with at least one character before its last underscore.
        const std::size_t underscore = title.rfind('_');
        if (underscore != std::string::npos && underscore > 0) {
            if (const auto number = PartNumber(std::string_view(title).substr(underscore + 1), 6))
                return directory + title.substr(0, underscore)
                       + platform::Format("_%06llu", static_cast<unsigned long long>(*number + 1)) + extension;
        }
    }
    if (extension.empty())
        return {};
    // Else the extension is the number: "run.041" gives "run.042" and "run.999" gives "run.1000";
    // an empty result ends the chain.
    if (const auto number = PartNumber(std::string_view(extension).substr(1), 3))
        return directory + title + platform::Format(".%03llu", static_cast<unsigned long long>(*number + 1));
    return {};
}

std::string CMultiBaseFile::GetNextPartName() const
{
    return NextPartName(m_strPath);
}

void CMultiBaseFile::Close()
{
    // The read-ahead job reads through the handle, so it stops before the handle closes; m_parts
    // and m_nCurrentPart are left for Open to reset.
    m_readAhead.Stop();
    CBaseFile::Close();
    DropBuffer();
    m_nPartRead = 0;
    m_hrReadError = S_OK;
    m_strFailedLaterPart.clear();
    m_bFailedOpeningPart = false;
    m_bReadingChain = false;
    m_bLengthKnown = false;
}

void CMultiBaseFile::DropBuffer()
{
    m_nBufferStart = 0;
    m_nBufferFront = 0;
    m_nBufferLength = 0;
    m_nBufferIndex = 0;
}

HRESULT CMultiBaseFile::Open(std::string name)
{
    Close();
    m_nCurrentPart = 0;
    HRESULT result = CBaseFile::Open(name);
    if (FAILED(result))
        return result;
    m_parts.clear();
    // The first part's size is measured here, as is each later part's, so the chain's total stays
    // what Open saw.
    m_parts.push_back({m_strPath, GetLength()});
    result = ListLaterParts();
    if (FAILED(result)) {
        // Closed, but still telling which part failed.
        CloseHandle();
        return result;
    }
    m_bReadingChain = true;
    // A stream first part has no known length: KnownRest stays 0 and the buffer grows by doubling.
    m_bLengthKnown = !IsStream();
    return S_OK;
}

HRESULT CMultiBaseFile::ListLaterParts()
{
    // Stops at the first missing name or when no next name can be made; a part that is not a
    // regular file or does not open ends the listing with its name in m_strFailedLaterPart.
    for (std::string next = GetNextPartName(); !next.empty(); next = NextPartName(next)) {
        const PartKind kind = KindOf(next);
        if (kind == PartKind::Missing)
            return S_OK;
        CBaseFile part;
        HRESULT result = kind == PartKind::Other ? kNotARegularPart : part.Open(next);
        if (SUCCEEDED(result) && part.IsStream())
            result = kNotARegularPart;
        if (FAILED(result)) {
            m_strFailedLaterPart = next;
            return result;
        }
        m_parts.push_back({part.m_strPath, part.GetLength()});
    }
    return S_OK;
}

HRESULT CMultiBaseFile::OpenPart(std::size_t part)
{
    // CloseHandle rather than the virtual Close, which would drop the buffer and the chain's
    // state.
    CloseHandle();
    m_nCurrentPart = static_cast<int>(part);
    m_nPartRead = 0;
    HRESULT result = OpenHandle(m_parts[part].m_strName, Disposition::OpenExisting);
    // Only the first part may be a stream; a later one that has become one since the listing is
    // refused.
    if (SUCCEEDED(result) && part > 0 && IsStream()) {
        CloseHandle();
        result = kNotARegularPart;
    }
    return result;
}

HRESULT CMultiBaseFile::OpenFollowingPart(bool* opened)
{
    *opened = false;
    const auto current = static_cast<std::size_t>(std::max(m_nCurrentPart, 0));
    // A part that ends before its measured size was cut while the run read it.
    if (!IsStream() && m_nPartRead < m_parts[current].m_nSize)
        return PartFailed(current, kPartBecameShorter);
    const std::size_t next = current + 1;
    // Past the last listed part: S_OK with *opened false, which ReadParts takes as the chain's
    // end.
    if (next >= m_parts.size())
        return S_OK;
    HRESULT result = OpenPart(next);
    if (FAILED(result)) {
        m_bFailedOpeningPart = true;
        return PartFailed(next, result);
    }
    *opened = true;
    return S_OK;
}

HRESULT CMultiBaseFile::ReadParts(std::uint8_t* destination, std::uint32_t count, std::uint32_t least,
                                  std::uint32_t* read)
{
    std::uint32_t total = 0;
    HRESULT result = m_hrReadError;
    while (SUCCEEDED(result) && total < count) {
        std::uint32_t got = 0;
        // At least one byte from this call, and no fewer than what `least` still asks: least 100
        // and total 30 give 70, least 0 and total 30 give 1.
        result = CBaseFile::ReadSome(destination + total, count - total, std::max(least, total + 1) - total, &got);
        // OpenFollowingPart compares this count with the listed size to notice a part cut short.
        m_nPartRead += got;
        total += got;
        // A result that StreamWait::EndedByCancel accepts ends the read as a success with the
        // bytes so far, and is not kept in m_hrReadError.
        if (StreamWait::EndedByCancel(result)) {
            result = S_OK;
            break;
        }
        if (FAILED(result)) {
            // Kept in m_hrReadError, which is where result starts, so every later call returns it
            // without reading.
            PartFailed(static_cast<std::size_t>(std::max(m_nCurrentPart, 0)), result);
            break;
        }
        // A stream's short read may also be bytes that came before a pause.
        if (total == count || (IsStream() && got != 0 && total >= least))
            break;
        // Short means the end of this part; empty parts are passed over too.
        bool opened = false;
        result = OpenFollowingPart(&opened);
        if (!opened)
            break;
    }
    // The bytes read before a failure are delivered; the next read fails.
    if (FAILED(result) && total == 0)
        return result;
    *read = total;
    return S_OK;
}

HRESULT CMultiBaseFile::PartFailed(std::size_t part, HRESULT result)
{
    if (part > 0)
        m_strFailedLaterPart = m_parts[part].m_strName;
    m_hrReadError = result;
    return result;
}

void CMultiBaseFile::Compact(std::uint32_t keep)
{
    // Keeps the `keep` bytes before the index and all bytes after it: index 1000, keep 100 and
    // length 1500 move 600 bytes from 900 and leave index 100, length 600.
    const std::uint32_t from = m_nBufferIndex - keep;
    std::memmove(m_buffer.Data(), m_buffer.Data() + from, m_nBufferLength - from);
    MovedToFront(from, keep);
}

void CMultiBaseFile::MovedToFront(std::uint32_t from, std::uint32_t keep)
{
    // m_nBufferStart stays the chain position of the front byte: with front 0 and start 5000,
    // moving from 900 makes it 5900.
    m_nBufferStart += from - m_nBufferFront;
    m_nBufferFront = 0;
    m_nBufferLength -= from;
    m_nBufferIndex = keep;
}

bool CMultiBaseFile::Prefetch(std::uint32_t count, std::uint32_t keep)
{
    count = std::min(count, kLargestPrefetch - keep);
    if (Buffered() >= count)
        return true;
    // After a failure only the bytes already buffered are left.
    if (FAILED(m_hrReadError))
        return false;
    // True also when the chain ends with fewer than `count` bytes; false only when ReadParts
    // failed with nothing read.
    return FillFromIndex(count, keep);
}

bool CMultiBaseFile::FillFromIndex(std::uint32_t count, std::uint32_t keep)
{
    // The pending job's bytes follow the buffered ones, and it reads through the same handle, so
    // it is taken before any read here.
    if (m_readAhead.Pending())
        TakeReadAhead(keep);
    if (Buffered() < count && !ReadIntoBuffer(count, keep))
        return false;
    StartReadAhead();
    return true;
}

bool CMultiBaseFile::ReadIntoBuffer(std::uint32_t count, std::uint32_t keep)
{
    GrowBuffer(count, keep);
    const std::uint32_t capacity = m_buffer.Size();
    const std::uint64_t rest = KnownRest();
    // When the whole rest of a known-length chain fits after `keep`, it is asked for at once.
    if (keep + rest <= capacity)
        count = std::max(count, static_cast<std::uint32_t>(rest));
    // Reads go to the buffer's front whenever little is left to move, so the
    // bytes land in memory the processor's cache still holds.
    const std::uint32_t request = std::max(count - Buffered(), kReadChunk);
    // Compacts when little would move, or when a request of at least kReadChunk would not fit
    // after the buffered bytes.
    if (keep + Buffered() <= kCheapMove || m_nBufferLength + request > capacity)
        Compact(keep);
    std::uint8_t* buffer = m_buffer.Data();
    while (Buffered() < count) {
        const std::uint32_t wanted = std::min(std::max(count - Buffered(), kReadChunk), capacity - m_nBufferLength);
        std::uint32_t got = 0;
        // ReadParts may return once the shortfall has come, which lets a pausing stream's bytes go
        // to work.
        if (FAILED(ReadParts(buffer + m_nBufferLength, wanted, std::min(count - Buffered(), wanted), &got)))
            return false;
        m_nBufferLength += got;
        if (got < wanted)
            break;
    }
    return true;
}

std::uint64_t CMultiBaseFile::KnownRest() const
{
    if (!m_bLengthKnown)
        return 0;
    const std::uint64_t total = SizeOfPartsBefore(m_parts.size());
    const std::uint64_t position = StreamPosition();
    return total > position ? total - position : 0;
}

std::uint32_t CMultiBaseFile::WantedCapacity(std::uint32_t count, std::uint32_t keep) const
{
    const std::uint32_t size = m_buffer.Size();
    std::uint64_t wanted = size;
    // Known length: room for the whole rest at once; unknown: kFirstStreamBuffer, then double each
    // time a read filled the buffer to its end.
    if (m_bLengthKnown)
        wanted = keep + std::max<std::uint64_t>(count, KnownRest());
    else if (size == 0)
        wanted = kFirstStreamBuffer;
    else if (m_nBufferLength == size)
        wanted = 2 * std::uint64_t{size};
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(wanted, keep + count, kBufferSize));
}

void CMultiBaseFile::GrowBuffer(std::uint32_t count, std::uint32_t keep)
{
    const std::uint32_t wanted = WantedCapacity(count, keep);
    if (wanted <= m_buffer.Size())
        return;
    const std::uint32_t from = m_nBufferIndex - keep;
    const std::uint32_t held = m_nBufferLength - from;
    try {
        m_buffer.Resize(wanted, from, held);
    } catch (const std::bad_alloc&) {
        // Less room only means smaller reads, down to what this one needs.
        if (m_buffer.Size() >= keep + count)
            return;
        m_buffer.Resize(keep + count, from, held);
    }
    // Positions are updated as after Compact, the held bytes counted from the front; if the
    // smaller Resize also throws, bad_alloc leaves this function.
    MovedToFront(from, keep);
}

void CMultiBaseFile::StartReadAhead()
{
    const auto part = static_cast<std::size_t>(std::max(m_nCurrentPart, 0));
    if (m_bNoReadAhead || !m_bReadingChain || !IsOpen() || IsStream() || FAILED(m_hrReadError)
        || m_nPartRead >= m_parts[part].m_nSize)
        return;
    // No more than kAheadChunk and never past the current part's listed end, so the job reads
    // within one part.
    const auto ahead = static_cast<std::uint32_t>(std::min<std::uint64_t>(kAheadChunk, m_parts[part].m_nSize - m_nPartRead));
    try {
        // The front kLargestPrefetch bytes take the held bytes in TakeReadAhead; the job writes
        // after them.
        if (m_spare.Size() < kLargestPrefetch + ahead)
            m_spare.Resize(kLargestPrefetch + ahead);
    } catch (const std::bad_alloc&) {
        // Read-ahead stays off from then on; Close does not reset m_bNoReadAhead.
        m_bNoReadAhead = true;
        return;
    }
    // The job touches only the handle, the spare buffer's tail and its result.
    const bool started = m_readAhead.Start([this, destination = m_spare.Data() + kLargestPrefetch, ahead] {
        m_nAheadRead = 0;
        // CBaseFile::Read, not this class's Read, so the job reads the handle directly;
        // m_nPartRead is updated only by TakeReadAhead.
        m_hrAhead = CBaseFile::Read(destination, ahead, &m_nAheadRead);
    });
    if (!started) {
        m_bNoReadAhead = true;
        m_spare.Release();
    }
}

void CMultiBaseFile::TakeReadAhead(std::uint32_t keep)
{
    // Its bytes are kept even when it failed, the failure waiting in m_hrReadError.
    m_readAhead.Wait();
    if (FAILED(m_hrAhead))
        PartFailed(static_cast<std::size_t>(std::max(m_nCurrentPart, 0)), m_hrAhead);
    m_nPartRead += m_nAheadRead;
    // Held bytes are fewer than kLargestPrefetch, as Prefetch asks for more.
    const std::uint32_t from = m_nBufferIndex - keep;
    const std::uint32_t held = m_nBufferLength - from;
    // Held bytes are copied to end at kLargestPrefetch, where the job's bytes begin: 300 held
    // bytes start at kLargestPrefetch - 300.
    const std::uint32_t front = kLargestPrefetch - held;
    std::memcpy(m_spare.Data() + front, m_buffer.Data() + from, held);
    m_buffer.Swap(m_spare);
    m_nBufferStart += from - m_nBufferFront;
    m_nBufferFront = front;
    m_nBufferIndex = front + keep;
    m_nBufferLength = kLargestPrefetch + m_nAheadRead;
}

HRESULT CMultiBaseFile::Read(void* buffer, std::uint32_t count, std::uint32_t* read)
{
    if (!IsChainOpen())
        return E_FAIL;
    auto* destination = static_cast<std::uint8_t*>(buffer);
    std::uint32_t total = 0;
    bool failed = false;
    while (total < count && !failed) {
        if (Buffered() == 0) {
            // Only with nothing buffered and no job pending, since the job reads through the same
            // handle.
            if (count - total >= kReadChunk && !m_readAhead.Pending()) {
                // Large reads bypass the buffer instead of copying twice.
                m_nBufferStart += m_nBufferLength - m_nBufferFront;
                m_nBufferFront = 0;
                m_nBufferLength = 0;
                m_nBufferIndex = 0;
                std::uint32_t got = 0;
                failed = FAILED(ReadParts(destination + total, count - total, count - total, &got));
                m_nBufferStart += got;
                total += got;
                break;
            }
            failed = !Prefetch(count - total, 0);
            if (Buffered() == 0)
                break;
        }
        const std::uint32_t chunk = std::min(count - total, Buffered());
        std::memcpy(destination + total, BufferedBytes(), chunk);
        Advance(chunk);
        total += chunk;
    }
    // Bytes that arrived before a failed read are delivered; the next read fails.
    if (failed && total == 0)
        return m_hrReadError;
    if (read)
        *read = total;
    return S_OK;
}

HRESULT CMultiBaseFile::Seek(std::int64_t offset, int origin, std::uint64_t* newPosition)
{
    if (!IsOpen() || origin < 0 || origin > 2)
        return E_FAIL;
    const std::uint64_t total = GetTotalLength();
    const std::int64_t base = origin == 0   ? 0
                              : origin == 1 ? static_cast<std::int64_t>(GetPosition())
                                            : static_cast<std::int64_t>(total);
    if (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset)
        return E_FAIL;
    const std::int64_t signedTarget = base + offset;
    // Targets are limited to the listed total, the end itself included.
    if (signedTarget < 0 || static_cast<std::uint64_t>(signedTarget) > total)
        return E_FAIL;
    const auto target = static_cast<std::uint64_t>(signedTarget);

    // The buffer's end counts as inside: start 4096, front 0 and length 1000 keep targets 4096 to
    // 5096 here.
    const bool inBuffer = m_bReadingChain && m_nBufferLength > 0 && target >= m_nBufferStart
                          && target - m_nBufferStart <= m_nBufferLength - m_nBufferFront;
    if (inBuffer) {
        m_nBufferIndex = m_nBufferFront + static_cast<std::uint32_t>(target - m_nBufferStart);
    } else {
        HRESULT result = SeekOutsideBuffer(target);
        if (FAILED(result))
            return result;
    }
    if (newPosition)
        *newPosition = target;
    return S_OK;
}

HRESULT CMultiBaseFile::SeekOutsideBuffer(std::uint64_t target)
{
    // A pipe cannot go back to bytes that left the buffer.
    if (IsStream())
        return E_FAIL;
    // The first part whose end reaches the target; a target at a part's end
    // selects that part, and the next read moves on.
    std::size_t part = 0;
    std::uint64_t before = 0;
    // Sizes 100, 50 and 80: target 150 gives part 1 at offset 50, target 151 part 2 at offset 1,
    // target 100 part 0 at offset 100.
    while (part + 1 < m_parts.size() && before + m_parts[part].m_nSize < target) {
        before += m_parts[part].m_nSize;
        ++part;
    }
    // The job reads through the handle OpenPart closes, so it stops first.
    m_readAhead.Stop();
    DropBuffer();
    m_nBufferStart = target;
    if (FAILED(OpenPart(part)))
        return E_FAIL;
    m_bReadingChain = true;
    m_nPartRead = target - before;
    return CBaseFile::Seek(static_cast<std::int64_t>(m_nPartRead), 0);
}

std::uint64_t CMultiBaseFile::SizeOfPartsBefore(std::size_t part) const
{
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < part && i < m_parts.size(); ++i)
        size += m_parts[i].m_nSize;
    return size;
}

std::uint64_t CMultiBaseFile::GetPosition()
{
    if (m_bReadingChain)
        return StreamPosition();
    // A file created or opened through the base class: its own position.
    std::uint64_t inner = 0;
    if (FAILED(CBaseFile::Seek(0, 1, &inner)))
        inner = 0;
    return SizeOfPartsBefore(static_cast<std::size_t>(std::max(m_nCurrentPart, 0))) + inner;
}

std::uint64_t CMultiBaseFile::GetTotalLength() const
{
    if (!IsOpen())
        return 0;
    // The sizes listed at Open; bytes added to a part since are not counted.
    return SizeOfPartsBefore(m_parts.size());
}
