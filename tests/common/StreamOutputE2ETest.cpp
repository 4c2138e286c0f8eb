// The built data utilities writing to devices, FIFOs and pipes as the shell
// does, failing a write (never dying) when the reader goes away, a file-size
// limit is reached or the close reports the failure, and never writing an
// output that another run writes.
#include "EnsembleBuilder.h"
#include "FailingMount.h"
#include "ProgramRun.h"
#include "RunningProgram.h"
#include "StreamEnds.h"
#include "TempDir.h"
#include "UtilityPrograms.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ensemble_builder;

namespace {

// Each test gets two fresh directories: m_dir for the inputs, outputs and the files SetUp writes,
// and m_home, passed to every run as its home.
class StreamOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The number decoder is written before each test, so dralin's text is one line per
        // ensemble number, as NumberLines builds it.
        WriteFileText(Decoder(), kNumberDecoder);
        WriteFileText(Ascii(), "7\r\n8\r\n9\r\n");
    }

    std::string Decoder() const { return m_dir.File("number.dec"); }
    std::string Ascii() const { return m_dir.File("values.txt"); }

    // The program's arguments with `input` and `output`; pelmar takes the output as its prefix.
    std::vector<std::string> Arguments(const std::string& program, const std::string& input,
                                       const std::string& output) const
    {
        // Only dralin and quenta get the decoder, and only quenta gets the ASCII file; vostic and
        // pelmar get input and output alone.
        if (program == kDralin)
            return {"-in:" + input, "-dec:" + Decoder(), "-out:" + output};
        if (program == kQuenta)
            return {"-in:" + input, "-dec:" + Decoder(), "-ascii:" + Ascii(), "-out:" + output};
        return {"-in:" + input, "-out:" + output};
    }

    // Runs the program to its end with m_home as its home and returns its exit code and error
    // text.
    ProgramResult Run(const std::string& program, const std::vector<std::string>& arguments)
    {
        return RunProgram(program, arguments, m_home.Path());
    }

    TempDir m_dir;
    TempDir m_home;
};

// The caption starts each program's message lines. Tests also take entries by place, kPrograms[0]
// as dralin and kPrograms[3] as pelmar, so the order must stay.
const struct Program {
    std::string program;
    std::string caption;
} kPrograms[] = {{kDralin, "Dralin"}, {kQuenta, "Quenta"}, {kVostic, "Vostic"}, {kPelmar, "Pelmar"}};

// The failed write's line, naming the file written: the output, or for
// pelmar the first slice under it as a prefix.
std::string WriteFailure(const Program& run, const std::string& output, const std::string& reason)
{
    // Example: for pelmar, output /d/out is reported as /d/out000.000.
    const std::string written = run.program == kPelmar ? output + "000.000" : output;
    return run.caption + ": Problems with writing to output file. " + written + ": " + reason + ".\n";
}

TEST_F(StreamOutput, DevicesAndFifosAreWrittenWithoutTheReplaceQuestion)
{
    const Bytes recording = TypicalEnsembles(1, 3, 20);
    const std::string input = m_dir.File("in.ens");
    WriteFileBytes(input, recording);
    for (const auto& run : kPrograms) {
        if (run.program == kPelmar)
            continue; // its slices are numbered names built from a prefix
        // /dev/null already exists, yet each run must end with 0 and print no message line: a
        // device never raises the existing-file question.
        const ProgramResult result = Run(run.program, Arguments(run.program, input, "/dev/null"));
        EXPECT_EQ(result.exitCode, 0) << run.caption << result.errors;
        EXPECT_EQ(MessageLines(result.errors, run.caption), "") << run.caption;
    }

    ProgramStreams piped;
    piped.pipedOutput = true;
    // pipedOutput makes the run's standard output a pipe the test reads, so writing to /dev/stdout
    // must go into that pipe.
    RunningProgram dralin(kDralin, Arguments(kDralin, input, "/dev/stdout"), m_home.Path(), piped);
    EXPECT_EQ(dralin.ReadOutput(), NumberLines(3));
    EXPECT_EQ(dralin.Finish().exitCode, 0);

    // An existing FIFO, whose reader comes while the program waits for one.
    const std::string fifo = m_dir.File("report.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    RunningProgram vostic(kVostic, Arguments(kVostic, input, fifo), m_home.Path(), {});
    ASSERT_TRUE(vostic.WaitUntilWaitingWith(input));
    // O_NONBLOCK lets the test's open return at once; ReadUntilClosed then gathers the report
    // until vostic closes its end, for up to 60 seconds.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::string report;
    EXPECT_TRUE(ReadUntilClosed(reader, report, std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    ::close(reader);
    const ProgramResult result = vostic.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(report.find("Valid Ensembles   : 3"), std::string::npos) << report;
}

TEST_F(StreamOutput, AReaderThatGoesAwayFailsTheWrite)
{
    // Far more text than a pipe holds, so the program is still writing.
    const std::string input = m_dir.File("in.ens");
    WriteFileBytes(input, TypicalEnsembles(1, 30000, 20));
    ProgramStreams piped;
    piped.pipedOutput = true;
    RunningProgram dralin(kDralin, Arguments(kDralin, input, "/dev/stdout"), m_home.Path(), piped);
    // Waiting up to 60 seconds for readable output makes sure dralin is already writing when the
    // read end is closed.
    pollfd first{dralin.Output(), POLLIN, 0};
    ASSERT_EQ(::poll(&first, 1, 60000), 1);
    // With no reader left, the next write fails; the run must report Broken pipe and exit 1, and
    // signal 0 shows that no signal ended it.
    dralin.CloseOutput();
    const ProgramResult run = dralin.Finish();
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(MessageLines(run.errors, "Dralin"), WriteFailure(kPrograms[0], "/dev/stdout", "Broken pipe"));
}

TEST_F(StreamOutput, AFileSizeLimitFailsTheWriteInsteadOfKillingTheProgram)
{
    const std::string input = m_dir.File("in.ens");
    // 3000 ensembles and 3000 ASCII lines give each program, quenta included, more to write than
    // the limit allows before its input runs out.
    WriteFileBytes(input, TypicalEnsembles(1, 3000, 20));
    std::string values;
    for (int line = 0; line < 3000; ++line)
        values += "7\r\n";
    WriteFileText(Ascii(), values);
    ProgramStreams limited;
    // A write past 4096 bytes must come back as File too large, with exit 1 and signal 0.
    limited.fileSizeLimit = 4096;
    for (const auto& run : kPrograms) {
        const std::string output = m_dir.File("out-" + run.caption);
        RunningProgram program(run.program, Arguments(run.program, input, output), m_home.Path(), limited);
        const ProgramResult result = program.Finish();
        EXPECT_EQ(result.signal, 0) << run.caption;
        EXPECT_EQ(result.exitCode, 1) << run.caption;
        EXPECT_EQ(MessageLines(result.errors, run.caption), WriteFailure(run, output, "File too large"));
    }
}

TEST_F(StreamOutput, AnOutputThatIsTheInputStaysRefusedUnderAnyName)
{
    const std::string input = m_dir.File("in.ens");
    const Bytes recording = TypicalEnsembles(1, 3, 20);
    WriteFileBytes(input, recording);
    ProgramStreams intoInput;
    // Standard output is opened on the input file itself, so /dev/stdout reaches the input by
    // another path, and each program must still refuse it.
    intoInput.outputFile = input;
    for (const auto& run : kPrograms) {
        if (run.program == kPelmar)
            continue;
        RunningProgram program(run.program, Arguments(run.program, input, "/dev/stdout"), m_home.Path(), intoInput);
        const ProgramResult result = program.Finish();
        EXPECT_EQ(result.exitCode, 1) << run.caption;
        EXPECT_EQ(MessageLines(result.errors, run.caption),
                  run.caption + ": Input and output file must have different name.\n");
    }
    // After the three refusals the recording is byte for byte unchanged: nothing truncated it.
    EXPECT_EQ(ReadFileBytes(input), recording);
}

TEST_F(StreamOutput, DescriptorNamesWriteWhereTheShellOpenedTheOutput)
{
    const std::string input = m_dir.File("in.ens");
    WriteFileBytes(input, TypicalEnsembles(1, 3, 20));
    const std::string kept = m_dir.File("keep.txt");
    WriteFileText(kept, "earlier\n");
    ProgramStreams appending;
    appending.outputFile = kept;
    for (const std::string name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"})
        EXPECT_EQ(RunningProgram(kDralin, Arguments(kDralin, input, name), m_home.Path(), appending).Finish().exitCode,
                  0);
    EXPECT_EQ(ReadFileText(kept), "earlier\n" + NumberLines(3) + NumberLines(3) + NumberLines(3));

    // Descriptor 999999 is not open in the program, so the name leads nowhere and creation fails.
    const ProgramResult notOpen = Run(kDralin, Arguments(kDralin, input, "/dev/fd/999999"));
    EXPECT_EQ(notOpen.exitCode, 1);
    EXPECT_EQ(MessageLines(notOpen.errors, "Dralin"), "Dralin: Cannot create file /dev/fd/999999.\n");
}

TEST_F(StreamOutput, AFailedCloseIsAFailedWrite)
{
    // closes = true makes closes on this mount fail, giving the Input/output error named below.
    FailingMount mount({.closes = true});
    ASSERT_MOUNTED(mount);
    const std::string input = m_dir.File("in.ens");
    WriteFileBytes(input, TypicalEnsembles(1, 3, 20));
    // Numbering that starts again: the slicer closes its first slice mid-run.
    const std::string restarting = m_dir.File("restart.ens");
    WriteFileBytes(restarting, Concat({TypicalEnsembles(1, 2, 20), TypicalEnsembles(1, 2, 20)}));
    for (const auto& run : kPrograms) {
        // A failure reported only by the close must give the same write-failure line and exit 1.
        const ProgramResult result = Run(run.program, Arguments(run.program, input, mount.File(run.caption)));
        EXPECT_EQ(result.exitCode, 1) << run.caption;
        EXPECT_EQ(MessageLines(result.errors, run.caption),
                  WriteFailure(run, mount.File(run.caption), "Input/output error"));
    }
    // When the numbering restarts, pelmar closes its first slice; that close fails, and the run
    // stops there.
    const ProgramResult restarted = Run(kPelmar, Arguments(kPelmar, restarting, mount.File("restart")));
    EXPECT_EQ(restarted.exitCode, 1);
    EXPECT_EQ(MessageLines(restarted.errors, "Pelmar"), WriteFailure(kPrograms[3], mount.File("restart"), "Input/output error"));
    // BackingFile reads beneath the failing mount: the first slice holds the first two ensembles,
    // and no second slice was begun.
    EXPECT_EQ(ReadFileBytes(mount.BackingFile("restart000.000")), TypicalEnsembles(1, 2, 20));
    EXPECT_NE(::access(mount.BackingFile("restart001.000").c_str(), F_OK), 0);
}

TEST_F(StreamOutput, TwoRunsStartedTogetherOnOneOutputLeaveOneWholeResultAndOneRefusal)
{
    // A recording long enough for the runs to overlap, and a short one.
    const std::string longer = m_dir.File("long.ens");
    const std::string shorter = m_dir.File("short.ens");
    WriteFileBytes(longer, TypicalEnsembles(1, 3000));
    WriteFileBytes(shorter, TypicalEnsembles(1, 5));
    // One ASCII line per ensemble, so quenta's long run doesn't run out of values.
    WriteFileText(Ascii(), NumberLines(3000));
    for (const auto& run : kPrograms) {
        // Pelmar's whole result on these recordings is its first slice.
        const auto written = [&](const std::string& output) {
            return run.program == kPelmar ? output + "000.000" : output;
        };
        // Each recording run alone gives the reference that the shared output is compared with.
        const std::string alone[] = {m_dir.File(run.caption + "long"), m_dir.File(run.caption + "short")};
        ASSERT_EQ(Run(run.program, Arguments(run.program, longer, alone[0])).exitCode, 0) << run.caption;
        ASSERT_EQ(Run(run.program, Arguments(run.program, shorter, alone[1])).exitCode, 0) << run.caption;
        for (int pair = 0; pair < 30; ++pair) {
            const std::string output = m_dir.File(run.caption + std::to_string(pair));
            // Both runs start before either is finished, racing to create the same output; thirty
            // pairs give the race many chances.
            RunningProgram first(run.program, Arguments(run.program, longer, output), m_home.Path(), {});
            RunningProgram second(run.program, Arguments(run.program, shorter, output), m_home.Path(), {});
            const ProgramResult results[] = {first.Finish(), second.Finish()};
            // Exactly one run may succeed: both ending 0 would mean two writers on one file, and
            // both ending 1 would mean neither kept it.
            const bool oneEndedWell = (results[0].exitCode == 0 && results[1].exitCode == 1)
                                      || (results[0].exitCode == 1 && results[1].exitCode == 0);
            ASSERT_TRUE(oneEndedWell) << run.caption << " pair " << pair << ": " << results[0].exitCode << " "
                                      << results[1].exitCode << "\n" << results[0].errors << results[1].errors;
            const int winner = results[0].exitCode == 0 ? 0 : 1;
            // The output equals the winner's reference byte for byte, so nothing of the loser's is
            // mixed in.
            EXPECT_EQ(ReadFileBytes(written(output)), ReadFileBytes(written(alone[winner])))
                << run.caption << " pair " << pair;
            // The refused run's error text must name the output it lost.
            EXPECT_NE(results[1 - winner].errors.find(written(output)), std::string::npos)
                << results[1 - winner].errors;
        }
    }
}

TEST_F(StreamOutput, AHeldOutputAndANameTakenAfterTheTestAreLeftAsTheyWere)
{
    const std::string input = m_dir.File("in.ens");
    WriteFileBytes(input, TypicalEnsembles(1, 3, 20));
    for (const auto& run : kPrograms) {
        const std::string named = m_dir.File(run.caption);
        const std::string output = run.program == kPelmar ? named + "000.000" : named;
        WriteFileText(output, "held\n");
        const int holder = ::open(output.c_str(), O_RDONLY | O_CLOEXEC);
        // An exclusive flock on the existing output stands for another run writing it; the program
        // must see the lock and refuse without replacing the file.
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        const ProgramResult held = Run(run.program, Arguments(run.program, input, named));
        ::close(holder);
        EXPECT_EQ(held.exitCode, 1) << run.caption;
        EXPECT_EQ(MessageLines(held.errors, run.caption),
                  run.caption + ": Cannot create file " + output + ". Another run is writing it.\n");
        // The held text is intact: the refusal came before any write.
        EXPECT_EQ(ReadFileText(output), "held\n");

        // A link to nothing passes the existence test as a file that appears
        // just after it does; the exclusive creation still finds the name taken.
        const std::string target = m_dir.File(run.caption + "target");
        ASSERT_EQ(::unlink(output.c_str()), 0);
        ASSERT_EQ(::symlink(target.c_str(), output.c_str()), 0);
        const ProgramResult taken = Run(run.program, Arguments(run.program, input, named));
        EXPECT_EQ(taken.exitCode, 1) << run.caption;
        EXPECT_EQ(MessageLines(taken.errors, run.caption),
                  run.caption + ": File " + output + " already exists.\n" + run.caption
                      + ": Answered No (nobody can be asked here): " + output + " was not replaced.\n");
        // The target still doesn't exist, so the program's creation did not follow the link.
        EXPECT_NE(::access(target.c_str(), F_OK), 0) << run.caption;
    }
}

} // namespace
