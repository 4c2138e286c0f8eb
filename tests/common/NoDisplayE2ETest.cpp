// Every program started where no display a user can see opens (an ssh
// session, cron, a terminal left over from a desktop, a toolkit platform that
// shows no window): switches run headless, a start that needs its window says
// what to type, --help prints the usage.
#include "AbsentDisplay.h"
#include "ProgramRun.h"
#include "RunningProgram.h"
#include "TempDir.h"
#include "UtilityPrograms.h"
#include "VirtualXServer.h"

#include <unistd.h>

#include <QFile>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// Fixture for the runs below: each one uses m_config as its settings home and m_dir as its working
// folder, so relative output names land in m_dir.
class NoDisplay : public ::testing::Test {
protected:
    // The environments where no display opens, each with its own way of naming one.
    std::vector<RunContext> Contexts() const
    {
        // The base entry has no '=' and so gives XDG_SESSION_TYPE no value. Each later context
        // copies a context built before it and appends to its environment.
        const RunContext base{m_dir.Path(), {"XDG_SESSION_TYPE"}};
        RunContext x11 = base;
        x11.environment.push_back("DISPLAY=" + AbsentXDisplay().toStdString());
        RunContext wayland = base;
        wayland.environment.push_back("WAYLAND_DISPLAY=nonexistent");
        // Built from wayland rather than base, so it keeps WAYLAND_DISPLAY and adds the session
        // type.
        RunContext waylandSession = wayland;
        waylandSession.environment.push_back("XDG_SESSION_TYPE=wayland");
        // Keeps the absent X display from x11 and also forces the xcb platform.
        RunContext chosenX11 = x11;
        chosenX11.environment.push_back("QT_QPA_PLATFORM=xcb");
        // There are always these four, plus one per windowless platform: 5 contexts in all when
        // /dev/fb0 or /dev/dri exists, 9 when neither does.
        std::vector<RunContext> contexts{x11, wayland, waylandSession, chosenX11};
        // Platforms that draw on a graphics device, where the machine has none.
        std::vector<std::string> windowless{"minimal"};
        // access with F_OK returns nonzero when the path does not exist. Only on a machine with
        // neither device are the device-drawing platforms sure to find nothing to draw on.
        if (::access("/dev/fb0", F_OK) != 0 && ::access("/dev/dri", F_OK) != 0)
            windowless.insert(windowless.end(), {"vkkhrdisplay", "linuxfb", "eglfs", "minimalegl"});
        for (const std::string& platform : windowless)
            contexts.push_back({m_dir.Path(), {"XDG_SESSION_TYPE", "QT_QPA_PLATFORM=" + platform}});
        return contexts;
    }

    // Joins each environment entry with a trailing space for SCOPED_TRACE, e.g.
    // {"XDG_SESSION_TYPE", "QT_QPA_PLATFORM=minimal"} gives "XDG_SESSION_TYPE
    // QT_QPA_PLATFORM=minimal ".
    static std::string Describe(const RunContext& context)
    {
        std::string description;
        for (const std::string& change : context.environment)
            description += change + " ";
        return description;
    }

    // Each data utility with every file it needs, its outputs in the test's folder.
    static std::vector<std::pair<std::string, std::vector<std::string>>> CompleteRuns()
    {
        // Output names are relative, so they resolve in the run's working folder m_dir. With
        // -out:part, pelmar's pieces are the part000.000-style names that RemoveOutputs deletes.
        return {
            {"convert/dralin", {"-in:" + kSampleRecording, "-dec:" + kSampleDecoder, "-out:sample.txt"}},
            {"merge/quenta", {"-in:" + kSampleRecording, "-dec:" + kSampleDecoder, "-ascii:" + kSampleText, "-out:merged.ens"}},
            {"check/vostic", {"-in:" + kSampleRecording, "-out:report.log"}},
            {"slice/pelmar", {"-in:" + kSampleRecording, "-out:part", "-size:10"}},
        };
    }

    ProgramResult Run(const std::string& program, const std::vector<std::string>& arguments,
                      const RunContext& context)
    {
        // QSV_BINARY_DIR "/" joins two string literals at compile time, and the program name is
        // then appended as a std::string.
        return RunProgram(QSV_BINARY_DIR "/" + program, arguments, m_config.Path(), context);
    }

    // Deletes every output CompleteRuns can make, so the next context starts with an empty m_dir.
    // A name that is absent is simply not removed.
    void RemoveOutputs() const
    {
        for (const char* output : {"sample.txt", "merged.ens", "report.log", "part000.000", "part001.000"})
            QFile::remove(QString::fromStdString(m_dir.File(output)));
    }

    TempDir m_config;
    TempDir m_dir;
};

} // namespace

// Every complete run, in every context, must end with status 0 and write nothing to standard
// error.
TEST_F(NoDisplay, SwitchesRunHeadless)
{
    for (const RunContext& context : Contexts()) {
        SCOPED_TRACE(Describe(context));
        for (const auto& [program, arguments] : CompleteRuns()) {
            SCOPED_TRACE(program);
            const ProgramResult outcome = Run(program, arguments, context);
            EXPECT_EQ(outcome.exitCode, 0);
            EXPECT_EQ(outcome.errors, "");
        }
        // Checked once per context, after all four programs have run and before RemoveOutputs
        // clears their files.
        EXPECT_TRUE(QFile::exists(QString::fromStdString(m_dir.File("part000.000"))));
        EXPECT_GT(QFile(QString::fromStdString(m_dir.File("merged.ens"))).size(), 0);
        RemoveOutputs();
    }
}

TEST_F(NoDisplay, AStartThatNeedsItsWindowSaysWhatToTypeWithStatusOne)
{
    const std::string dralinNeeds = "it needs -in:FILE -out:FILE -dec:FILE (dralin --help tells more).\n";
    // Each entry holds a program, its arguments and the exact standard error expected. The -ouT:x
    // case expects the unknown-switch line first and then the no-display line, both in the same
    // run.
    const std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> starts = {
        {"convert/dralin", {"-in:" + kSampleRecording},
         "Dralin: no display, and the command line does not name every file: " + dralinNeeds},
        {"convert/dralin", {"-ouT:x"},
         "Dralin: unknown switch -ouT:x; the switches are -in:FILE -out:FILE -dec:FILE (dralin --help tells more).\n"
         "Dralin: no display, and the command line does not name every file: " + dralinNeeds},
        {"merge/quenta", {},
         "Quenta: no display, and the command line does not name every file: it needs -in:FILE -out:FILE -dec:FILE "
         "-ascii:FILE (quenta --help tells more).\n"},
        {"check/vostic", {},
         "Vostic: no display, and the command line does not name every file: it needs -in:FILE -out:FILE "
         "[-start:NUMBER] [-end:NUMBER] (vostic --help tells more).\n"},
        {"slice/pelmar", {},
         "Pelmar: no display, and the command line does not name every file: it needs -in:FILE -out:PREFIX "
         "[-size:MB] (pelmar --help tells more).\n"},
        {"soundspeed/zarnel", {}, "Zarnel: no display.\n"},
        {"terminal/parlim", {}, "Parlim: no display.\n"},
        {"terminal/parlim", {"script.qvs"}, "Parlim: no display.\n"},
    };
    for (const RunContext& context : Contexts()) {
        SCOPED_TRACE(Describe(context));
        for (const auto& [program, arguments, message] : starts) {
            SCOPED_TRACE(program);
            const ProgramResult outcome = Run(program, arguments, context);
            // Standard error is compared whole, so any extra line, such as a toolkit warning,
            // fails the check.
            EXPECT_EQ(outcome.exitCode, 1);
            EXPECT_EQ(outcome.errors, message);
        }
    }
}

TEST_F(NoDisplay, HelpPrintsTheUsageAndAMistypedSwitchRefusesTheRun)
{
    // canonical resolves symbolic links and relative parts, and the last line of the usage must
    // end with this resolved folder, the program path and ".html".
    const std::string helpFolder = std::filesystem::canonical(QSV_BINARY_DIR).string();
    const std::vector<std::pair<std::string, std::string>> usages = {
        {"convert/dralin", "Usage: dralin -in:FILE -out:FILE -dec:FILE\n"},
        {"merge/quenta", "Usage: quenta -in:FILE -out:FILE -dec:FILE -ascii:FILE\n"},
        {"check/vostic", "Usage: vostic -in:FILE -out:FILE [-start:NUMBER] [-end:NUMBER]\n"},
        {"slice/pelmar", "Usage: pelmar -in:FILE -out:PREFIX [-size:MB]\n"},
    };
    std::vector<RunContext> contexts = Contexts();
    // The offscreen platform is added only here, on top of the contexts without a display.
    contexts.push_back({m_dir.Path(), {"QT_QPA_PLATFORM=offscreen"}});
    for (const RunContext& context : contexts) {
        SCOPED_TRACE(Describe(context));
        for (const auto& [program, synopsis] : usages) {
            // Both spellings follow -in:x, so help must still win over a switch that was given and
            // exit with status 0.
            for (const char* help : {"--help", "-h"}) {
                SCOPED_TRACE(program + " " + help);
                ProgramStreams streams;
                // The output goes through a pipe, so the usage can be read with ReadOutput before
                // Finish collects the status.
                streams.pipedOutput = true;
                RunningProgram running(QSV_BINARY_DIR "/" + program, {"-in:x", help}, m_config.Path(), streams,
                                       "C.UTF-8", context);
                const std::string usage = running.ReadOutput();
                const ProgramResult outcome = running.Finish();
                EXPECT_EQ(outcome.exitCode, 0);
                EXPECT_EQ(outcome.errors, "");
                EXPECT_EQ(usage.substr(0, synopsis.size()), synopsis);
                const std::string page = helpFolder + "/" + program + ".html\n";
                // std::min keeps substr in range: for a 10-byte usage and a 40-byte page line,
                // substr(0) compares the whole usage, and the check fails without throwing.
                EXPECT_EQ(usage.substr(usage.size() - std::min(usage.size(), page.size())), page);
            }
        }
    }
    // A usage that cannot be written says why.
    ProgramStreams toFullDisk;
    // Every write to /dev/full fails with ENOSPC, so printing the usage itself fails.
    toFullDisk.outputFile = "/dev/full";
    // zarnel is included here even though it has no usage entry above.
    for (const std::string program :
         {"convert/dralin", "merge/quenta", "check/vostic", "slice/pelmar", "soundspeed/zarnel"}) {
        SCOPED_TRACE(program);
        RunningProgram running(QSV_BINARY_DIR "/" + program, {"--help"}, m_config.Path(), toFullDisk);
        const ProgramResult outcome = running.Finish();
        EXPECT_EQ(outcome.exitCode, 1);
        // Compared from the first colon on, so the program name before it is not fixed by this
        // check.
        EXPECT_EQ(outcome.errors.substr(outcome.errors.find(':')), ": write error: No space left on device\n");
    }
    // Beside every file a mistyped switch runs nothing.
    const std::string typo = "-strat:5";
    for (const auto& [program, arguments] : CompleteRuns()) {
        SCOPED_TRACE(program);
        std::vector<std::string> mistyped = arguments;
        mistyped.push_back(typo);
        // The first context is the one with the absent X display.
        const ProgramResult outcome = Run(program, mistyped, Contexts().front());
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.errors.find(": unknown switch " + typo + "; the switches are -in:FILE"), std::string::npos)
            << outcome.errors;
        // m_dir must still be empty: the help runs above create nothing there, and the refused run
        // must add nothing.
        EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path()));
    }
}

TEST_F(NoDisplay, TheToolkitsOptionsAreNeverTheProgramsSwitches)
{
    // Display() is empty when no virtual server could be started, and every step that needs one
    // below is guarded on that.
    VirtualXServer server;
    // An empty stylesheet in the working folder, so that the relative -stylesheet=plain.qss names
    // a file that exists.
    std::ofstream(m_dir.File("plain.qss")) << "";
    // Without a display, and on a live one both headless and in windows.
    std::vector<std::pair<RunContext, std::string>> starts = {{Contexts().front(), "offscreen"}};
    const RunContext onServer{m_dir.Path(), {"DISPLAY=" + server.Display()}};
    // Only with a live server are the headless and windowed starts on it added.
    if (!server.Display().empty())
        starts.insert(starts.end(), {{onServer, "offscreen"}, {onServer, "xcb"}});
    for (const auto& [context, platform] : starts) {
        SCOPED_TRACE(Describe(context) + platform);
        // Toolkit options come before the program's own switches. -display gets the server's name
        // even in the absent-display start, which is an empty string when there is no server.
        const std::vector<std::string> options = {"-platform", platform, "-display", server.Display(), "-style",
                                                  "fusion", "--reverse", "-stylesheet=plain.qss"};
        for (const auto& [program, arguments] : CompleteRuns()) {
            SCOPED_TRACE(program);
            std::vector<std::string> withOptions = options;
            withOptions.insert(withOptions.end(), arguments.begin(), arguments.end());
            // Leak checks add their summary to a windowed run's standard error.
            const ProgramResult outcome = Run(program, withOptions, context);
            EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
        }
        // Clears the outputs after each start so the same names can be written again.
        RemoveOutputs();
    }
    if (server.Display().empty())
        GTEST_SKIP() << "Xvfb is not installed";
    // On a live display a platform that shows no window asks nobody.
    const std::string absent = m_dir.File("absent.ens");
    // A missing input under the minimal platform on a live display must give this exact message on
    // standard error and status 1.
    const ProgramResult outcome =
        Run("check/vostic", {"-platform", "minimal", "-in:" + absent, "-out:r.log"}, onServer);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.errors, "Vostic: Cannot open file " + absent + ". No such file or directory.\n");
}

TEST_F(NoDisplay, MessagesNeverReachAnOutputThroughAClosedStandardDescriptor)
{
    // 4096 zero bytes make an input that vostic ends with status 1 while still writing its report.
    const std::string zeros = m_dir.File("zero.bin");
    std::ofstream(zeros) << std::string(4096, '\0');
    // sh -c applies the redirections in closing before exec. "sh" fills $0, so "$@" is the program
    // followed by its arguments. For example, "<&- 2>&-" closes standard input and standard error.
    const auto runClosed = [this](const std::string& closing, const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"-c", "exec \"$@\" " + closing, "sh"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunProgram("/bin/sh", command, m_config.Path(), Contexts().front());
    };
    // With descriptors 0 and 2 closed, a file the program opens can receive one of those numbers,
    // since POSIX hands out the lowest free descriptor. The report must still begin with "REPORT
    // ".
    EXPECT_EQ(runClosed("<&- 2>&-", {kVostic, "-in:" + zeros, "-out:r.log"}).exitCode, 1);
    std::ifstream report(m_dir.File("r.log"));
    std::string firstLine;
    std::getline(report, firstLine);
    EXPECT_EQ(firstLine.substr(0, 7), "REPORT ");

    // A decoder file that makes dralin end with status 1, run with all three standard descriptors
    // closed.
    std::ofstream(m_dir.File("bad.dec")) << "0080,3,2\r\n";
    EXPECT_EQ(runClosed("<&- >&- 2>&-", {kDralin, "-in:" + kSampleRecording,
                                          "-dec:" + m_dir.File("bad.dec"), "-out:text.txt"}).exitCode, 1);
    std::ifstream text(m_dir.File("text.txt"));
    // The whole output file is read, and no message beginning with "Dralin:" may have landed
    // anywhere in it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(text), {}).find("Dralin:"), std::string::npos);
}
