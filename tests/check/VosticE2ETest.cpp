/*
 * End-to-end tests that run the built checker as a child process and compare its report, exit
 * status and error output with exact text. The inputs are ensemble streams built in memory and cut
 * into numbered part files. Each test object owns a fresh temporary folder holding the settings
 * home and the log path. Header, InfoHeader and kSettingsAndTypes rebuild the fixed blocks of the
 * report, so a test only spells out the lines that depend on its input.
 */
#include "CheckBuilders.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "UtilityPrograms.h"

#include <gtest/gtest.h>

using namespace check_builders;
using ensemble_builder::Concat;
using ensemble_builder::CutAt;
using ensemble_builder::PartNaming;
using ensemble_builder::WithBadChecksum;
using ensemble_builder::WritePartChain;

namespace {

// Runs the built checker on the offscreen display with settings in `configHome`.
ProgramResult RunVostic(const std::vector<std::string>& arguments, const std::string& configHome)
{
    // The offscreen platform lets the program's Qt parts start without a display.
    return RunProgram(kVostic, arguments, configHome, RunContext{"", {"QT_QPA_PLATFORM=offscreen"}});
}

std::string Header(const std::string& input)
{
    // The report is compared byte for byte, so the title, the 99-dash rule and the CRLF line ends
    // must match exactly.
    return "REPORT (" + input + ")\r\n" + std::string(99, '-') + "\r\n";
}

std::string InfoHeader(const std::string& input)
{
    // The information block opens with an empty line, and its rule is 91 dashes, not 99.
    return "\r\nDATA FILE INFORMATION: (" + input + ")\r\n" + std::string(91, '-') + "\r\n";
}

// These are the settings and data types the checker prints for the ensembles built here. They are
// the same in every test because they come from the ensemble contents, not the ensemble numbers.
const std::string kSettingsAndTypes = std::string(28, '-') + "\r\n" +
    "Firmware version  : 16.30\r\n"
    "Frequency         : 300 kHz\r\n"
    "# of cells    (WN): 30\r\n"
    "Cell size     (WS): 100 cm\r\n"
    "Water mode    (WM): 1\r\n"
    "Water pings   (WP): 45\r\n"
    "Blank         (WF): 176 cm\r\n" +
    std::string(28, '-') + "\r\n" +
    "\r\n"
    "DATA DECTECTED:\r\n"
    "ID#(hex)  Description:                             Size (bytes)\r\n"
    "0000      Fixed Leader                             59\r\n"
    "0080      Variable Leader                          65\r\n"
    "0100      Velocity                                 100\r\n";

// Members are built in declaration order, so m_dir exists before m_config and m_log ask it for
// their paths.
class VosticE2ETest : public ::testing::Test {
protected:
    TempDir m_dir;
    std::string m_config = m_dir.File("config");
    std::string m_log = m_dir.File("run.log");
};

TEST_F(VosticE2ETest, ChecksAPartChainUnattended)
{
    // Ensemble 3 has a bad checksum, 4 is repeated, and 6 and 7 are skipped. That gives three
    // reported errors, 3 missing ensembles (3, 6 and 7), and 6 valid ones (the seven written,
    // minus ensemble 3). Each ensemble is 238 bytes. So the cuts at 300, 700 and 1200 fall inside
    // ensembles 2, 3 and 5, and the repeated 700 yields an empty third part among five.
    const auto stream = Concat({Ensemble(1), Ensemble(2), WithBadChecksum(Ensemble(3)), Ensemble(4), Ensemble(4),
                                Ensemble(5), Ensemble(8)});
    // Cuts inside ensembles, and one empty part.
    const auto parts = WritePartChain(m_dir, "run", ".ens", PartNaming::Title, CutAt(stream, {300, 700, 700, 1200}));
    // The options mix slash and dash prefixes, and the run is still expected to succeed.
    const ProgramResult run = RunVostic({"/in:" + parts[0], "-out:" + m_log}, m_config);
    EXPECT_EQ(run.exitCode, 0);
    // The program's own messages start with its name and a colon; none may appear.
    EXPECT_EQ(run.errors.find("Vostic: "), std::string::npos);
    // Errors are listed between the report header and the information block, each padded to a
    // fixed column.
    EXPECT_EQ(ReadFileText(m_log),
              Header(parts[0]) + "Ensemble 3          Bad checksum or ensemble lost.\r\n"
                                 "Ensemble 4          Ensemble number the same as previous.\r\n"
                                 "Ensemble 8          Missed 2 ensembles (last valid ensembles was 5).\r\n" +
                  InfoHeader(parts[0]) +
                  "\r\n"
                  "Ensemble Size     : 238 bytes\r\n"
                  "First Ensemble    : 1\r\n"
                  "Last Ensemble     : 8\r\n"
                  "Valid Ensembles   : 6\r\n"
                  "Missing Ensembles : 3\r\n"
                  "Bad BIT Ensembles : 0\r\n" +
                  kSettingsAndTypes);
    // The input path is remembered in the settings file the program writes under the given home.
    EXPECT_NE(ReadFileText(m_config + "/QSV/Vostic.conf").find(parts[0]), std::string::npos);
}

TEST_F(VosticE2ETest, ChainsGoOnWhereTheirNumbersGrowADigit)
{
    // Five 238-byte ensembles are cut exactly on ensemble boundaries, giving four parts. Starting
    // at 998 or 999998, the chain must pass from three to four digits, or from six to seven.
    const auto stream = Concat({Ensemble(1), Ensemble(2), Ensemble(3), Ensemble(4), Ensemble(5)});
    // name.998 ... name.1001 as the slicer writes them; name_999998 ... name_1000001 as instruments do.
    for (const auto& [naming, first] : {std::pair{PartNaming::Extension, 998u}, std::pair{PartNaming::Title, 999998u}}) {
        const auto parts = WritePartChain(m_dir, "run", ".ens", naming, CutAt(stream, {238, 476, 714}), first);
        const std::string log = parts[0] + ".log";
        const ProgramResult run = RunVostic({"/in:" + parts[0], "/out:" + log}, m_config);
        EXPECT_EQ(run.exitCode, 0) << parts.back();
        const std::string report = ReadFileText(log);
        // Last ensemble 5 with all 5 valid shows that every part, including those with the longer
        // numbers, was read.
        EXPECT_NE(report.find("Last Ensemble     : 5\r\nValid Ensembles   : 5\r\n"), std::string::npos) << report;
    }
}

TEST_F(VosticE2ETest, RangeAndDateOptionsFromTheCommandLine)
{
    const auto stream = Concat({Ensemble(1), Ensemble(2), Ensemble(3), Ensemble(4), Ensemble(5)});
    const auto parts = WritePartChain(m_dir, "run", "", PartNaming::Extension, CutAt(stream, {500}));
    // Cutting at 500 falls inside ensemble 3 (bytes 476 to 714), so the range 2 to 3 spans the
    // part boundary.
    const ProgramResult run = RunVostic({"/in:" + parts[0], "/out:" + m_log, "/start:2", "/end:3"}, m_config);
    EXPECT_EQ(run.exitCode, 0);
    // With no errors, the information block follows the header directly and says so in one line.
    EXPECT_EQ(ReadFileText(m_log), Header(parts[0]) + InfoHeader(parts[0]) +
                                       "NO ERRORS FOUND\r\n"
                                       "\r\n"
                                       "Ensemble Size     : 238 bytes\r\n"
                                       "First Ensemble    : 2\r\n"
                                       "Last Ensemble     : 3\r\n"
                                       "Valid Ensembles   : 2\r\n"
                                       "Missing Ensembles : 0\r\n"
                                       "Bad BIT Ensembles : 0\r\n" +
                                       kSettingsAndTypes);
}

TEST_F(VosticE2ETest, NoValidEnsemblesEndsWithStatusOne)
{
    const std::string input = m_dir.File("empty.000");
    // A thousand zero bytes contain no ensemble at all.
    WriteFileBytes(input, std::vector<std::uint8_t>(1000, 0));
    const ProgramResult run = RunVostic({"/in:" + input, "/out:" + m_log}, m_config);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("Input file does not contain valid ensembles."), std::string::npos);
    // Even without valid ensembles, the report is written with both headers and a closing line.
    EXPECT_EQ(ReadFileText(m_log), Header(input) + InfoHeader(input) + "NO VALID ENSEMBLES TO CHECK\r\n");
}

TEST_F(VosticE2ETest, ExistingLogIsKeptWithoutAUser)
{
    const std::string input = m_dir.File("run.000");
    WriteFileBytes(input, Ensemble(1));
    WriteFileText(m_log, "keep");
    const ProgramResult run = RunVostic({"/in:" + input, "/out:" + m_log}, m_config);
    // With no one to confirm overwriting an existing log, the run fails and leaves the file
    // untouched.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("already exists."), std::string::npos);
    EXPECT_EQ(ReadFileText(m_log), "keep");
}

} // namespace
