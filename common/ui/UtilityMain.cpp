/*
 * Chooses how a utility runs once the process is prepared: usage printed, files handled without
 * any window when no display can be opened, or the application and its main dialog started.
 * Everything after PrepareProcess runs inside RunUnlessOutOfMemory. The status stays 1 unless a
 * branch sets it, so a run that ends for lack of memory reports failure.
 */
#include "UtilityMain.h"

#include "CCmdLineInfoBase.h"
#include "CUnattendedRun.h"
#include "CUtilityApp.h"
#include "DisplayProbe.h"
#include "FailedWriteSignals.h"
#include "HResult.h"
#include "HelpPage.h"
#include "InterruptSignals.h"
#include "Messages.h"
#include "NumericLocale.h"
#include "OutOfMemory.h"
#include "StandardDescriptors.h"
#include "ToolkitOptions.h"

#include <cerrno>
#include <cstdio>

namespace {
int RunWithoutDisplay(const CCmdLineInfoBase& cmdInfo, const std::function<void(IRunHost&)>& runFiles)
{
    platform::UseCNumericLocale();
    // Unknown switches are reported first, but the check for missing files comes before the
    // refusal, so a command line with both shows both messages and returns 1.
    const bool refused = !cmdInfo.UnknownSwitches().empty();
    if (refused)
        platform::ShowMessage(cmdInfo.UnknownSwitchesText());
    if (!cmdInfo.NamesEveryFile()) {
        platform::ShowMessage(cmdInfo.MissingFilesText());
        return 1;
    }
    if (refused)
        return 1;
    CUnattendedRun run;
    runFiles(run);
    return run.ExitStatus();
}

int RunWithDisplay(int argc, char** argv, const std::string& programName, const CCmdLineInfoBase& cmdInfo,
                   const std::function<int(CUtilityApp&)>& runDialog)
{
    CUtilityApp app(argc, argv, programName);
    // With a display, unknown switches refuse the run only when every file is named; otherwise
    // they do not keep the dialog from starting.
    if (cmdInfo.NamesEveryFile() && !cmdInfo.UnknownSwitches().empty()) {
        platform::ShowMessage(cmdInfo.UnknownSwitchesText());
        return 1;
    }
    return runDialog(app);
}
} // namespace

int StartUtility(int argc, char** argv, const std::string& programName,
                 const std::function<CCmdLineInfoBase&()>& makeCommandLine,
                 const std::function<void(IRunHost&)>& runFiles, const std::function<int(CUtilityApp&)>& runDialog)
{
    PrepareProcess(programName);
    int status = 1;
    RunUnlessOutOfMemory([&] {
        CCmdLineInfoBase& cmdInfo = makeCommandLine();
        const platform::ToolkitOptions toolkit(argc, argv);
        cmdInfo.ParseCommandLine(toolkit.ProgramArguments());
        if (cmdInfo.HelpRequested())
            status = PrintUsage(cmdInfo.Usage(platform::HelpPagePath()));
        else if (!platform::DisplayCanBeOpened(toolkit.Platform(), toolkit.Display()))
            status = RunWithoutDisplay(cmdInfo, runFiles);
        else
            status = RunWithDisplay(argc, argv, programName, cmdInfo, runDialog);
        // The outcome travels in `status`; true here only tells the guard the work finished.
        return true;
    });
    return status;
}

void PrepareProcess(const std::string& programName)
{
    // First, so that descriptors 0–2 are taken and no file opened later receives one of those
    // numbers.
    platform::OpenClosedStandardDescriptors();
    platform::SetProgramName(programName);
    platform::LetFailedWritesReturn();
    platform::InterruptSignals::Install();
}

int PrintUsage(const std::string& usage)
{
    // fflush is checked as well, because fputs may only fill the buffer and the write can fail
    // when it is flushed.
    if (std::fputs(usage.c_str(), stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    // Saved before fprintf and ErrnoText can change errno.
    const int error = errno;
    std::fprintf(stderr, "%s: write error: %s\n", platform::ProgramName().c_str(), ErrnoText(error).c_str());
    return 1;
}
