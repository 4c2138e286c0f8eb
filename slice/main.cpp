/*
 * Starts the Pelmar utility through RunUtility with its dialog, command-line type and program-name
 * resource; the callback runs the slicing with settings built from the parsed command line.
 */
#include "CCmdLineInfo.h"
#include "CPelmarDlg.h"
#include "RunSlicing.h"
#include "UtilityMain.h"
#include "resource.h"

// Pelmar: cuts a file into slices at ensemble boundaries.
int main(int argc, char** argv)
{
    return RunUtility<CPelmarDlg, pelmar::CCmdLineInfo>(argc, argv, pelmar::IDS_PROGRAM_NAME,
                                                        [](IRunHost& host, const pelmar::CCmdLineInfo& cmdInfo) {
                                                            RunSlicing(host, CommandLineSettings(cmdInfo));
                                                        });
}
