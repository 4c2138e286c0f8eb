#include "CCmdLineInfo.h"
#include "CQuentaDlg.h"
#include "RunMerge.h"
#include "UtilityMain.h"
#include "resource.h"

// Quenta: values of a text file merged into the ensembles of a file.
int main(int argc, char** argv)
{
    return RunUtility<CQuentaDlg, quenta::CCmdLineInfo>(argc, argv, quenta::kCaption,
                                                        [](IRunHost& host, const quenta::CCmdLineInfo& cmdInfo) {
                                                            RunMerge(host, CommandLineFields(cmdInfo));
                                                        });
}
