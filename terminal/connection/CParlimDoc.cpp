/*
 * Implements one serial connection's document: it opens and configures its port from the
 * application's settings, sends typed keys to the line, echoes them, records command history and
 * feeds the typed-command watchers, and hands each connection command to a helper object built for
 * that call. Port settings move between the shared settings slot and the document's own PortConfig
 * through SelectOwnSlot and Load/SavePortConfig, so every dialog that edits the slot is preceded
 * by a save and followed by a load. A busy count, raised by BusyScope around waits, commands and
 * detection, holds back deletion and lost-line reports; when it falls to zero, AfterLastWait
 * queues them for the event loop. Status-pane texts come from update rules added to the command
 * table in the constructor.
 */
#include "CParlimDoc.h"

#include "CCmdUI.h"
#include "CConnectionCommandTable.h"
#include "CConnectionCommands.h"
#include "CLogSwitch.h"
#include "CScListDG.h"
#include "CScriptLauncher.h"
#include "CTextEditor.h"
#include "HelpPage.h"
#include "CInstrumentDetector.h"
#include "CLogWnd.h"
#include "CTerminalSettings.h"
#include "IConnectionHost.h"
#include "CRecorderRecovery.h"
#include "CProcessDlg.h"
#include "CTypedCommandWatchers.h"
#include "CYModem.h"
#include "Format.h"
#include "MessagePump.h"
#include "Messages.h"
#include "resource.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <utility>

using namespace parlim;

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kBackspace = '\b';
// Separates the port name from the log path in the title; SetLogging searches for it to cut the
// path off again.
constexpr const char* kLogSuffix = "->";
constexpr const char* kLineLost = "The line of COM%d was lost: %s.";
constexpr const char* kScriptStoppedAtLine = "The script %s was stopped at line %d: %s";
constexpr const char* kScriptStoppedBeforeStart = "The script %s was stopped before its first line.";
constexpr const char* kHistoryCommandStopped = "The command %s from the command history was stopped.";

// Settings baud codes run from -1 to 8 and index the table at code + 1, so code 5 gives rates[6] =
// 19200; any other code falls back to 9600.
std::uint32_t BaudRateOfCode(std::int32_t code)
{
    static constexpr std::uint32_t rates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    return code >= -1 && code <= 8 ? rates[code + 1] : 9600;
}

// Settings parity codes 0 to 4 map to E, O, N, M, S; any other code returns the caller's fallback,
// which is 'S' in OpenPort and 'N' in ApplyPortSettings.
char ParityLetter(std::int32_t parity, char otherwise)
{
    switch (parity) {
    case 0: return 'E';
    case 1: return 'O';
    case 2: return 'N';
    case 3: return 'M';
    case 4: return 'S';
    default: return otherwise;
    }
}

// Parity here is in the line-settings order (0 none, 1 odd, 2 even, 3 mark, 4 space), which
// differs from the settings codes above; values of 5 and up show as "N".
const char* DcbParityText(std::uint8_t parity)
{
    static constexpr const char* texts[] = {"N", "O", "E", "M", "S"};
    return parity < 5 ? texts[parity] : "N";
}

// Stop-bit codes 0, 1 and 2 read as "1", "1.5" and "2"; any other code gives empty text.
const char* DcbStopBitsText(std::uint8_t stopBits)
{
    switch (stopBits) {
    case 0: return "1";
    case 1: return "1.5";
    case 2: return "2";
    default: return "";
    }
}

// "9600, N, 8, 1"
std::string LineText(const platform::LineSettings& dcb)
{
    // BaudRate is cast to long to match the %ld conversion.
    return platform::Format("%ld, %s, %d, %s", static_cast<long>(dcb.BaudRate), DcbParityText(dcb.Parity),
                            static_cast<int>(dcb.ByteSize), DcbStopBitsText(dcb.StopBits));
}

} // namespace

CParlimDoc::BusyScope::BusyScope(CParlimDoc& document) : m_document(&document)
{
    ++document.m_nBusy;
}

// The QPointer becomes null if the document was deleted while the scope lived, and the decrement
// is then skipped; reaching zero runs any pending close or lost-line report.
CParlimDoc::BusyScope::~BusyScope()
{
    if (m_document && --m_document->m_nBusy == 0)
        m_document->AfterLastWait();
}

CParlimDoc::CParlimDoc(IConnectionHost& host, QObject* parent) : QObject(parent), m_host(host)
{
    BuildCommandTable();
    // When the line is freed, a temporary CScriptLauncher is told that the run ended.
    m_serial.SetLineFreedHandler([this] { CScriptLauncher(*this).RunEnded(); });
    m_serial.SetLineLostHandler([this](int error) { OnLineLost(error); });
}

CParlimDoc::~CParlimDoc()
{
    // Clearing the flag lets any script loop that checks it end at its next step.
    m_runs.m_bScriptRunning = false;
    // -1 stands for no log file, the same value SetLogging(false) sets.
    if (CLogWnd* window = GetLogWnd())
        window->m_hLogFile = -1;
    if (IsConnected())
        ClosePort();
    // A window that never opened its port (a cancelled wizard) must not drop
    // the port of another window from the list reopened at the next start.
    if (!m_host.IsExiting() && m_nListedComPort != 0)
        m_host.UpdateOpenPortOrder(m_nListedComPort, false);
}

// The flags are set before the possible delete; when a wait is running, deletion waits for its
// BusyScope to end and then goes through AfterLastWait and DeleteWhenIdle. No member may be
// touched after this method returns.
void CParlimDoc::CloseDocument()
{
    WarnIfPinging();
    m_bClosePending = true;
    m_runs.m_bScriptRunning = false;
    m_runs.m_bConnectionClosing = true;
    if (m_nBusy == 0)
        delete this;
}

void CParlimDoc::EndRecoveryAtOnce()
{
    // The pointer is cleared before EndAtOnce runs, so a second call does nothing.
    if (m_pRecovery)
        std::exchange(m_pRecovery, nullptr)->EndAtOnce();
}

void CParlimDoc::EndConnection()
{
    WarnIfPinging();
    ClosePort();
}

void CParlimDoc::AfterLastWait()
{
    // A pending close takes precedence: the lost-line report is then dropped, and the queued
    // report checks m_bClosePending as well.
    if (m_bClosePending)
        DeleteWhenIdle();
    else if (!m_strLostLineReport.empty())
        TellLostLineWhenIdle();
}

void CParlimDoc::ReachScriptLine(int number, const std::string& line)
{
    // Kept so that CutShortScript can name where a script was cut off.
    m_nReachedLineNumber = number;
    m_strReachedLine = line;
}

void CParlimDoc::OnLineLost(int error)
{
    // A transfer's own message tells the loss.
    if (m_pRecovery && m_pRecovery->TransferRunning())
        return;
    // A loss not yet told stays in the report, ahead of this one.
    if (!m_strLostLineReport.empty())
        m_strLostLineReport += "\r\n";
    // Yields, for example, "The line of COM3 was lost: " followed by the errno text.
    m_strLostLineReport +=
        platform::Format(kLineLost, static_cast<int>(m_serial.ComPort()), ErrnoText(error).c_str());
    // A running script is stopped, and the report names the line it had reached.
    if (m_runs.m_bScriptRunning) {
        m_strLostLineReport += "\r\n" + CutShortScript();
        StopScript();
    }
    // While a wait runs, the report is held until AfterLastWait.
    if (m_nBusy == 0)
        TellLostLineWhenIdle();
}

std::string CParlimDoc::CutShortScript() const
{
    // A history run names the command instead; a line number of 0 means the script had not reached
    // its first line.
    if (m_runs.m_bHistoryRunning)
        return platform::Format(kHistoryCommandStopped, m_strReachedLine.c_str());
    if (m_nReachedLineNumber == 0)
        return platform::Format(kScriptStoppedBeforeStart, m_runs.m_strScriptPath.c_str());
    return platform::Format(kScriptStoppedAtLine, m_runs.m_strScriptPath.c_str(), m_nReachedLineNumber,
                            m_strReachedLine.c_str());
}

void CParlimDoc::TellLostLineWhenIdle()
{
    // From the event loop: a box never holds up a wait of this connection,
    // and a closed window or an ending program is told nothing more.
    QMetaObject::invokeMethod(
        this, [this] {
            // Every condition is checked again because the state may change between queuing and
            // running. The exchange empties the report, so a second queued call finds nothing to
            // show.
            if (m_nBusy == 0 && !m_bClosePending && !platform::IsClosing() && !m_strLostLineReport.empty())
                platform::ShowMessage(std::exchange(m_strLostLineReport, {}),
                                      platform::MB_OK | platform::MB_ICONEXCLAMATION);
        },
        Qt::QueuedConnection);
}

void CParlimDoc::WarnIfPinging()
{
    // The exchange clears the flag, so the warning is shown at most once per pinging spell.
    if (std::exchange(m_bPinging, false))
        platform::ShowMessage(LoadResString(IDS_PINGING_WARNING), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void CParlimDoc::DeleteWhenIdle()
{
    // Queued, so the wait that just ended has left the document's code.
    QMetaObject::invokeMethod(
        this, [this] {
            // Checked again because a new wait may have started before this ran; when that wait
            // ends, it calls AfterLastWait again.
            if (m_nBusy == 0)
                delete this;
        },
        Qt::QueuedConnection);
}

void CParlimDoc::SetLogWnd(CLogWnd* window)
{
    m_pLogWnd = window;
    if (window)
        connect(window, &CLogWnd::LogWriteFailed, this, &CParlimDoc::OnLogWriteFailed);
}

CLogWnd* CParlimDoc::GetLogWnd() const
{
    return m_pLogWnd;
}

CTerminalSettings& CParlimDoc::Settings()
{
    return m_host.Settings();
}

std::shared_ptr<void> CParlimDoc::HoldWhileRunning()
{
    // The shared owner keeps one BusyScope, so the document counts as busy until the last copy is
    // released; the void type leaves callers nothing to do with it but hold it.
    return std::make_shared<BusyScope>(*this);
}

bool CParlimDoc::SendsCheckAfterRateChange() const
{
    return m_host.Settings().m_bSendCK;
}

bool CParlimDoc::ChecksAfterRateChange() const
{
    // The check after a rate change applies only during a history run, and only when the setting
    // is on.
    return m_runs.m_bHistoryRunning && SendsCheckAfterRateChange();
}

bool CParlimDoc::UsesSoftwareBreak() const
{
    return m_host.Settings().m_bSoftwareBreak;
}

std::string& CParlimDoc::TypedSoFar(TypedWatch watch)
{
    // Each watcher keeps its own partial text; LoopRecorder, and any value not listed, uses
    // m_strWatchMY.
    switch (watch) {
    case TypedWatch::Baud: return m_strWatchCB;
    case TypedWatch::Recorder: return m_strWatchRY;
    case TypedWatch::Ping: return m_strWatchCS;
    case TypedWatch::LoopRecorder: break;
    }
    return m_strWatchMY;
}

int CParlimDoc::PromptWaitSeconds() const
{
    return m_host.Settings().m_nPromptWait;
}

IReceivedBatchSink* CParlimDoc::ReceivedBytesSink() const
{
    return GetLogWnd();
}

void CParlimDoc::ShowText(std::string_view text)
{
    if (CLogWnd* window = GetLogWnd())
        window->OnAddText(text);
}

void CParlimDoc::SetHexView(bool hex)
{
    m_bHexView = hex;
    // The window's ASCII flag is the inverse of the hex view.
    if (CLogWnd* window = GetLogWnd())
        window->m_bAscii = !hex;
}

std::string CParlimDoc::ReceivedText() const
{
    const CLogWnd* window = GetLogWnd();
    return window != nullptr ? window->GetReceivedText() : std::string();
}

void CParlimDoc::ClearReceivedText()
{
    if (CLogWnd* window = GetLogWnd())
        window->m_strReceived.clear();
}

QWidget* CParlimDoc::DialogParent() const
{
    return m_host.MainWindow();
}

void CParlimDoc::PostFrameCommand(int commandId, bool forConnection)
{
    // A frame-level command is posted with a null target.
    m_host.PostCommand(forConnection ? this : nullptr, commandId);
}

void CParlimDoc::SetTitle(const std::string& title)
{
    m_strTitle = title;
    emit TitleChanged(QString::fromStdString(title));
}

void CParlimDoc::SelectOwnSlot()
{
    // An index past the slot count leaves the current slot as it is, so Load and Save then work on
    // whichever slot is current.
    if (m_nPortIndex < kPortSlotCount)
        m_host.Settings().m_nCurPort = m_nPortIndex;
}

void CParlimDoc::LoadPortConfig()
{
    SelectOwnSlot();
    const CPortSettings& slot = m_host.Settings().CurrentSlot();
    m_portConfig = PortConfig{slot.m_nBaud, slot.m_nStopBits, slot.m_nParity,
                              slot.m_nFlow, slot.m_nPort,     slot.m_nDeviceType};
}

void CParlimDoc::SavePortConfig()
{
    SelectOwnSlot();
    CPortSettings& slot = m_host.Settings().CurrentSlot();
    slot.m_nBaud = m_portConfig.m_nBaud;
    slot.m_nStopBits = m_portConfig.m_nStopBits;
    slot.m_nParity = m_portConfig.m_nParity;
    slot.m_nFlow = m_portConfig.m_nFlow;
    slot.m_nPort = m_portConfig.m_nPort;
    slot.m_nDeviceType = m_portConfig.m_nDeviceType;
}

bool CParlimDoc::ShowConnectWizard()
{
    // An unattended run never shows the wizard and counts as cancelled.
    return !m_host.IsUnattended() && m_host.RunConnectWizard(*this);
}

bool CParlimDoc::OnNewDocument()
{
    // The number of connections before this one becomes the slot index, so the second window uses
    // slot 1.
    m_nPortIndex = m_host.ConnectionCount();
    LoadPortConfig();
    // Without connect-on-startup the wizard comes first. The first open is silent; if it fails,
    // the wizard runs again and a second open reports failure.
    if (!m_host.Settings().CurrentSlot().m_bConnectOnStartup) {
        if (!ShowConnectWizard())
            return false;
        LoadPortConfig();
    }
    if (!OpenPort(false)) {
        if (!ShowConnectWizard())
            return false;
        LoadPortConfig();
        if (!OpenPort(true))
            return false;
    }
    // Counted only once the port is open.
    m_host.CountConnection();
    if (m_host.Settings().CurrentSlot().m_bBreakOnConnect)
        SendBreak();
    if (const std::string script = m_host.TakeStartScript(); !script.empty())
        CScriptLauncher(*this).RunStartScript(script);
    return true;
}

void CParlimDoc::ListPortInOrder(int comNumber)
{
    // Re-listing the same port does nothing; otherwise the listing moves from the old port to the
    // new one.
    if (comNumber == m_nListedComPort)
        return;
    if (m_nListedComPort != 0)
        m_host.UpdateOpenPortOrder(m_nListedComPort, false);
    m_host.UpdateOpenPortOrder(comNumber, true);
    m_nListedComPort = comNumber;
}

void CParlimDoc::SetPortTitle(int comNumber)
{
    std::string title = platform::Format("COM%d:", comNumber);
    // The title becomes "COM3:" or, while logging, "COM3:->" followed by the log path.
    if (m_bLogging)
        title += kLogSuffix + m_logFile.m_strPath;
    SetTitle(title);
}

bool CParlimDoc::OpenPort(bool report)
{
    const CPortSettings& slot = m_host.Settings().CurrentSlot();
    // The slot stores a zero-based port, so slot 0 opens COM1. The line always uses 8 data bits.
    int comNumber = slot.m_nPort + 1;
    m_serial.SetParams(GetLogWnd(), static_cast<std::uint8_t>(comNumber), BaudRateOfCode(slot.m_nBaud),
                       ParityLetter(slot.m_nParity, 'S'), static_cast<std::uint8_t>(slot.m_nStopBits), 8,
                       4096, 128);
    if (m_serial.Open() == S_OK) {
        ListPortInOrder(comNumber);
        SetPortTitle(comNumber);
        return true;
    }
    // On failure the port is closed, and the failure is reported only when asked, so the first try
    // in OnNewDocument stays silent.
    m_serial.Close();
    if (report)
        platform::ShowMessage(platform::Format("Access Denied %s", platform::Format("COM%d", comNumber).c_str()));
    return false;
}

void CParlimDoc::Connect()
{
    // The port is not reopened while a script runs.
    if (m_runs.m_bScriptRunning)
        return;
    SavePortConfig();
    OpenPort(true);
}

void CParlimDoc::ApplyPortSettings()
{
    // The rate is read from string resources starting at IDS_BAUD_FIRST + 1, so code 5 reads
    // IDS_BAUD_FIRST + 6; atol gives 0 for text that is not a number.
    long baud = std::atol(LoadResString(IDS_BAUD_FIRST + 1 + m_portConfig.m_nBaud).c_str());
    char parity = ParityLetter(m_portConfig.m_nParity, 'N');
    // Stop-bit code 2 gives 2, and every other code, 1.5 included, gives 1.
    std::uint8_t stopBits = m_portConfig.m_nStopBits == 2 ? 2 : 1;
    if (!m_serial.SetComm(static_cast<std::uint32_t>(baud), parity, stopBits, 8)) {
        // The refused settings are shown in the same form the status pane uses.
        const platform::LineSettings refused =
            CSerialPort::LineSettingsOf(static_cast<std::uint32_t>(baud), parity, stopBits, 8);
        platform::ShowMessage(platform::Format("COM%d cannot be set to %s.", static_cast<int>(m_serial.ComPort()),
                                               LineText(refused).c_str()),
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    // The title is refreshed whether or not the line took the settings.
    SetPortTitle(m_serial.ComPort());
}

std::string CParlimDoc::GetStatusText() const
{
    if (!IsConnected())
        return "Disconnected";
    if (IsLineHeld())
        return "Line busy";
    platform::LineSettings dcb;
    m_serial.GetDCB(dcb);
    return LineText(dcb);
}

void CParlimDoc::ClosePort()
{
    if (IsConnected())
        m_serial.Close();
}

void CParlimDoc::SendBreak()
{
    // A break clears the pinging flag, so WarnIfPinging says nothing afterwards.
    m_bPinging = false;
    // A software break is the three bytes "==="; otherwise a hardware break of kBreakMilliseconds.
    if (m_host.Settings().m_bSoftwareBreak)
        m_serial.Write("===", 3);
    else
        m_serial.SendBreak(kBreakMilliseconds);
}

// Reads one byte at a time until none is left, skips zero bytes, and returns true on '>', which
// stays in the reply. Between drains it pumps events; a quit, a read failure or the deadline
// returns false. A wait of 0 seconds returns false at once, without reading.
bool CParlimDoc::WaitForPrompt(std::string& reply, std::uint16_t seconds)
{
    reply.clear();
    if (seconds == 0)
        return false;
    // Pumped events may close the window, so the document is held until the wait ends.
    BusyScope busy(*this);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        char byte = 0;
        std::uint32_t count = 0;
        do {
            if (m_serial.Read(&byte, 1, &count) == E_FAIL)
                return false;
            if (count == 1 && byte != 0) {
                reply += byte;
                if (byte == '>')
                    return true;
            }
        } while (count == 1);
        if (platform::PumpMessages() == platform::PUMP_QUIT)
            return false;
        // The deadline is checked after pumping, so a 5-second wait can overrun by one pump.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

void CParlimDoc::SetLogging(bool on)
{
    m_bLogging = on;
    CLogWnd* window = GetLogWnd();
    std::size_t suffix = m_strTitle.find(kLogSuffix);
    if (on) {
        // The suffix is added only if it is absent, and it is erased only if found past position
        // 0.
        if (suffix == std::string::npos)
            m_strTitle += kLogSuffix + m_logFile.m_strPath;
        if (window)
            window->m_hLogFile = m_logFile.m_hFile;
    } else {
        if (suffix != std::string::npos && suffix > 0)
            m_strTitle.erase(suffix);
        if (window)
            window->m_hLogFile = -1;
    }
    // The window's byte count starts again at both a start and a stop.
    if (window)
        window->m_nLogBytes = 0;
    SetTitle(m_strTitle);
}

void CParlimDoc::OnLogWriteFailed()
{
    // The window stops using the handle before the file is closed.
    SetLogging(false);
    m_logFile.Close();
}

void CParlimDoc::SendKey(char ch)
{
    // A recovery or a detection owns the line: the key cannot go out, and
    // the user hears so.
    if (IsLineHeld()) {
        QApplication::beep();
        return;
    }
    if (m_host.Settings().m_bEcho)
        EchoKey(ch);
    // Echo comes first, so it shows the typed case, while the line, the history and the watchers
    // get the capital.
    if (m_portConfig.m_nDeviceType == kGlissom && ch >= 'a' && ch <= 'z')
        ch = static_cast<char>(ch - 'a' + 'A');
    // A CR or LF starts the window's received text anew.
    if (ch == kCR || ch == kLF) {
        if (CLogWnd* window = GetLogWnd())
            window->m_strReceived.clear();
    }
    m_serial.Write(&ch, 1);
    CaptureHistory(ch);
    WatchTypedCharacter(ch);
}

void CParlimDoc::EchoKey(char ch)
{
    CLogWnd* window = GetLogWnd();
    if (!window)
        return;
    // CR is echoed as CR LF; backspace as "\b \b", which blanks the character on screen.
    if (ch == kCR)
        window->OnAddText("\r\n");
    else if (ch == kBackspace)
        window->OnAddText("\b \b");
    else
        window->OnAddText(&ch, 1);
}

void CParlimDoc::CaptureHistory(char ch)
{
    if (m_portConfig.m_nDeviceType == kGlissom) {
        // Commands of this instrument start with a capital (or "?", "@"): the
        // next one ends the line before it and starts the new line.
        if (!m_strTypedLine.empty()) {
            // The range '?' to 'Z' covers '?', '@' and the capitals. Typing "AB1C" stores "A" on
            // 'B' and "B1" on 'C', leaving "C" in progress; a line can begin only with a capital.
            if (ch >= '?' && ch <= 'Z') {
                m_history.push_back(m_strTypedLine);
                m_strTypedLine.clear();
            }
            m_strTypedLine += ch;
        } else if (ch >= 'A' && ch <= 'Z') {
            m_strTypedLine += ch;
        }
        return;
    }
    // For other devices, CR stores the line, even an empty one; backspace removes one character;
    // every other character, LF included, is appended.
    if (ch == kCR) {
        m_history.push_back(m_strTypedLine);
        m_strTypedLine.clear();
    } else if (ch == kBackspace) {
        if (!m_strTypedLine.empty())
            m_strTypedLine.pop_back();
    } else {
        m_strTypedLine += ch;
    }
}

void CParlimDoc::WatchTypedCharacter(char ch)
{
    // A watcher may dispatch a command that waits or closes the window, so the document is held
    // meanwhile.
    BusyScope busy(*this);
    // A recovery command runs at once, for this connection and through its update rule.
    auto runCommand = [this](int id) { m_host.DispatchCommand(*this, id); };
    CTypedCommandWatchers(*this, runCommand).Watch(ch);
}

bool CParlimDoc::DetectInstrumentForScript(const std::function<void()>& pause)
{
    // Without an open port, nothing is searched and no dialog appears.
    if (!IsConnected())
        return false;
    BusyScope busy(*this);
    CProcessDlg progress;
    progress.Create(m_host.MainWindow());
    CInstrumentDetector detector(*this, CInstrumentDetector::Variant::Script);
    if (pause)
        detector.SetPause(pause);
    const CInstrumentDetector::Result result = detector.DetectInstrument(progress);
    if (result.found)
        TakeDetectedBaud(result.baudCode);
    else if (CLogWnd* window = GetLogWnd())
        window->OnAddText("\n[ ADCP NOT FOUND ]\n\n");
    return result.found;
}

bool CParlimDoc::DetectInstrumentForPage(QWidget* page)
{
    if (!IsConnected())
        return false;
    BusyScope busy(*this);
    CProcessDlg progress;
    progress.Create(page);
    const CInstrumentDetector::Result result =
        CInstrumentDetector(*this, CInstrumentDetector::Variant::Page).DetectInstrument(progress);
    if (result.found)
        TakeDetectedBaud(result.baudCode);
    return result.found;
}

void CParlimDoc::TakeDetectedBaud(std::int32_t baudCode)
{
    m_portConfig.m_nBaud = baudCode;
    // Parity code 2 is N, and stop-bit code 0 gives 1 stop bit in ApplyPortSettings;
    // SavePortConfig writes all three into this connection's slot.
    m_portConfig.m_nParity = 2;
    m_portConfig.m_nStopBits = 0;
    SavePortConfig();
}

void CParlimDoc::BuildCommandTable()
{
    // The connection commands are registered first, then the status-pane rules.
    CConnectionCommandTable::Register(*this, m_commands);
    m_commands.AddUpdateRule(ID_INDICATOR_TITLE, [this](CCmdUI& ui) { OnUpdatePaneTitle(ui); });
    m_commands.AddUpdateRule(ID_INDICATOR_SETTINGS, [this](CCmdUI& ui) { OnUpdatePaneStatus(ui); });
    m_commands.AddUpdateRule(ID_INDICATOR_LOG, [this](CCmdUI& ui) { OnUpdatePaneLog(ui); });
    m_commands.AddUpdateRule(ID_INDICATOR_HEX, [this](CCmdUI& ui) { OnUpdatePaneHex(ui); });
    m_commands.AddUpdateRule(ID_INDICATOR_SCRIPT, [this](CCmdUI& ui) { OnUpdatePaneScript(ui); });
}

void CParlimDoc::UpdateBreakPicture() const
{
    m_host.UpdateBreakPicture();
}

void CParlimDoc::OnUpdatePaneTitle(CCmdUI& ui) const
{
    ui.SetText(m_strTitle);
}

void CParlimDoc::OnUpdatePaneStatus(CCmdUI& ui) const
{
    ui.SetText(GetStatusText());
}

void CParlimDoc::OnUpdatePaneLog(CCmdUI& ui) const
{
    const bool blink = m_host.BlinkPhase();
    // The blink phase swaps the text for blanks of the same width, so the pane flashes while
    // logging.
    ui.SetText(!m_bLogging ? "F3: Log OFF" : blink ? "F3: Log ON" : "F3:       ");
}

void CParlimDoc::OnUpdatePaneHex(CCmdUI& ui) const
{
    ui.SetText(m_bHexView ? "F4: HEX" : "F4: ASCII");
}

void CParlimDoc::OnUpdatePaneScript(CCmdUI& ui) const
{
    const bool blink = m_host.BlinkPhase();
    // Flashes the same way while a script runs.
    ui.SetText(!m_runs.m_bScriptRunning ? "F2: Script OFF" : blink ? "F2: Script ON" : "F2:          ");
}

void CParlimDoc::OnRecoverRecorder()
{
    // Held for the whole recovery, which works on the line.
    BusyScope busy(*this);
    CRecorderRecovery(*this).RecoverRecorder();
}

void CParlimDoc::OnRecoverLoopRecorder()
{
    BusyScope busy(*this);
    CRecorderRecovery(*this).RecoverLoopRecorder();
}

// Connection commands; script, history and log commands.

void CParlimDoc::OnSendBreak()
{
    // A break is ignored while disconnected or while a script runs.
    if (IsConnected() && !m_runs.m_bScriptRunning)
        SendBreak();
}

void CParlimDoc::OnPcTimeToAdcp()
{
    // A helper is built for each call, with the main window as the dialog parent.
    CConnectionCommands(*this, DialogParent()).PcTimeToAdcp();
}

void CParlimDoc::OnSendBinaryCommand()
{
    CConnectionCommands(*this, DialogParent()).SendBinaryCommand();
}

void CParlimDoc::OnSendBytes()
{
    CConnectionCommands(*this, DialogParent()).SendBytes();
}

void CParlimDoc::OnPaste()
{
    CConnectionCommands(*this, DialogParent()).Paste();
}

void CParlimDoc::OnConnect()
{
    if (!m_runs.m_bScriptRunning)
        Connect();
}

void CParlimDoc::OnDisconnect()
{
    if (IsConnected())
        ClosePort();
}

void CParlimDoc::OnProperties()
{
    // Saved so the dialog edits this connection's values, and reloaded afterwards. An open port
    // takes the new settings at once; otherwise only the listed port changes, to the new port
    // number plus one.
    SavePortConfig();
    m_host.EditConnectionProperties(*this);
    LoadPortConfig();
    if (IsConnected())
        ApplyPortSettings();
    else
        ListPortInOrder(m_portConfig.m_nPort + 1);
}

void CParlimDoc::OnOptions()
{
    SavePortConfig();
    m_host.EditOptions();
    LoadPortConfig();
}

void CParlimDoc::OnClearWindow()
{
    if (CLogWnd* window = GetLogWnd())
        window->Clear();
}

void CParlimDoc::OnHexAscii()
{
    SetHexView(!m_bHexView);
}

void CParlimDoc::OnHelpContents()
{
    platform::ShowHelpPage();
}

void CParlimDoc::OnSendScript()
{
    CScriptLauncher(*this).SendScript();
}

void CParlimDoc::OnRunScript()
{
    CScriptLauncher(*this).RunScript();
}

void CParlimDoc::OnCommandHistory()
{
    CScriptLauncher(*this).CommandHistory();
}

void CParlimDoc::OnLogToFile()
{
    // Logging can start or stop only while connected.
    if (IsConnected())
        StartStopLogging();
}

void CParlimDoc::StartStopLogging()
{
    CLogSwitch(*this).StartStop();
}

void CParlimDoc::OnEditScript()
{
    OpenChosenInEditor(true);
}

void CParlimDoc::OnViewLogFile()
{
    OpenChosenInEditor(false);
}

void CParlimDoc::OpenChosenInEditor(bool scriptMode)
{
    CScListDG chooser(m_host.Settings(), scriptMode, true, m_host.MainWindow());
    // The editor opens only when the chooser ends with OK.
    if (chooser.DoModal() == platform::IDOK)
        CTextEditor::Open(chooser.GetSelection());
}
