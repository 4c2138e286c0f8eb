/*
 * Hands RunUtility the dialog and command-line types, the caption and a lambda that passes the
 * parsed command line's fields, with the host, to RunConversion.
 */
#include "CCmdLineInfo.h"
#include "CDralinDlg.h"
#include "RunConversion.h"
#include "UtilityMain.h"

// Dralin: ensembles to text lines through a decoder file.
int main(int argc, char** argv)
{
    return RunUtility<CDralinDlg, dralin::CCmdLineInfo>(argc, argv, "Dralin",
                                                        [](IRunHost& host, const dralin::CCmdLineInfo& cmdInfo) {
                                                            RunConversion(host, CommandLineFields(cmdInfo));
                                                        });
}
