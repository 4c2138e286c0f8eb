#pragma once
#include "CUtilityApp.h"

#include <functional>
#include <memory>
#include <string>

class CCmdLineInfoBase;
class IRunHost;

// The start of a data utility, from main. Closed standard descriptors are
// opened on /dev/null first. "--help" or "-h" prints the usage to standard
// output and ends, never with a window. Without a display a user can see, a
// command line that names every file runs `runFiles` straight, with no
// application object, window or font, and one that names too few says which
// switches are needed (status 1). With one the application starts and
// `runDialog` takes over. The toolkit's options are never the program's
// switches; a switch that matches no key beside every file refuses the run
// (status 1). `makeCommandLine` builds the program's command line inside the
// guard: memory that cannot be had ends the program with a message and
// status 1.
int StartUtility(int argc, char** argv, const std::string& programName,
                 const std::function<CCmdLineInfoBase&()>& makeCommandLine,
                 const std::function<void(IRunHost&)>& runFiles, const std::function<int(CUtilityApp&)>& runDialog);

// StartUtility with a `CmdLineInfo` for the command line, a `Dialog` built
// on it as the main dialog and `runFiles` for the run without a display.
template <class Dialog, class CmdLineInfo>
int RunUtility(int argc, char** argv, const std::string& programName,
               void (*runFiles)(IRunHost&, const CmdLineInfo&))
{
    std::unique_ptr<CmdLineInfo> cmdInfo;
    return StartUtility(
        argc, argv, programName,
        [&cmdInfo]() -> CCmdLineInfoBase& {
            cmdInfo = std::make_unique<CmdLineInfo>();
            return *cmdInfo;
        },
        [&cmdInfo, runFiles](IRunHost& host) { runFiles(host, *cmdInfo); },
        [&cmdInfo](CUtilityApp& app) {
            Dialog dialog(*cmdInfo);
            return app.RunMainDialog(dialog, cmdInfo.get());
        });
}

// What every start does before it reads its command line.
void PrepareProcess(const std::string& programName);

// Writes `usage` to standard output: 0, or 1 having said on standard error
// why it could not be written.
int PrintUsage(const std::string& usage);
