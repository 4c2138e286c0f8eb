/*
 * Starts the Zarnel calculator window: a lone --help or -h prints the usage and returns, and any
 * other arguments go to the application object, which runs the dialog.
 */
#include "CUtilityApp.h"
#include "CZarnelDlg.h"
#include "UtilityMain.h"

#include <cstring>

int main(int argc, char** argv)
{
    PrepareProcess("Zarnel");
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return PrintUsage("Usage: zarnel (a calculator window for the speed of sound in sea water; no switches)\n");
    CUtilityApp app(argc, argv, "Zarnel");
    CZarnelDlg dialog;
    return app.RunMainDialog(dialog);
}
