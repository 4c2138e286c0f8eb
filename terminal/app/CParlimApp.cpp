/*
 * Runs the terminal's application object from start to end. InitInstance first offers a
 * command-line script to a running instance and goes no further unless none answers. It then loads
 * the settings, builds the main window, reopens the ports named in the stored order and listens
 * for scripts handed over by later starts. Refusals from the listening side are held while a
 * handed-over script waits and are shown later. ExitInstance and a closing main window both end in
 * EndProgram, which m_bEnded keeps to one run.
 */
#include "CParlimApp.h"

#include "CAboutDlg.h"
#include "CParlimDoc.h"
#include "CParlimMF.h"
#include "CSettingsSheets.h"
#include "CScriptHandOver.h"
#include "CScriptLauncher.h"
#include "CShellRegistration.h"
#include "Format.h"
#include "MessagePump.h"
#include "Messages.h"
#include "PortProbe.h"
#include "Settings.h"
#include "resource.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

using namespace parlim;

namespace {

constexpr const char* kComPrefix = "COM";
constexpr std::size_t kMaxComDigits = 3;

// Each token ends with a space so tokens in the stored order stay apart; 5 gives "COM05 " and 12
// gives "COM12 ".
std::string OrderToken(int comNumber)
{
    return platform::Format("COM%02d ", comNumber);
}

// COM numbers of the "Order" text in list order, at most one per slot.
std::vector<int> ParseOrder(const std::string& order)
{
    std::vector<int> numbers;
    std::size_t position = 0;
    // Stops once kPortSlotCount numbers are found, so any later entries are ignored.
    while (numbers.size() < kPortSlotCount) {
        std::size_t found = order.find(kComPrefix, position);
        if (found == std::string::npos)
            break;
        // 3 is the length of kComPrefix; at most kMaxComDigits digits are read, so "COM1234" reads
        // as 123 and the search goes on from the "4".
        std::size_t digits = found + 3;
        std::size_t end = digits;
        while (end < order.size() && end - digits < kMaxComDigits
               && std::isdigit(static_cast<unsigned char>(order[end])))
            ++end;
        // A prefix with no digits gives 0, which the range check drops, as it drops numbers above
        // kMaxComNumber; "COM01 COM12 " gives 1, then 12.
        int number = end > digits ? std::stoi(order.substr(digits, end - digits)) : 0;
        if (number > 0 && number <= kMaxComNumber)
            numbers.push_back(number);
        position = end;
    }
    return numbers;
}

} // namespace

// The command table is filled before any command can be dispatched.
CParlimApp::CParlimApp()
{
    BuildCommandTable();
}

CParlimApp::~CParlimApp()
{
    // The hand-over goes first: its callbacks reach the main window through this object, so none
    // may run once the window is gone.
    m_handOver.reset();
    m_pMainWnd.reset();
}

bool CParlimApp::InitInstance(const std::vector<std::string>& parameters)
{
    m_cmdInfo.ParseCommandLine(parameters);
    const CScriptHandOver::Answer handOver = HandOverScript();
    // A script handed to a running instance ends this start: Accepted exits with 0, Refused prints
    // the reason and exits with 1; only NoInstance goes on.
    if (handOver.m_outcome != CScriptHandOver::Outcome::NoInstance) {
        if (handOver.m_outcome == CScriptHandOver::Outcome::Refused)
            std::fprintf(stderr, "%s: %s\n", platform::ProgramName().c_str(), handOver.m_strReason.c_str());
        m_nExitCode = handOver.m_outcome == CScriptHandOver::Outcome::Accepted ? 0 : 1;
        return false;
    }
    // Checked after the hand-over, so a start with no display can still pass its script to a
    // running instance.
    if (m_bDisplayMissing) {
        std::fprintf(stderr, "%s: no display.\n", platform::ProgramName().c_str());
        m_nExitCode = 1;
        return false;
    }
    LoadPortSettings();
    // A hand-over left by an instance that ended before taking it up must
    // not run by surprise at the next F2.
    platform::WriteProfileString(kSectionSettings, kValueOutsideScriptPath, "");
    m_pMainWnd = std::make_unique<CParlimMF>(*this);
    RegisterScriptFileType();

    std::string order = platform::GetProfileString(kSectionSettings, kValueOrder);
    // The stored order is cleared right after it is read, before any port reopens;
    // RestoreOpenPorts works only from the copy taken here.
    platform::WriteProfileString(kSectionSettings, kValueOrder, "");
    int connections = RestoreOpenPorts(order);
    // One ID_FILE_NEW is posted per restored connection; RestoreOpenPorts returns at least 1, so
    // every start that gets here posts one.
    for (int i = 0; i < connections; ++i)
        m_pMainWnd->PostCommand(nullptr, ID_FILE_NEW);

    m_handOver = std::make_unique<CScriptHandOver>();
    // The third callback runs when a script told yes is never confirmed, and tells the user it was
    // not run.
    m_handOver->Listen([this](const std::string& path) { return VetHandedOverScript(path); },
                       [this](const std::string& path) { TakeHandedOverScript(path); },
                       [this](const std::string& path) {
                           TellRefusal(platform::Format(CScriptHandOver::kNoAnswer, path.c_str()));
                       });
    m_pMainWnd->show();
    return true;
}

void CParlimApp::ExitInstance()
{
    EndProgram();
}

CScriptHandOver::Answer CParlimApp::HandOverScript()
{
    if (m_cmdInfo.m_strScriptFile.empty())
        return {};
    return CScriptHandOver::HandOver(m_cmdInfo.m_strScriptFile);
}

std::string CParlimApp::VetHandedOverScript(const std::string& path)
{
    // The file itself is checked first; only a file that passes is put to the active connection,
    // and any refusal is told to the user as well.
    std::string refusal = CScriptLauncher::ScriptFileRefusal(path);
    if (refusal.empty())
        refusal = AskActiveConnection(path, [&](CScriptLauncher& launcher) { return launcher.HandOverRefusal(path); });
    if (!refusal.empty())
        TellRefusal(refusal);
    return refusal;
}

void CParlimApp::TakeHandedOverScript(const std::string& path)
{
    const std::string refusal =
        AskActiveConnection(path, [&](CScriptLauncher& launcher) { return launcher.TakeUpHandOver(path); });
    // On success the main window is brought to the front.
    if (refusal.empty())
        m_pMainWnd->BringToFront();
    else
        TellRefusal(refusal);
}

std::string CParlimApp::AskActiveConnection(const std::string& path,
                                            const std::function<std::string(CScriptLauncher&)>& ask)
{
    // With no main window or no active document, the answer is kHandOverWithoutWindow with the
    // path filled in.
    CParlimDoc* document = m_pMainWnd ? m_pMainWnd->ActiveDocument() : nullptr;
    if (!document)
        return platform::Format(kHandOverWithoutWindow, path.c_str());
    CScriptLauncher launcher(*document);
    return ask(launcher);
}

void CParlimApp::TellRefusal(const std::string& refusal)
{
    // While a handed-over script waits, refusals collect in m_heldRefusals for OnShowHeldRefusals.
    if (CScriptLauncher::HandOverWaits())
        m_heldRefusals.push_back(refusal);
    else
        CScriptLauncher::TellLater(refusal);
}

void CParlimApp::OnShowHeldRefusals()
{
    if (CScriptLauncher::HandOverWaits())
        return;
    // std::exchange empties the list before any box shows, so a refusal added while a box is open
    // goes into the new list for a later call, not into this loop.
    for (const std::string& refusal : std::exchange(m_heldRefusals, {}))
        platform::ShowMessage(refusal);
}

void CParlimApp::OnAppExit()
{
    m_bExiting = true;
    if (m_pMainWnd)
        m_pMainWnd->close();
}

void CParlimApp::OnQuitSignal()
{
    if (!m_pMainWnd)
        return;
    // An exit under way ends by itself, every wait in it being bounded; the
    // signal only closes a window that opened since.
    if (m_bExiting) {
        m_pMainWnd->CloseOtherWindows();
        return;
    }
    OnAppExit();
}

void CParlimApp::EndProgram()
{
    // A start that handed its script over never touched the settings.
    if (!m_pMainWnd || std::exchange(m_bEnded, true))
        return;
    m_bExiting = true;
    // Set first so PostCommand shows held refusals at once instead of posting them.
    platform::SetClosing(true);
    // A message on the way may let the event loop close a window.
    std::vector<QPointer<CParlimDoc>> documents;
    // QPointer becomes null for a document destroyed meanwhile, and both loops skip it.
    for (CParlimDoc* document : m_pMainWnd->Documents())
        documents.emplace_back(document);
    for (const QPointer<CParlimDoc>& document : documents) {
        if (document)
            document->EndRecoveryAtOnce();
    }
    // Saved after every recovery is cancelled and before any connection ends, the order the header
    // gives.
    SavePortSettings();
    for (const QPointer<CParlimDoc>& document : documents) {
        if (document)
            document->EndConnection();
    }
}

void CParlimApp::OnMainWindowClosing()
{
    EndProgram();
}

void CParlimApp::OnAppAbout()
{
    CAboutDlg about(m_pMainWnd.get());
    about.exec();
}

void CParlimApp::OnFileNew()
{
    if (m_pMainWnd)
        m_pMainWnd->OpenConnection();
}

void CParlimApp::BuildCommandTable()
{
    // Each handler captures this, so the table must not outlive the object that owns it.
    m_commands.Add(ID_FILE_NEW, [this] { OnFileNew(); });
    m_commands.Add(ID_APP_ABOUT, [this] { OnAppAbout(); });
    m_commands.Add(ID_APP_EXIT, [this] { OnAppExit(); });
    m_commands.Add(ID_SHOW_HELD_REFUSALS, [this] { OnShowHeldRefusals(); });
}

void CParlimApp::LoadPortSettings()
{
    std::vector<std::uint8_t> config = platform::GetProfileBinary(kSectionPortSettings, kValueConfig);
    // A stored table that is empty or larger than kPortTableBytes is ignored and the defaults
    // stay; otherwise slot 0 takes the saved first entry, and RestoreOpenPorts fills slots later.
    if (!config.empty() && config.size() <= static_cast<std::size_t>(kPortTableBytes)) {
        m_SavedPortSettings = DeserialisePortTable(config);
        m_settings.m_PortSettings[0] = m_SavedPortSettings[0];
    }
    // Defaults: send CK and echo on, software break off, prompt wait 0; echo is on only for a
    // stored 1, while the other two flags take any nonzero value.
    m_settings.m_bSendCK = platform::GetProfileInt(kSectionSettings, kValueSendCK, 1) != 0;
    m_settings.m_bSoftwareBreak = platform::GetProfileInt(kSectionSettings, kValueSoftwareBreak, 0) != 0;
    m_settings.m_bEcho = platform::GetProfileInt(kSectionSettings, kValueEcho, 1) == 1;
    m_settings.m_nPromptWait = platform::GetProfileInt(kSectionSettings, kValuePromptWait, 0);
}

void CParlimApp::SavePortSettings()
{
    // The port table is written and synced first; if that sync fails, the four option values are
    // not written.
    platform::WriteProfileBinary(kSectionPortSettings, kValueConfig, SerialisePortTable(m_settings.m_PortSettings));
    if (!platform::SyncProfile())
        return;
    platform::WriteProfileInt(kSectionSettings, kValueSendCK, m_settings.m_bSendCK ? 1 : 0);
    platform::WriteProfileInt(kSectionSettings, kValueSoftwareBreak, m_settings.m_bSoftwareBreak ? 1 : 0);
    platform::WriteProfileInt(kSectionSettings, kValueEcho, m_settings.m_bEcho ? 1 : 0);
    platform::WriteProfileInt(kSectionSettings, kValuePromptWait, m_settings.m_nPromptWait);
    platform::SyncProfile();
}

void CParlimApp::UpdateOpenPortOrder(int comNumber, bool add)
{
    // The token is removed wherever it is and, when adding, appended, so an added port always ends
    // up last; removing an absent port writes nothing.
    std::string order = platform::GetProfileString(kSectionSettings, kValueOrder);
    const std::string token = OrderToken(comNumber);
    std::size_t found = order.find(token);
    if (found != std::string::npos)
        order.erase(found, token.size());
    else if (!add)
        return;
    if (add)
        order += token;
    platform::WriteProfileString(kSectionSettings, kValueOrder, order);
}

int CParlimApp::RestoreOpenPorts(const std::string& order)
{
    // A port whose probe fails is marked used at once and gets no slot in either pass.
    const std::vector<int> ports = ParseOrder(order);
    std::vector<bool> used(ports.size(), false);
    for (std::size_t i = 0; i < ports.size(); ++i)
        used[i] = !PortProbe::CanOpen(ports[i]);

    // Saved slots hold the port zero-based, so COM3 matches m_nPort 2; the first matching slot
    // wins.
    auto savedSlotFor = [this](int comNumber, bool connectOnStartupOnly) -> const CPortSettings* {
        for (const CPortSettings& slot : m_SavedPortSettings) {
            if (slot.m_nPort == comNumber - 1 && (!connectOnStartupOnly || slot.m_bConnectOnStartup))
                return &slot;
        }
        return nullptr;
    };

    int nextSlot = 0;
    int count = 0;
    // First pass: free ports whose saved slot connects on startup take slots in list order and are
    // counted as connections.
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const CPortSettings* saved = used[i] ? nullptr : savedSlotFor(ports[i], true);
        if (saved && nextSlot < kPortSlotCount) {
            m_settings.m_PortSettings[nextSlot++] = *saved;
            used[i] = true;
            ++count;
        }
    }
    // The ports still unused passed the probe above; probing again would reopen them.
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (used[i])
            continue;
        // Second pass: the remaining free ports put their saved settings into the slots left,
        // without being counted.
        const CPortSettings* saved = savedSlotFor(ports[i], false);
        if (saved && nextSlot < kPortSlotCount)
            m_settings.m_PortSettings[nextSlot++] = *saved;
    }
    // At least 1, so a start whose order names no free port still posts one ID_FILE_NEW.
    return std::max(count, 1);
}

void CParlimApp::RegisterScriptFileType()
{
    QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With no writable data location, the file type is not registered.
    if (dataHome.isEmpty())
        return;
    CShellRegistration(dataHome.toStdString())
        .Register(QCoreApplication::applicationFilePath().toStdString());
}

QWidget* CParlimApp::MainWindow() const
{
    return m_pMainWnd.get();
}

void CParlimApp::CountConnection()
{
    // Capped at kPortSlotCount.
    if (m_nConnections < kPortSlotCount)
        ++m_nConnections;
}

std::string CParlimApp::TakeStartScript()
{
    // The start script is handed out once: the member is left empty, so every later call gets an
    // empty string.
    return std::exchange(m_cmdInfo.m_strScriptFile, std::string());
}

void CParlimApp::PostCommand(CParlimDoc* document, int commandId)
{
    // Once the program closes no event loop comes back to a post.
    if (commandId == ID_SHOW_HELD_REFUSALS && platform::IsClosing()) {
        OnShowHeldRefusals();
        return;
    }
    if (m_pMainWnd)
        m_pMainWnd->PostCommand(document, commandId);
}

void CParlimApp::DispatchCommand(CParlimDoc& document, int commandId)
{
    // With a main window the command goes along the chain built for the document; without one,
    // only the document's own commands see it.
    if (m_pMainWnd)
        CommandRouter::Dispatch(m_pMainWnd->ChainFor(&document), commandId);
    else
        CommandRouter::Dispatch({&document.Commands()}, commandId);
}

bool CParlimApp::BlinkPhase() const
{
    // False while there is no main window.
    return m_pMainWnd && m_pMainWnd->m_bBlink;
}

void CParlimApp::UpdateBreakPicture()
{
    if (m_pMainWnd)
        m_pMainWnd->ShowBreakPicture(m_settings.m_bSoftwareBreak);
}

bool CParlimApp::RunConnectWizard(CParlimDoc& document)
{
    return CSettingsSheets::RunConnectWizard(m_settings, document, m_pMainWnd.get());
}

void CParlimApp::EditConnectionProperties(CParlimDoc& document)
{
    CSettingsSheets::EditConnectionProperties(m_settings, document, m_pMainWnd.get());
}

void CParlimApp::EditOptions()
{
    CSettingsSheets::EditOptions(m_settings, m_pMainWnd.get());
}
