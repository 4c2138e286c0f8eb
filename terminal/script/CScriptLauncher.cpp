/*
 * Carries out one connection's script commands and keeps all run bookkeeping in the connection's
 * ScriptRunState. A user start in SendScript does one of three things: it stops a running script,
 * defers while a run unwinds or the line is held, or asks for a file and runs it at once. A path
 * that a second start writes to the profile is taken up by TakeHandOver, which marks a run as
 * begun and posts ID_RUN_SCRIPT. RunScript plays that post, and AfterRun either posts it again for
 * SCRIPT_REPEAT or ends the run. When the last active run returns, RunEnded takes a waiting
 * hand-over first; if there is none, it reposts the deferred command.
 */
#include "CScriptLauncher.h"

#include "CCmdHistDG.h"
#include "CScListDG.h"
#include "CScript.h"
#include "CSerialPort.h"
#include "IScriptLaunchConnection.h"
#include "ScriptRunState.h"
#include "Format.h"
#include "MessagePump.h"
#include "Messages.h"
#include "Settings.h"
#include "resource.h"

#include <QString>
#include <QTimer>

#include <list>
#include <utility>

using namespace parlim;

namespace {

// This profile value is the only slot between a second start and this connection. Empty means no
// hand-over waits, and each path that takes or drops a hand-over writes it back to empty.
std::string HandedOverPath()
{
    return platform::GetProfileString(kSectionSettings, kValueOutsideScriptPath);
}

bool SameWithoutCase(const std::string& first, const std::string& second)
{
    return QString::fromStdString(first).compare(QString::fromStdString(second), Qt::CaseInsensitive) == 0;
}

// Counts the runs under way in a connection while one unwinds after a stop.
class ActiveRun {
public:
    // The count stays raised for the whole of script.Run. A run stopped from inside its own
    // message pumping therefore still counts until it returns, and starts that arrive meanwhile
    // see a nonzero count and defer.
    explicit ActiveRun(ScriptRunState& runs) : m_runs(runs) { ++m_runs.m_nScriptRunsActive; }
    ~ActiveRun() { --m_runs.m_nScriptRunsActive; }
    ActiveRun(const ActiveRun&) = delete;
    ActiveRun& operator=(const ActiveRun&) = delete;

private:
    ScriptRunState& m_runs;
};

} // namespace

CScriptLauncher::CScriptLauncher(IScriptLaunchConnection& connection)
    : m_connection(connection), m_runs(connection.ScriptRuns())
{
}

void CScriptLauncher::Post(int commandId)
{
    m_connection.PostFrameCommand(commandId, true);
}

// Only one deferred command is kept. If a send-script and then a history command are both
// deferred, only the history id is posted later.
bool CScriptLauncher::DeferWhileBusy(int commandId)
{
    if (m_runs.m_nScriptRunsActive == 0 && !m_connection.Port().IsHeld())
        return false;
    m_runs.m_nDeferredScriptCommand = commandId;
    return true;
}

void CScriptLauncher::SendScript()
{
    // A waiting hand-over goes ahead of the user's command. Otherwise the same command toggles: it
    // stops a running script, or it starts one.
    if (TakeHandOver())
        return;
    if (m_runs.m_bScriptRunning)
        StopRunning();
    else if (!DeferWhileBusy(ID_FILE_SEND_SCRIPT))
        ChooseAndRun();
}

bool CScriptLauncher::HandOverWaits()
{
    return !HandedOverPath().empty();
}

std::string CScriptLauncher::ScriptFileRefusal(const std::string& path)
{
    std::list<std::string> lines;
    std::vector<int> lineNumbers;
    bool tooLong = false;
    // S_OK means the file reads as a script. On failure, tooLong separates a file that opened but
    // is no script from one that could not be opened.
    if (CScript::ReadLines(path, lines, lineNumbers, tooLong) == S_OK)
        return {};
    return tooLong ? LoadResString(IDS_NOT_A_SCRIPT_FILE) : platform::Format(kCouldNotOpenScriptFile, path.c_str());
}

std::string CScriptLauncher::HandOverRefusal(const std::string& path) const
{
    const std::string waiting = HandedOverPath();
    if (!waiting.empty())
        return platform::Format(kHandOverAnotherWaiting, path.c_str(), waiting.c_str());
    if (!m_connection.IsConnected())
        return platform::Format(kHandOverDisconnected, path.c_str());
    return {};
}

std::string CScriptLauncher::TakeUpHandOver(const std::string& path)
{
    std::string refusal = HandOverRefusal(path);
    if (!refusal.empty())
        return refusal;
    platform::WriteProfileString(kSectionSettings, kValueOutsideScriptPath, path);
    // TakeHandOver returns false only while a run is marked running. A run the user started is
    // then stopped, and the stop takes the hand-over up. A run from outside is left to finish, and
    // RunEnded takes the hand-over afterwards.
    if (!TakeHandOver() && !m_runs.m_bOutsideScript)
        StopRunning();
    return {};
}

void CScriptLauncher::TellLater(const std::string& message)
{
    // Once the program closes no event loop comes back to a post.
    if (platform::IsClosing())
        platform::ShowMessage(message);
    else
        QTimer::singleShot(0, [message] { platform::ShowMessage(message); });
}

void CScriptLauncher::ReleaseHeldRefusals()
{
    m_connection.PostFrameCommand(ID_SHOW_HELD_REFUSALS, false);
}

bool CScriptLauncher::TakeHandOver()
{
    if (m_runs.m_bScriptRunning)
        return false;
    const std::string path = HandedOverPath();
    if (path.empty())
        return false;
    if (const char* hindrance = HandOverHindrance()) {
        // The path is cleared before the message goes out, so a later call does not report the
        // same script again.
        platform::WriteProfileString(kSectionSettings, kValueOutsideScriptPath, "");
        TellLater(platform::Format(hindrance, path.c_str()));
        ReleaseHeldRefusals();
        return true;
    }
    // When deferred, the path stays in the profile, so the reposted ID_FILE_SEND_SCRIPT reaches
    // SendScript and TakeHandOver finds the path again.
    if (DeferWhileBusy(ID_FILE_SEND_SCRIPT))
        return true;
    BeginRun(true);
    m_runs.m_strScriptPath = path;
    platform::WriteProfileString(kSectionSettings, kValueOutsideScriptPath, "");
    // Shown first: the run then goes on while the boxes wait for the user.
    ReleaseHeldRefusals();
    PostRun();
    return true;
}

const char* CScriptLauncher::HandOverHindrance() const
{
    if (platform::IsClosing())
        return kHandOverProgramClosing;
    if (m_runs.m_bConnectionClosing)
        return kHandOverWindowClosed;
    if (!m_connection.IsConnected())
        return kHandOverLineLost;
    return nullptr;
}

void CScriptLauncher::StopRunning()
{
    m_runs.m_bScriptRunning = false;
    // Clearing the pending flag makes an ID_RUN_SCRIPT that was already posted start nothing when
    // it arrives.
    m_runs.m_bRunScriptPending = false;
    // A run still under way takes the hand-over up itself once it has returned.
    if (m_runs.m_nScriptRunsActive == 0)
        TakeHandOver();
}

void CScriptLauncher::ChooseAndRun()
{
    m_connection.SelectOwnSlot();
    CScListDG chooser(m_connection.Settings(), true, false, m_connection.DialogParent());
    if (chooser.DoModal() != platform::IDOK)
        return;
    const std::string path = chooser.GetSelection();
    m_runs.m_strScriptPath = path;
    // The hold lives until this method returns, so it covers the load, the run and its ending.
    const std::shared_ptr<void> hold = m_connection.HoldWhileRunning();
    CScript script(&m_connection);
    if (script.Load(path) != S_OK) {
        m_runs.m_bScriptRunning = false;
        platform::ShowMessage(script.IsValid() ? platform::Format(kCouldNotOpen, path.c_str())
                                               : LoadResString(IDS_NOT_A_SCRIPT_FILE));
        EndRun();
        return;
    }
    platform::WriteProfileString(kSectionSettings, kValueScriptPath, path);
    BeginRun(false);
    AfterRun(Run(script));
}

void CScriptLauncher::RunScript()
{
    // A post made before the run was stopped starts nothing.
    if (!std::exchange(m_runs.m_bRunScriptPending, false) || !m_runs.m_bScriptRunning)
        return;
    // Deferring sets the pending flag again so the reposted command runs. A stop made before then
    // still cancels it.
    if (DeferWhileBusy(ID_RUN_SCRIPT)) {
        m_runs.m_bRunScriptPending = true;
        return;
    }
    const std::shared_ptr<void> hold = m_connection.HoldWhileRunning();
    CScript script(&m_connection);
    if (script.Load(m_runs.m_strScriptPath) != S_OK) {
        m_runs.m_bScriptRunning = false;
        platform::ShowMessage(platform::Format(kCouldNotOpenScriptFile, m_runs.m_strScriptPath.c_str()));
        EndRun();
        return;
    }
    AfterRun(Run(script));
}

int CScriptLauncher::Run(CScript& script)
{
    ActiveRun active(m_runs);
    return script.Run();
}

void CScriptLauncher::AfterRun(int result)
{
    // A repeat is posted rather than looped here, so the event loop runs between passes and a stop
    // can land between them.
    if (result == SCRIPT_REPEAT && m_runs.m_bScriptRunning) {
        PostRun();
        return;
    }
    EndRun();
}

void CScriptLauncher::EndRun()
{
    // A script handed over while a dialog of this run was open is still to run.
    m_runs.m_bScriptRunning = m_runs.m_bRunScriptPending;
    RunEnded();
}

void CScriptLauncher::RunEnded()
{
    // Only the last run to return acts here; runs still under way leave the deferred work to it.
    if (m_runs.m_nScriptRunsActive > 0)
        return;
    const int deferred = std::exchange(m_runs.m_nDeferredScriptCommand, 0);
    // A script handed over while this one ran: the run was stopped for it,
    // and it goes before any start that waited.
    if (!TakeHandOver() && deferred != 0)
        Post(deferred);
}

void CScriptLauncher::RunStartScript(const std::string& path)
{
    BeginRun(true);
    m_runs.m_strScriptPath = path;
    PostRun();
}

void CScriptLauncher::BeginRun(bool outsideScript)
{
    m_runs.m_bScriptRunning = true;
    m_runs.m_bOutsideScript = outsideScript;
}

void CScriptLauncher::PostRun()
{
    m_runs.m_bRunScriptPending = true;
    Post(ID_RUN_SCRIPT);
}

void CScriptLauncher::CommandHistory()
{
    if (DeferWhileBusy(ID_TRANSFER_COMMAND_HISTORY))
        return;
    std::list<std::string>& history = m_connection.GetCommandHistory();
    // For this device type, text typed but not yet sent is moved into the history so the dialog
    // offers it, and the typed line is emptied.
    if (m_connection.LineSettings().m_nDeviceType == DeviceType::kGlissom && !m_connection.TypedLine().empty()) {
        history.push_back(m_connection.TypedLine());
        m_connection.TypedLine().clear();
    }
    CCmdHistDG dialog(history, m_connection.DialogParent());
    if (dialog.DoModal() != platform::IDOK)
        return;
    const std::string command = dialog.GetCommand().toStdString();
    // A command equal to the newest entry, ignoring case, is not stored twice; for example "ck"
    // after "CK" adds nothing.
    if (history.empty() || !SameWithoutCase(history.back(), command))
        history.push_back(command);
    // The script lines are replaced by the one chosen command with CR LF, so this run plays only
    // that line.
    m_connection.GetScriptLines() = {command + "\r\n"};
    const std::shared_ptr<void> hold = m_connection.HoldWhileRunning();
    m_runs.m_bHistoryRunning = true;
    BeginRun(false);
    CScript script(&m_connection);
    // The result is ignored: a history line runs once and never repeats.
    Run(script);
    m_runs.m_bHistoryRunning = false;
    EndRun();
}
