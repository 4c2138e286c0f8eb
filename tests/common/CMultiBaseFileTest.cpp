/*
 * Unit tests of the stream that joins numbered part files into one. They cover how a name gives
 * the next part's name, how Open gathers the chain from the named part up to the first gap, and
 * how Read and Seek treat the parts as one run of bytes. They also check how parts that fail,
 * vanish or shrink show up as a lasting read error. NextOf sets the path member directly, so name
 * rules are tested without any file. Sequence fills bytes that count up, so a byte from the wrong
 * place shows. ReadBytes keeps only the bytes actually delivered.
 */
#include "CMultiBaseFile.h"
#include "EnsembleBuilder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numeric>

using namespace ensemble_builder;

namespace {

std::string NextOf(const std::string& path)
{
    // No file is opened; only the stored path feeds the next-name rule.
    CMultiBaseFile file;
    file.m_strPath = path;
    return file.GetNextPartName();
}

Bytes Sequence(std::size_t size, std::uint8_t first = 0)
{
    Bytes bytes(size);
    // The bytes are uint8_t and wrap after 255, so a 3000-byte sequence repeats every 256 bytes.
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

Bytes ReadBytes(CMultiBaseFile& file, std::uint32_t count)
{
    Bytes bytes(count);
    std::uint32_t got = 0;
    // A read that reaches the end still returns S_OK with a smaller count, so the helper trims to
    // that count.
    EXPECT_EQ(file.Read(bytes.data(), count, &got), S_OK);
    bytes.resize(got);
    return bytes;
}

} // namespace

TEST(PartNames, TitleNumberingWinsOverExtensionNumbering)
{
    // A six-digit number after an underscore in the title is incremented even when the extension
    // is itself numeric, as in run_000001.003.
    EXPECT_EQ(NextOf("/d/survey_000041.bin"), "/d/survey_000042.bin");
    EXPECT_EQ(NextOf("/d/abc_000001.txt"), "/d/abc_000002.txt");
    EXPECT_EQ(NextOf("/d/run_000001.003"), "/d/run_000002.003");
}

TEST(PartNames, NumbersGoOnWithMoreDigitsAsTheirWritersPrintThem)
{
    // Once a number runs out of digits it widens, as its writers print it, rather than wrapping to
    // zeros.
    EXPECT_EQ(NextOf("/d/data_999999.bin"), "/d/data_1000000.bin");
    EXPECT_EQ(NextOf("/d/run_999999.003"), "/d/run_1000000.003");
    EXPECT_EQ(NextOf("/d/x.999"), "/d/x.1000");
    // The title p000 has no underscore, so the four-digit extension is what counts up.
    EXPECT_EQ(NextOf("/d/p000.1002"), "/d/p000.1003");
    // A wider number with a leading zero is written by no one.
    EXPECT_EQ(NextOf("/d/x.0999"), "");
    EXPECT_EQ(NextOf("/d/data_0999999.bin"), "");
    // A 19-digit extension also yields no next part.
    EXPECT_EQ(NextOf("/d/x.9999999999999999999"), "");
}

TEST(PartNames, ExtensionNumbering)
{
    EXPECT_EQ(NextOf("/d/LOG.007"), "/d/LOG.008");
    // Extension numbers keep their three-digit width: 099 becomes 100.
    EXPECT_EQ(NextOf("/d/LOG.099"), "/d/LOG.100");
    // A title of only 7 characters is not numbered.
    EXPECT_EQ(NextOf("/d/_000001.012"), "/d/_000001.013");
}

TEST(PartNames, OtherNamesHaveNoNextPart)
{
    // Title numbering needs an extension, and extension numbering needs all digits. A dash is no
    // underscore, and a dot in a folder name or a second dot does not make a numbered name.
    EXPECT_EQ(NextOf("/d/data_000001"), "");
    EXPECT_EQ(NextOf("/d/data_000001.dat1"), "");
    EXPECT_EQ(NextOf("/d/data_00001x.bin"), "");
    EXPECT_EQ(NextOf("/d/data-000001.bin"), "");
    EXPECT_EQ(NextOf("/d/LOG.0a7"), "");
    EXPECT_EQ(NextOf("/d.001/name"), "");
    EXPECT_EQ(NextOf("/d/x_000009.a.b"), "");
}

TEST(CMultiBaseFile, ChainStopsAtTheFirstGap)
{
    TempDir dir;
    // Parts 1 to 3 are written and a fourth is added. Removing part 3 leaves a gap, so part 4 is
    // never reached: two parts, 10 + 20 = 30 bytes.
    auto paths = WritePartChain(dir, "data", ".bin", PartNaming::Title, {Sequence(10), Sequence(20), Sequence(5)});
    WriteFileBytes(dir.File("data_000004.bin"), Sequence(7));
    std::remove(paths[2].c_str());
    CMultiBaseFile file;
    ASSERT_EQ(file.Open(paths[0]), S_OK);
    ASSERT_EQ(file.m_parts.size(), 2u);
    EXPECT_EQ(file.m_parts[1].m_strName, paths[1]);
    EXPECT_EQ(file.m_parts[1].m_nSize, 20u);
    EXPECT_EQ(file.GetTotalLength(), 30u);
    // Asking for 100 bytes yields the 30 the chain holds.
    EXPECT_EQ(ReadBytes(file, 100).size(), 30u);
}

TEST(CMultiBaseFile, ChainStartsAtTheNamedPart)
{
    TempDir dir;
    // Parts LOG.007 to LOG.009 are written, and the chain is opened at LOG.008. Only that part and
    // the ones after it belong, so 4 + 5 = 9 bytes.
    auto paths = WritePartChain(dir, "LOG", "", PartNaming::Extension, {Sequence(3), Sequence(4), Sequence(5)}, 7);
    CMultiBaseFile file;
    ASSERT_EQ(file.Open(paths[1]), S_OK);
    ASSERT_EQ(file.m_parts.size(), 2u);
    EXPECT_EQ(file.m_parts[0].m_strName, dir.File("LOG.008"));
    EXPECT_EQ(file.GetTotalLength(), 9u);
}

TEST(CMultiBaseFile, MissingFirstPartFailsAndClosedStreamRefusesReads)
{
    TempDir dir;
    CMultiBaseFile file;
    // The failed Open passes on an error code derived from the system error. The object then stays
    // closed: reads and seeks give E_FAIL and the length is 0.
    EXPECT_EQ(file.Open(dir.File("none_000001.bin")), static_cast<HRESULT>(0x80070002u));
    std::uint8_t byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), E_FAIL);
    EXPECT_EQ(file.Seek(0, 0), E_FAIL);
    EXPECT_EQ(file.GetTotalLength(), 0u);
}

TEST(CMultiBaseFile, ReadsCrossPartBoundaries)
{
    TempDir dir;
    Bytes stream = Sequence(3000, 1);
    // Three parts of 1000 bytes each, so the boundaries lie at 1000 and 2000.
    auto paths = WritePartChain(dir, "run", ".bin", PartNaming::Title, CutAt(stream, {1000, 2000}));
    CMultiBaseFile file;
    ASSERT_EQ(file.Open(paths[0]), S_OK);
    EXPECT_EQ(file.GetTotalLength(), 3000u);

    // From 970, a 100-byte read takes 30 bytes from the first part and 70 from the second.
    ASSERT_EQ(file.Seek(970, 0), S_OK);
    Bytes hundred = ReadBytes(file, 100);
    EXPECT_EQ(hundred, Bytes(stream.begin() + 970, stream.begin() + 1070));
    EXPECT_EQ(file.GetPosition(), 1070u);

    // Two one-byte reads land on either side of the boundary at 2000.
    ASSERT_EQ(file.Seek(1999, 0), S_OK);
    EXPECT_EQ(ReadBytes(file, 1), Bytes{stream[1999]});
    EXPECT_EQ(ReadBytes(file, 1), Bytes{stream[2000]});

    // Back into the first part, then across both boundaries in one read.
    ASSERT_EQ(file.Seek(10, 0), S_OK);
    EXPECT_EQ(file.GetPosition(), 10u);
    // Asking for 5000 bytes from 10 delivers the 2990 left, crossing both boundaries.
    EXPECT_EQ(ReadBytes(file, 5000), Bytes(stream.begin() + 10, stream.end()));
    EXPECT_EQ(file.GetPosition(), 3000u);
    EXPECT_TRUE(ReadBytes(file, 10).empty());
}

TEST(CMultiBaseFile, EmptyPartsDoNotEndTheStream)
{
    TempDir dir;
    Bytes stream = Sequence(50);
    // Cuts at 0, 20, 20, 20, 50, 50 give seven parts, of which only the second (20 bytes) and the
    // fifth (30 bytes) have content. Empty parts at the start, in the middle and at the end
    // neither end the chain nor drop bytes.
    auto paths = WritePartChain(dir, "LOG", "", PartNaming::Extension, CutAt(stream, {0, 20, 20, 20, 50, 50}));
    CMultiBaseFile file;
    ASSERT_EQ(file.Open(paths[0]), S_OK);
    EXPECT_EQ(file.m_parts.size(), 7u);
    EXPECT_EQ(ReadBytes(file, 60), stream);

    // A seek to the end of a part followed by empty parts still reads on.
    ASSERT_EQ(file.Seek(20, 0), S_OK);
    // Position 20 is the end of the second part, and two empty parts follow it before the data
    // resumes.
    EXPECT_EQ(ReadBytes(file, 30), Bytes(stream.begin() + 20, stream.end()));
}

TEST(CMultiBaseFile, PositionAfterReadingIntoTheSecondPart)
{
    TempDir dir;
    auto paths = WritePartChain(dir, "data", ".bin", PartNaming::Title, {Sequence(1000), Sequence(500), Sequence(70)});
    CMultiBaseFile file;
    ASSERT_EQ(file.Open(paths[0]), S_OK);
    ReadBytes(file, 1000);
    ReadBytes(file, 10);
    // The 1000 bytes of the first part plus 10 of the second give position 1010. The total is 1000
    // + 500 + 70 = 1570.
    EXPECT_EQ(file.GetPosition(), 1010u);
    EXPECT_EQ(file.GetTotalLength(), 1570u);
}

TEST(CMultiBaseFile, SeekOriginsAndLimits)
{
    TempDir dir;
    Bytes stream = Sequence(300);
    // The extension .001 is ignored for numbering because the title carries the number; each of
    // the three parts holds 100 bytes.
    auto paths = WritePartChain(dir, "s", ".001", PartNaming::Title, CutAt(stream, {100, 200}));
    CMultiBaseFile file;
    ASSERT_EQ(file.Open(paths[0]), S_OK);
    std::uint64_t position = 0;

    // Origin 0 counts from the start. Seeking to exactly the length is allowed, one past it is
    // not, and neither is a negative absolute position. Origins other than 0, 1 and 2 are refused.
    EXPECT_EQ(file.Seek(301, 0, &position), E_FAIL);
    EXPECT_EQ(file.Seek(-1, 0, &position), E_FAIL);
    EXPECT_EQ(file.Seek(300, 0, &position), S_OK);
    EXPECT_EQ(position, 300u);
    EXPECT_EQ(file.Seek(0, 3, &position), E_FAIL);

    ASSERT_EQ(file.Seek(150, 0), S_OK);
    // Origin 1 is relative to the current position: 150 - 60 = 90.
    EXPECT_EQ(file.Seek(-60, 1, &position), S_OK);
    EXPECT_EQ(position, 90u);
    EXPECT_EQ(ReadBytes(file, 1), Bytes{stream[90]});
    // Origin 2 counts from the end: 300 - 10 = 290. The 20-byte read then returns only the 10
    // bytes left.
    EXPECT_EQ(file.Seek(-10, 2, &position), S_OK);
    EXPECT_EQ(position, 290u);
    EXPECT_EQ(ReadBytes(file, 20), Bytes(stream.begin() + 290, stream.end()));
    EXPECT_EQ(file.Seek(1, 2), E_FAIL);
    EXPECT_EQ(file.Seek(-301, 2), E_FAIL);
    // Past the end from the end, before the start from the end, and a relative offset that would
    // overflow: all are refused.
    EXPECT_EQ(file.Seek(INT64_MAX, 1), E_FAIL);
}

TEST(CMultiBaseFile, ReadsBeyondTheBufferSizeStayInOrder)
{
    TempDir dir;
    Bytes stream(700 * 1024);
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<std::uint8_t>(i * 31 + i / 251);
    auto paths = WritePartChain(dir, "big", ".bin", PartNaming::Title,
                                CutAt(stream, {1, 300 * 1024, 300 * 1024, 650 * 1024}));
    CMultiBaseFile file;
    ASSERT_EQ(file.Open(paths[0]), S_OK);
    Bytes all = ReadBytes(file, 5);
    Bytes rest = ReadBytes(file, 600 * 1024);
    all.insert(all.end(), rest.begin(), rest.end());
    rest = ReadBytes(file, 300 * 1024);
    all.insert(all.end(), rest.begin(), rest.end());
    EXPECT_EQ(all, stream);

    // A seek back to the start area after reading to the end must still deliver the right bytes.
    ASSERT_EQ(file.Seek(123, 0), S_OK);
    EXPECT_EQ(ReadBytes(file, 3), Bytes(stream.begin() + 123, stream.begin() + 126));
    EXPECT_EQ(file.GetPosition(), 126u);
}

// Larger than several read-ahead blocks, cut where no block ends.
TEST(CMultiBaseFile, SmallReadsAndSeeksAcrossReadAheadBlocksKeepTheStream)
{
    TempDir dir;
    // The stream is 13 MiB, with parts of 5 MiB + 7, 4 MiB + 6 and 4 MiB - 13 bytes.
    Bytes stream(13 << 20);
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<std::uint8_t>(i * 31 + i / 251);
    auto paths = WritePartChain(dir, "ahead", ".bin", PartNaming::Title,
                                CutAt(stream, {(5 << 20) + 7, (9 << 20) + 13}));
    CMultiBaseFile file;
    ASSERT_EQ(file.Open(paths[0]), S_OK);
    constexpr std::uint32_t kPiece = 77777;
    // The loop reads whole 77777-byte pieces only; the trailing remainder smaller than a piece is
    // never read.
    for (std::size_t at = 0; at + kPiece <= stream.size(); at += kPiece) {
        ASSERT_EQ(ReadBytes(file, kPiece), Bytes(stream.begin() + at, stream.begin() + at + kPiece)) << at;
        // Back over bytes just read, inside the buffer or, after a hand-over, before it.
        ASSERT_EQ(file.Seek(-3, 1), S_OK);
        ASSERT_EQ(ReadBytes(file, 3), Bytes(stream.begin() + at + kPiece - 3, stream.begin() + at + kPiece)) << at;
        // After stepping back 3 and rereading 3 bytes, the position equals the end of the piece
        // again.
        ASSERT_EQ(file.GetPosition(), at + kPiece);
    }
    // Far back while a block is being read ahead, then a reopen while one is.
    ASSERT_EQ(file.Seek(100, 0), S_OK);
    EXPECT_EQ(ReadBytes(file, 10), Bytes(stream.begin() + 100, stream.begin() + 110));
    // Reopening starts a new chain at the second part, so its first bytes are those at offset 5
    // MiB + 7 of the stream.
    ASSERT_EQ(file.Open(paths[1]), S_OK);
    EXPECT_EQ(ReadBytes(file, 10), Bytes(stream.begin() + (5 << 20) + 7, stream.begin() + (5 << 20) + 17));
    // No failure was recorded during all the reads and seeks.
    EXPECT_EQ(file.GetReadError(), S_OK);
}

TEST(CMultiBaseFile, WritePositionOfACreatedFile)
{
    // A stream object also serves as an output file; its position is then
    // the write position.
    TempDir dir;
    WriteFileBytes(dir.File("old.000"), Sequence(40));
    CMultiBaseFile file;
    ASSERT_EQ(file.Open(dir.File("old.000")), S_OK);
    ReadBytes(file, 10);
    // Create resets the position to 0, even though 10 bytes had been read from the old file; Write
    // then advances it by 6.
    ASSERT_EQ(file.Create(dir.File("new.000"), true), S_OK);
    EXPECT_EQ(file.GetPosition(), 0u);
    ASSERT_EQ(file.Write("abcdef", 6), S_OK);
    EXPECT_EQ(file.GetPosition(), 6u);
}

TEST(CMultiBaseFile, ALaterPartThatIsNoReadableFileFailsTheOpenNamingIt)
{
    TempDir dir;
    // Four 10-byte parts, c.000 to c.003, numbered from 0 with no extension; the third is c.002.
    auto paths = WritePartChain(dir, "c", "", PartNaming::Extension, {Sequence(10), Sequence(10), Sequence(10), Sequence(10)},
                                0);
    const std::string third = paths[2];
    // Each maker puts something that is not a readable regular file at the third name and returns
    // 0 on success.
    const std::function<int()> makers[] = {
        [&] { return ::mkdir(third.c_str(), 0755); },
        [&] { return ::mkfifo(third.c_str(), 0600); },
        [&] { return ::symlink("/dev/null", third.c_str()); },
        [&] { return ::symlink(dir.File("nothing").c_str(), third.c_str()); },
    };
    for (const auto& make : makers) {
        std::remove(third.c_str());
        ASSERT_EQ(make(), 0);
        CMultiBaseFile file;
        // Open fails as a whole and stays closed, rather than ending the chain quietly before the
        // bad part; the part is named.
        EXPECT_TRUE(FAILED(file.Open(paths[0])));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetFailedLaterPart(), third);
    }
    // A part missing from the numbering ends the chain before it.
    std::remove(third.c_str());
    CMultiBaseFile file;
    ASSERT_EQ(file.Open(paths[0]), S_OK);
    // Only c.000 and c.001 remain in the chain: 20 bytes.
    EXPECT_EQ(file.GetTotalLength(), 20u);
    EXPECT_EQ(file.GetFailedLaterPart(), "");
}

TEST(CMultiBaseFile, PartsThatFailOrShrinkWhileTheStreamReadsThemFailTheRead)
{
    TempDir dir;
    // The first part is longer than the reader takes ahead, so the cut lies
    // in bytes it has not read yet: a cut inside a read in flight may hand
    // that read zeros, as the system zeroes the cut end of a large page.
    const std::vector<std::size_t> cuts = {16 << 20, 17 << 20};
    // Eighteen MiB cut at 16 MiB and 17 MiB, giving parts of 16, 1 and 1 MiB.
    const Bytes stream = Sequence(18 << 20);
    auto paths = WritePartChain(dir, "c", "", PartNaming::Extension, CutAt(stream, cuts), 0);
    // Each case gives the change, the index of the part the error should name (0 means no later
    // part is named), and whether the failure came from opening a part.
    const struct {
        const char* what;
        std::size_t failing;
        std::function<void()> change;
        bool failedOpening;
    } cases[] = {
        {"first part cut", 0, [&] { ::truncate(paths[0].c_str(), 8 << 20); }, false},
        {"second part cut", 1, [&] { ::truncate(paths[1].c_str(), 0); }, false},
        {"last part removed", 2, [&] { std::remove(paths[2].c_str()); }, true},
        // Reading this process's memory from address 0 fails as a bad sector does.
        {"read error", 1, [&] {
             std::remove(paths[1].c_str());
             ::symlink("/proc/self/mem", paths[1].c_str());
         }, false},
    };
    for (const auto& each : cases) {
        // The whole chain is rewritten first, undoing the previous case's cut, removal or link.
        WritePartChain(dir, "c", "", PartNaming::Extension, CutAt(stream, cuts), 0);
        CMultiBaseFile file;
        ASSERT_EQ(file.Open(paths[0]), S_OK) << each.what;
        // These ten bytes are read before the change, so the stream is already open and reading.
        EXPECT_EQ(ReadBytes(file, 10), Bytes(stream.begin(), stream.begin() + 10)) << each.what;
        each.change();
        // The bytes before the failure still arrive; the read after them fails.
        const Bytes rest = ReadBytes(file, static_cast<std::uint32_t>(stream.size()));
        EXPECT_TRUE(std::equal(rest.begin(), rest.end(), stream.begin() + 10)) << each.what;
        EXPECT_LT(rest.size(), stream.size() - 10) << each.what;
        const HRESULT failure = file.GetReadError();
        EXPECT_TRUE(FAILED(failure)) << each.what;
        std::uint8_t byte = 0;
        // After a failure, further reads return the same recorded error.
        EXPECT_EQ(file.Read(&byte, 1), failure) << each.what;
        EXPECT_EQ(file.GetFailedLaterPart(), each.failing == 0 ? "" : paths[each.failing]) << each.what;
        // Only the removed last part fails while being opened; the other cases fail while reading
        // data.
        EXPECT_EQ(file.ReadFailedOpeningPart(), each.failedOpening) << each.what;
    }
}
