#pragma once
#include <string>

class CScript;
class IScriptLaunchConnection;
struct ScriptRunState;

// Starts, stops and repeats the script runs of one connection: script files
// chosen by the user or handed over by a second start, and one-line runs of
// the command history. Runs never nest: a start that comes while a stopped
// run is still unwinding waits until that run has returned, and one that
// comes while a recovery or an instrument detection holds the line waits
// until the line is free.
class CScriptLauncher {
public:
    static constexpr const char* kCouldNotOpen = "Could Not Open %s";
    static constexpr const char* kCouldNotOpenScriptFile = "Could Not Open Script File: %s";
    // A handed-over script that waited for the line and can no longer run.
    static constexpr const char* kHandOverLineLost = "The script %s was not run: the connection lost its line.";
    static constexpr const char* kHandOverWindowClosed = "The script %s was not run: its connection window was closed.";
    static constexpr const char* kHandOverProgramClosing = "The script %s was not run: Parlim is closing.";
    // A handed-over script this connection did not take.
    static constexpr const char* kHandOverDisconnected =
        "The script %s was not run: the active connection is not connected.";
    static constexpr const char* kHandOverAnotherWaiting = "The script %s was not run: the script %s is waiting to run.";

    explicit CScriptLauncher(IScriptLaunchConnection& connection);

    // The script named on the command line, run once the connection is made.
    void RunStartScript(const std::string& path);
    void SendScript();
    void RunScript();
    void CommandHistory();
    // Why a script offered by a second start would not be taken; empty when
    // it would: the file reads as a script, the connection is connected and
    // no other handed-over script is waiting for its turn.
    std::string HandOverRefusal(const std::string& path) const;
    static std::string ScriptFileRefusal(const std::string& path);
    static bool HandOverWaits();
    // Takes a script whose second start was told it runs: empty when taken,
    // and it runs now or once the current run has ended and the line is
    // free; otherwise why it was not taken (nothing kept). A hand-over stops
    // a run the user started, never one that came from outside itself.
    std::string TakeUpHandOver(const std::string& path);
    // Shows the message from the event loop, never from the caller's stack.
    static void TellLater(const std::string& message);
    // A run has returned, or the recovery or detection that held the line
    // has ended: a start that waited for it, or a handed-over script, goes next.
    void RunEnded();

private:
    bool TakeHandOver();
    // The waiting hand-over has left its wait: what was held back can be shown.
    void ReleaseHeldRefusals();
    // Why a handed-over script can no longer run here; null when it can.
    const char* HandOverHindrance() const;
    void StopRunning();
    void ChooseAndRun();
    // True when a run is still unwinding or the line is held: the command is
    // posted again once the run has returned or the line is free.
    bool DeferWhileBusy(int commandId);
    // Runs the document's script line list.
    int Run(CScript& script);
    void AfterRun(int result);
    // The run is over; the script stays on only for a run still to come.
    void EndRun();
    void Post(int commandId);
    // Posts a run of the script path to this connection.
    void PostRun();
    // Marks the run about to start as the user's own or as one from outside.
    void BeginRun(bool outsideScript);

    IScriptLaunchConnection& m_connection;
    ScriptRunState& m_runs;
};
