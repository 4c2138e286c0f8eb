/*
 * Hands the arguments to RunUtility with the dialog and command-line types and a callback that
 * runs RunCheck on a request built from the parsed line.
 */
#include "CCmdLineInfo.h"
#include "CVosticDlg.h"
#include "RunCheck.h"
#include "UtilityMain.h"

// Vostic: checks a file's ensembles and writes a report.
int main(int argc, char** argv)
{
    return RunUtility<CVosticDlg, vostic::CCmdLineInfo>(argc, argv, "Vostic",
                                                        [](IRunHost& host, const vostic::CCmdLineInfo& cmdInfo) {
                                                            RunCheck(host, CommandLineRequest(cmdInfo));
                                                        });
}
