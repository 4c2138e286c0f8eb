/*
 * Runs the terminal in process and tests it through its windows. The tests cover startup from
 * saved port slots, typed keys and what reaches the instrument, titles and status panes, and the
 * connect wizard and properties sheet played by SheetDriver. They also cover the Window menu,
 * toolbar pictures, help, the settings written at exit, and second starts of the program. A second
 * start is a separate process with its own config directory that hands a script to the running
 * instance. Its exit code and error output tell whether the running instance took the script, and
 * the Order profile string lists the ports held by open windows.
 */
#include "AbsentDisplay.h"
#include "CLogWnd.h"
#include "CParlimCF.h"
#include "CParlimDoc.h"
#include "CParlimVW.h"
#include "CPropertySheet.h"
#include "DialogDriver.h"
#include "FakeDesktop.h"
#include "InProcessTerminal.h"
#include "RunningProgram.h"
#include "SecondStart.h"
#include "SerialLine.h"
#include "CScListDG.h"
#include "CCmdHistDG.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <set>

namespace {

using namespace std::chrono_literals;

// Port number for a second pty, mapped by tests that open two connection windows.
constexpr int kSecondPort = 4;

// Plays the user of the connect wizard: each step runs once a property
// sheet is the modal window, one step per timer tick.
class SheetDriver {
public:
    using Step = std::function<void(CPropertySheet&)>;

    explicit SheetDriver(std::deque<Step> steps) : m_steps(std::move(steps))
    {
        // Ticks with no modal property sheet, or with no steps left, do nothing, so each step
        // waits until a sheet is showing; the timer keeps running until the driver is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* sheet = qobject_cast<CPropertySheet*>(QApplication::activeModalWidget());
            if (!sheet || m_steps.empty())
                return;
            // The step is popped before it runs, so Done turns true as soon as the last step is
            // taken, before that step has returned.
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            step(*sheet);
        });
        m_timer.start(20);
    }
    bool Done() const { return m_steps.empty(); }

    static Step Click(int id)
    {
        // Clicks the sheet's button with the given control id.
        return [id](CPropertySheet& sheet) { Control<QPushButton>(&sheet, id)->click(); };
    }

private:
    std::deque<Step> m_steps;
    QTimer m_timer;
};

// Fixture for the window tests: Doc and Window follow whichever connection window is active, and
// Pane refreshes the command UI before reading a status pane.
class ParlimWindows : public InProcessTerminal {
protected:
    CParlimMF* Frame() const { return m_app->MainFrame(); }
    CParlimDoc* Doc() const { return Frame()->ActiveDocument(); }
    CLogWnd* Window() const { return Doc()->GetLogWnd(); }
    QString Pane(int id) const
    {
        Frame()->UpdateCommandUI();
        return Frame()->PaneText(id);
    }
    // Ports of the open connection windows, as stored in the profile.
    static std::string Order() { return platform::GetProfileString(kSectionSettings, kValueOrder); }
    // Script path handed over by a second start and not yet taken up.
    static std::string HandedOver() { return platform::GetProfileString(kSectionSettings, kValueOutsideScriptPath); }

    std::unique_ptr<QProcess> StartSecond(const std::string& script, const QString& display = {})
    {
        // The second instance runs with m_secondConfig as its settings place, which one test
        // checks is left empty.
        return ::StartSecond(m_secondConfig.Path(), script, display);
    }
    // Finds the Window menu by its title text; returns nullptr if the menu bar has none.
    QMenu* WindowMenu() const
    {
        for (QAction* action : Frame()->menuBar()->actions()) {
            if (action->text() == "&Window")
                return action->menu();
        }
        return nullptr;
    }

    TempDir m_secondConfig;
    TempDir m_scripts;

    // Return and Tab go as their keys; any other character goes as its Latin-1 code, so only
    // Latin-1 text can be typed this way.
    void Type(const QString& keys)
    {
        for (QChar key : keys) {
            if (key == '\r')
                QTest::keyClick(Window(), Qt::Key_Return);
            else if (key == '\t')
                QTest::keyClick(Window(), Qt::Key_Tab);
            else
                QTest::keyClick(Window(), key.toLatin1());
        }
    }
};

} // namespace

TEST_F(ParlimWindows, SavedTableConnectsAtStartAndTypedKeysGoOutOneByOne)
{
    // One saved slot for kPort with device type 0; Start(1) then opens one window on it.
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    EXPECT_EQ(Doc()->GetTitle(), "COM3:");
    EXPECT_EQ(Frame()->windowTitle(), "Parlim - Halvorn Pemberlin - [COM3:]");
    EXPECT_EQ(Pane(ID_INDICATOR_SETTINGS), "9600, N, 8, 1");
    EXPECT_EQ(Pane(ID_INDICATOR_TITLE), "COM3:");
    // Order lists each port with a two-digit number followed by a blank.
    EXPECT_EQ(Order(), "COM03 ");

    Type("r");
    ASSERT_TRUE(PumpUntil([&] { return m_instrument.Received() == "r"; }));
    // A key press carrying é is sent, yet the exact comparison below shows it never reached the
    // instrument.
    QKeyEvent highCharacter(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
    QApplication::sendEvent(Window(), &highCharacter);
    Type("s\bA\r");
    // Backspace goes out raw, yet the line shown and kept as history has the s removed, giving rA.
    ASSERT_TRUE(PumpUntil([&] { return m_instrument.Received() == "rs\bA\r"; }));
    ASSERT_TRUE(PumpUntil([&] { return Window()->Lines().size() >= 2; }));
    EXPECT_EQ(Window()->Lines().front(), "rA");
    Type("\r");
    // A bare Return adds an empty history entry.
    EXPECT_EQ(Doc()->GetCommandHistory(), (std::list<std::string>{"rA", ""}));
    Type("\t");
    ASSERT_TRUE(PumpUntil([&] { return m_instrument.Received() == "rs\bA\r\r\t"; }));
}

TEST_F(ParlimWindows, GlissomUpperCasesAndSplitsHistoryAtCapitals)
{
    // Device type 2 gives the upper-casing behaviour tested here.
    SaveStartupSlots({{kPort, 2}});
    Start(1);
    Type("abc\r");
    ASSERT_TRUE(PumpUntil([&] { return m_instrument.Received() == "ABC\r"; }));
    EXPECT_EQ(Window()->Lines().front(), "abc");
    Type("wp10");
    ASSERT_TRUE(PumpUntil([&] { return m_instrument.Received() == "ABC\rWP10"; }));
    // Each capital starts a new history entry: ABC\r gives A, B and C\r, and WP10 gives W, with
    // P10 still being typed.
    EXPECT_EQ(Doc()->GetCommandHistory(), (std::list<std::string>{"A", "B", "C\r", "W"}));
    EXPECT_EQ(Doc()->TypedLine(), "P10");
    // "?" ends a line like a capital and starts the next one; on an empty
    // line it starts nothing.
    Type("?");
    EXPECT_EQ(Doc()->GetCommandHistory().back(), "P10");
    EXPECT_EQ(Doc()->TypedLine(), "?");
    Doc()->TypedLine().clear();
    Type("?1");
    EXPECT_EQ(Doc()->TypedLine(), "");
}

TEST_F(ParlimWindows, LoggingTitlesAndSettingsWrittenAtExit)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    TempDir logs;
    // S_OK is the success result; the log file must exist before logging is turned on.
    ASSERT_EQ(Doc()->LogFile().Create(logs.File("run.log"), true), S_OK);
    Doc()->SetLogging(true);
    const std::string logged = "COM3:->" + logs.File("run.log");
    EXPECT_EQ(Doc()->GetTitle(), logged);
    EXPECT_EQ(Pane(ID_INDICATOR_TITLE).toStdString(), logged);
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "Parlim - Halvorn Pemberlin - [" + logged + "]");
    Doc()->SetLogging(false);
    EXPECT_EQ(Doc()->GetTitle(), "COM3:");

    // Changed after startup, so the values checked below can only have been written by closing.
    m_app->Settings().CurrentSlot().m_nBaud = 8;
    m_app->Settings().m_bEcho = false;
    // Closing the frame and destroying the application is what writes the settings.
    Frame()->close();
    m_app.reset();
    EXPECT_EQ(Order(), "COM03 ");
    PortTable stored = DeserialisePortTable(platform::GetProfileBinary(kSectionPortSettings, kValueConfig));
    EXPECT_EQ(stored[0].m_nBaud, 8);
    // The port is stored zero-based, as one less than the COM number.
    EXPECT_EQ(stored[0].m_nPort, kPort - 1);
    EXPECT_EQ(platform::GetProfileInt(kSectionSettings, kValueEcho, -1), 0);
}

TEST_F(ParlimWindows, ClosingAWindowWhileRunningDropsItsPortFromOrder)
{
    PtyPair second;
    second.MapTo(kSecondPort);
    SaveStartupSlots({{kPort, 0}, {kSecondPort, 0}});
    Start(2);
    EXPECT_EQ(Order(), "COM03 COM04 ");
    // Two saved slots open two windows, placed one below the other rather than maximized.
    QList<QMdiSubWindow*> windows = Frame()->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_FALSE(windows[0]->isMaximized());
    EXPECT_FALSE(windows[1]->isMaximized());
    EXPECT_LT(windows[0]->geometry().bottom(), windows[1]->geometry().top());

    windows[0]->close();
    ASSERT_TRUE(PumpUntil([&] { return Frame()->Documents().size() == 1; }));
    // Closing a window while the program runs removes only its own port from Order.
    EXPECT_EQ(Order(), "COM04 ");
}

TEST_F(ParlimWindows, CancelledNewConnectionKeepsTheOpenPortInOrder)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    EXPECT_EQ(Order(), "COM03 ");
    // The next window's slot names the port the first window holds.
    m_app->Settings().m_PortSettings[1].m_nPort = kPort - 1;
    SheetDriver cancel({SheetDriver::Click(CPropertySheet::kIdCancel)});
    Frame()->DispatchCommand(ID_FILE_NEW);
    // Waits until the cancel step has run and the sheet has gone, then until the unopened document
    // has been dropped.
    ASSERT_TRUE(PumpUntil([&] { return cancel.Done() && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(PumpUntil([&] { return Frame()->Documents().size() == 1; }));
    // Cancelling does not remove the port that the open window still holds.
    EXPECT_EQ(Order(), "COM03 ");
}

TEST_F(ParlimWindows, ConnectToABusyPortSaysAccessDenied)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    Doc()->ClosePort();
    EXPECT_EQ(Pane(ID_INDICATOR_SETTINGS), "Disconnected");
    platform::SerialLine holder;
    // Holding the pty's slave end from a second SerialLine makes the port busy.
    ASSERT_EQ(holder.Open(m_pty.SlavePath()), S_OK);
    Doc()->Connect();
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Access Denied COM3"}));
    EXPECT_FALSE(Doc()->IsConnected());
}

TEST_F(ParlimWindows, WizardInsistsOnAPortAndStoresItsChoices)
{
    platform::SerialLine holder;
    // The port is held before Start, so the wizard's port list is empty.
    ASSERT_EQ(holder.Open(m_pty.SlavePath()), S_OK);
    // The steps run against the wizard that appears during Start(0): Next with no port is refused
    // and the sheet stays on page 0; Cancel then closes it.
    SheetDriver refuse({
        [](CPropertySheet& sheet) { EXPECT_EQ(Control<QComboBox>(&sheet, IDC_PORT_COMBO)->count(), 0); },
        SheetDriver::Click(CPropertySheet::kIdWizNext),
        [](CPropertySheet& sheet) { EXPECT_EQ(sheet.ActiveIndex(), 0); },
        SheetDriver::Click(CPropertySheet::kIdCancel),
    });
    Start(0);
    ASSERT_TRUE(PumpUntil([&] { return refuse.Done() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"You Must Select A Com Port"}));
    EXPECT_TRUE(Frame()->Documents().empty());
    // With no document, the settings pane is empty and Connect is offered.
    EXPECT_EQ(Pane(ID_INDICATOR_SETTINGS), "");
    EXPECT_TRUE(Frame()->QueryCommand(ID_FILE_CONNECT).m_bEnabled);

    // Released, the port shows up in the wizard again.
    holder.Close();
    SheetDriver connect({
        [](CPropertySheet& sheet) {
            Control<QComboBox>(&sheet, IDC_DEVICE_COMBO)->setCurrentIndex(2);
            EXPECT_EQ(Control<QComboBox>(&sheet, IDC_PORT_COMBO)->currentText(), "COM3");
        },
        SheetDriver::Click(CPropertySheet::kIdWizNext),
        [](CPropertySheet& sheet) {
            EXPECT_EQ(Control<QComboBox>(&sheet, IDC_BAUD_COMBO)->currentText(), "9600");
            // Baud index 9 shows as 115200, and stop-bits index 1 as two stop bits; the stored
            // baud value is 8.
            Control<QComboBox>(&sheet, IDC_BAUD_COMBO)->setCurrentIndex(9);
            Control<QComboBox>(&sheet, IDC_STOP_BITS_COMBO)->setCurrentIndex(1);
        },
        SheetDriver::Click(CPropertySheet::kIdWizNext),
        [](CPropertySheet& sheet) {
            auto* finish = Control<QPushButton>(&sheet, CPropertySheet::kIdWizFinish);
            EXPECT_EQ(finish->text(), "&Finish");
            EXPECT_TRUE(finish->isVisible());
            EXPECT_FALSE(Control<QPushButton>(&sheet, CPropertySheet::kIdWizBack)->isVisible());
            // The finish page hides Back and both check boxes.
            EXPECT_TRUE(Control<QCheckBox>(&sheet, IDC_SOFTWARE_BREAK)->isHidden());
            EXPECT_TRUE(Control<QCheckBox>(&sheet, IDC_SEND_CK)->isHidden());
        },
        SheetDriver::Click(CPropertySheet::kIdWizFinish),
    });
    Frame()->DispatchCommand(ID_FILE_NEW);
    ASSERT_EQ(Frame()->Documents().size(), 1u);
    EXPECT_EQ(Pane(ID_INDICATOR_SETTINGS), "115200, N, 8, 2");
    EXPECT_EQ(m_app->Settings().m_PortSettings[0].m_nBaud, 8);
    EXPECT_EQ(m_app->Settings().m_PortSettings[0].m_nDeviceType, 2);
    EXPECT_FALSE(m_app->Settings().m_bEcho);
    EXPECT_FALSE(m_app->Settings().m_bSendCK);
    EXPECT_FALSE(Frame()->QueryCommand(ID_FILE_CONNECT).m_bEnabled);
}

TEST_F(ParlimWindows, CopyNeedsASelection)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    // Copy is queried through the document's own command chain, not just the frame's.
    const CommandRouter::Chain chain = Frame()->ChainFor(Doc());
    auto contextCopyEnabled = [&] {
        // The context menu is built anew on each call and freed at once, so each check sees the
        // current selection.
        std::unique_ptr<QMenu> menu(Frame()->ViewOf(Doc())->BuildContextMenu());
        return menu->findChild<QAction*>(QString::number(ID_EDIT_COPY))->isEnabled();
    };
    EXPECT_FALSE(CommandRouter::Query(chain, ID_EDIT_COPY).m_bEnabled);
    EXPECT_FALSE(contextCopyEnabled());
    Window()->OnAddText("hello world");
    // The window must be laid out, with a character height and the text at the top, before a point
    // inside it can be aimed at.
    ASSERT_TRUE(PumpUntil([&] { return Window()->CharHeight() > 0 && Window()->TopLine() == 0; }));
    // A double click one character into the first line selects the word there.
    QTest::mouseDClick(Window()->viewport(), Qt::LeftButton, {}, QPoint(Window()->CharWidth(), 2));
    EXPECT_TRUE(CommandRouter::Query(chain, ID_EDIT_COPY).m_bEnabled);
    EXPECT_TRUE(contextCopyEnabled());
}

TEST_F(ParlimWindows, SecondStartEndsZeroOnlyForAScriptThatWillRun)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    const std::string missing = m_scripts.File("missing.qvs");
    const std::string folder = m_scripts.Path();
    const std::string tooLong = m_scripts.File("long.qvs");
    WriteFileText(tooLong, std::string(100000, 'A') + "\r\n");
    // Any line longer than 2000 characters makes the file no script; the long file has one line of
    // 100000.
    const std::string notLong = "This is not a script file - lines longer than 2000 characters detected.";
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {missing, "Could Not Open Script File: " + missing},
        {folder, "Could Not Open Script File: " + folder},
        {tooLong, notLong}};
    // Each refusal ends the second start with code 1 and the message on its error output, and the
    // running instance shows the same message once.
    for (const auto& [script, refusal] : refusals) {
        std::unique_ptr<QProcess> second = StartSecond(script);
        EXPECT_EQ(SecondStartExitCode(*second), 1) << script;
        EXPECT_EQ(second->readAllStandardError().toStdString(), "Parlim: " + refusal + "\n");
        ASSERT_TRUE(PumpUntil([&] { return !m_messages.Texts().empty(); }));
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{refusal});
        // Clearing the messages lets the next case be checked on its own.
        m_messages.Clear();
    }
    EXPECT_FALSE(Doc()->IsScriptRunning());

    // Also from a shell whose display has gone (ssh, cron).
    const std::string script = m_scripts.File("deploy.qvs");
    WriteFileText(script, "DEPLOY\r\n");
    // AbsentXDisplay gives the second start a display that cannot be reached.
    std::unique_ptr<QProcess> second = StartSecond(script, AbsentXDisplay());
    EXPECT_EQ(SecondStartExitCode(*second), 0);
    EXPECT_TRUE(PumpUntil([&] { return m_instrument.Received().find("DEPLOY\r") != std::string::npos; }));
    EXPECT_EQ(HandedOver(), "");
    EXPECT_TRUE(m_messages.Texts().empty());
    // Handing over the script wrote nothing to the second instance's own settings.
    EXPECT_TRUE(QDir(QString::fromStdString(m_secondConfig.Path())).isEmpty());
}

// A file manager opening several selected scripts starts one instance per file at once.
TEST_F(ParlimWindows, SecondStartsTogetherRunEachAcceptedScriptWholeOrAreRefused)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    constexpr int kStarts = 5;
    std::vector<std::string> scripts;
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < kStarts; ++i) {
        scripts.push_back(m_scripts.File("s" + std::to_string(i) + ".qvs"));
        const std::string tag = "S" + std::to_string(i);
        // Each script sends its A line, waits 0.3, then sends its B line, so a run that overlaps
        // another would show.
        WriteFileText(scripts.back(), tag + "A\r\n$D 0.3\r\n" + tag + "B\r\n");
    }
    // All five are started before any is waited on, so their offers race.
    for (const std::string& script : scripts)
        starts.push_back(StartSecond(script));
    int accepted = 0;
    for (int i = 0; i < kStarts; ++i) {
        const std::string tag = "S" + std::to_string(i);
        // Accepted starts end with 0 and must see their B line arrive; the others end with 1 and
        // name the script already waiting.
        const int status = SecondStartExitCode(*starts[i]);
        if (status == 0) {
            ++accepted;
            EXPECT_TRUE(PumpUntil([&] { return m_instrument.Received().find(tag + "B\r") != std::string::npos; },
                                  kGenerous)) << tag;
            continue;
        }
        EXPECT_EQ(status, 1);
        const std::string errors = starts[i]->readAllStandardError().toStdString();
        EXPECT_TRUE(errors.starts_with("Parlim: The script " + scripts[i] + " was not run: the script "))
            << errors;
        EXPECT_TRUE(errors.ends_with(" is waiting to run.\n")) << errors;
    }
    // At least one start must get through.
    EXPECT_GE(accepted, 1);
    // Waits until no script runs and no handed-over path remains.
    ASSERT_TRUE(PumpUntil([&] { return !Doc()->IsScriptRunning() && HandedOver().empty(); }, kGenerous));
    const std::string wire = m_instrument.Received();
    for (int i = 0; i < kStarts; ++i) {
        const std::string tag = "S" + std::to_string(i);
        const bool ran = starts[i]->exitCode() == 0;
        EXPECT_EQ(wire.find(tag + "A\r") != std::string::npos, ran) << tag;
        // find equals rfind: an accepted A line appears exactly once; for a refused start both are
        // npos.
        EXPECT_EQ(wire.find(tag + "A\r"), wire.rfind(tag + "A\r")) << tag;
    }
}

TEST_F(ParlimWindows, ASecondStartThatGaveUpWaitingLeavesNothingThatRunsLater)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    const std::string late = m_scripts.File("late.qvs");
    WriteFileText(late, "LATE\r\n");
    const std::string next = m_scripts.File("next.qvs");
    WriteFileText(next, "NEXT\r\n");
    std::unique_ptr<QProcess> second = StartSecond(late);
    // Busy: this instance takes no event until the second start has given up.
    ASSERT_TRUE(second->waitForFinished(static_cast<int>(kGenerous.count())));
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_EQ(second->readAllStandardError().toStdString(),
              "Parlim: The script " + late + " was not run: Parlim did not answer in time.\n");
    // Offers are served in order: once the next one has run, the first is settled.
    second = StartSecond(next);
    EXPECT_EQ(SecondStartExitCode(*second), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_instrument.Received().find("NEXT\r") != std::string::npos; }));
    ASSERT_TRUE(PumpUntil([&] { return !Doc()->IsScriptRunning(); }));
    EXPECT_EQ(m_instrument.Received().find("LATE"), std::string::npos);
}

TEST_F(ParlimWindows, AScriptNameThatIsNotUtf8IsHandedOverAsItsBytes)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    const std::string script = m_scripts.File("caf\xE9.qvs");
    WriteFileText(script, "LATIN\r\n");
    // The path is passed to the program as its raw bytes.
    RunningProgram second(QSV_BINARY_DIR "/terminal/parlim", {script}, m_secondConfig.Path(), {});
    ASSERT_TRUE(second.Started());
    EXPECT_TRUE(PumpUntil([&] { return m_instrument.Received().find("LATIN\r") != std::string::npos; }));
    EXPECT_EQ(second.Finish().exitCode, 0);
    EXPECT_TRUE(m_messages.Texts().empty()) << ::testing::PrintToString(m_messages.Texts());
}

TEST_F(ParlimWindows, AScriptHandedToADisconnectedConnectionIsRefusedAndForgotten)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    // The window stays open but is not connected.
    Doc()->ClosePort();
    const std::string script = m_scripts.File("deploy.qvs");
    WriteFileText(script, "DEPLOY\r\n");
    std::unique_ptr<QProcess> second = StartSecond(script);
    EXPECT_EQ(SecondStartExitCode(*second), 1);
    ASSERT_TRUE(PumpUntil([&] { return !m_messages.Texts().empty(); }));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{
                                      "The script " + script + " was not run: the active connection is not connected."});
    // A refused script is not left waiting as a handed-over path.
    EXPECT_EQ(HandedOver(), "");

    // Reconnected, F2 offers the chooser instead of running the refused file.
    Doc()->Connect();
    bool chooserShown = false;
    // The step notes whether the dialog is the script chooser, then closes it.
    DialogDriver driver({[&](QDialog& dialog) {
        chooserShown = qobject_cast<CScListDG*>(&dialog) != nullptr;
        dialog.reject();
    }});
    Frame()->DispatchCommand(ID_FILE_SEND_SCRIPT);
    EXPECT_TRUE(chooserShown);
    EXPECT_EQ(m_instrument.Received().find("DEPLOY"), std::string::npos);

    // Without any connection window the second start is refused too.
    Frame()->DispatchCommand(ID_FILE_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return Frame()->Documents().empty(); }));
    second = StartSecond(script);
    EXPECT_EQ(SecondStartExitCode(*second), 1);
    // The second refusal adds its own message after the first.
    ASSERT_TRUE(PumpUntil([&] { return m_messages.Texts().size() == 2; }));
    EXPECT_EQ(m_messages.Texts()[1], "The script " + script + " was not run: no connection window is open.");
}

TEST_F(ParlimWindows, AScriptHandedOverDuringAHistoryCommandRunsOnceThatHasStopped)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    const std::string script = m_scripts.File("deploy.qvs");
    WriteFileText(script, "DEPLOY\r\n");
    std::unique_ptr<QProcess> second;
    // The history command holds the history run open with a delay.
    DialogDriver history({DialogDriver::Enter(CCmdHistDG::kComboId, "$D 600")});
    QTimer whileRunning;
    // Starts the second instance once, as soon as the history command is seen running; the timer
    // polls every 10 ms.
    QObject::connect(&whileRunning, &QTimer::timeout, [&] {
        if (!second && Doc()->IsHistoryRunning())
            second = StartSecond(script);
    });
    whileRunning.start(10);
    Frame()->DispatchCommand(ID_TRANSFER_COMMAND_HISTORY);
    // If the history run had never been seen, no second start was made.
    ASSERT_TRUE(second);
    EXPECT_EQ(SecondStartExitCode(*second), 0);
    EXPECT_TRUE(PumpUntil([&] { return m_instrument.Received().find("DEPLOY\r") != std::string::npos; },
                          kGenerous));
    // The handed-over script runs after the history run has stopped, and then its path is cleared.
    ASSERT_TRUE(PumpUntil([&] { return !Doc()->IsScriptRunning(); }));
    EXPECT_EQ(HandedOver(), "");
}

TEST_F(ParlimWindows, AStoredPlacementOpensInsideTheScreen)
{
    // Placements are measured against the primary screen's available area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto store = [](const QRect& placement) {
        platform::WriteProfileInt(kSectionSettings, kValueScreenX, placement.x());
        platform::WriteProfileInt(kSectionSettings, kValueScreenY, placement.y());
        platform::WriteProfileInt(kSectionSettings, kValueScreenCx, placement.width());
        platform::WriteProfileInt(kSectionSettings, kValueScreenCy, placement.height());
    };
    auto stored = [] {
        return QRect(platform::GetProfileInt(kSectionSettings, kValueScreenX, 0),
                     platform::GetProfileInt(kSectionSettings, kValueScreenY, 0),
                     platform::GetProfileInt(kSectionSettings, kValueScreenCx, 0),
                     platform::GetProfileInt(kSectionSettings, kValueScreenCy, 0));
    };

    // Saved on a larger screen that was further down: fitted, and kept so.
    store(QRect(-2500, 4000, area.width() + 500, area.height() + 300));
    Start(0);
    EXPECT_EQ(Frame()->frameGeometry(), area);
    EXPECT_EQ(stored(), QRect(Frame()->pos(), Frame()->size()));
    // Destroying the application lets the next Start read the placement afresh.
    m_app.reset();

    // A placement that fits is used as stored.
    const QRect inside(area.x() + 10, area.y() + 20, area.width() / 2, area.height() / 2);
    store(inside);
    Start(0);
    EXPECT_EQ(QRect(Frame()->pos(), Frame()->size()), inside);
}

TEST_F(ParlimWindows, KeysGiveTheCharactersOfAWindowsKeyboard)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    // Five keys give four bytes: Delete sends nothing, Ctrl+Return gives LF, Ctrl+Backspace gives
    // DEL, Backspace gives BS and Enter gives CR.
    QTest::keyClick(Window(), Qt::Key_Delete);
    QTest::keyClick(Window(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(Window(), Qt::Key_Backspace, Qt::ControlModifier);
    QTest::keyClick(Window(), Qt::Key_Backspace);
    QTest::keyClick(Window(), Qt::Key_Enter);
    ASSERT_TRUE(PumpUntil([&] { return m_instrument.Received().size() >= 4; }));
    EXPECT_EQ(m_instrument.Received(), "\n\x7f\b\r");
}

TEST_F(ParlimWindows, TheWindowMenuListsTheConnectionWindowsAndActivatesTheChosenOne)
{
    PtyPair second;
    second.MapTo(kSecondPort);
    SaveStartupSlots({{kPort, 0}, {kSecondPort, 0}});
    Start(2);
    Frame()->UpdateCommandUI();
    QMenu* menu = WindowMenu();
    ASSERT_NE(menu, nullptr);
    // Emitting aboutToShow rebuilds the list. Window entries are the actions without an object
    // name, and the active one is marked with a star.
    auto listed = [&] {
        emit menu->aboutToShow();
        QStringList entries;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->objectName().isEmpty())
                entries << action->text() + (action->isChecked() ? " *" : "");
        }
        return entries;
    };
    // Either window may be the active one after startup, so the expected marks follow it.
    const QString active = QString::fromStdString(Doc()->GetTitle());
    const QStringList entries = listed();
    EXPECT_EQ(entries, QStringList({"&1 COM3:" + QString(active == "COM3:" ? " *" : ""),
                                    "&2 COM4:" + QString(active == "COM4:" ? " *" : "")}));
    const int other = active == "COM3:" ? 1 : 0;
    // The window entries are the last two actions; this picks the one that is not active.
    menu->actions()[menu->actions().size() - 2 + other]->trigger();
    EXPECT_EQ(Doc()->GetTitle(), other == 0 ? "COM3:" : "COM4:");
    // Activating a window does not add another entry.
    EXPECT_EQ(listed().size(), 2);
}

TEST_F(ParlimWindows, OrderFollowsAPortChangedInTheProperties)
{
    PtyPair second;
    second.MapTo(kSecondPort);
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    EXPECT_EQ(Order(), "COM03 ");
    // Disconnecting first lets the port be changed in the properties.
    Frame()->DispatchCommand(ID_FILE_DISCONNECT);
    SheetDriver change({
        [](CPropertySheet& sheet) {
            // The port combo is on the sheet's second tab.
            sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
            auto* ports = Control<QComboBox>(&sheet, IDC_PORT_COMBO);
            const int com4 = ports->findText("COM4");
            ASSERT_GE(com4, 0);
            ports->setCurrentIndex(com4);
            // setCurrentIndex does not emit activated, so the signal is sent by hand as a user
            // choice would send it.
            emit ports->activated(com4);
        },
        SheetDriver::Click(CPropertySheet::kIdApplyNow),
        SheetDriver::Click(CPropertySheet::kIdOk),
    });
    Frame()->DispatchCommand(ID_FILE_PROPERTIES);
    EXPECT_TRUE(change.Done());
    // Applying the new port updates Order before reconnecting.
    EXPECT_EQ(Order(), "COM04 ");
    Frame()->DispatchCommand(ID_FILE_CONNECT);
    EXPECT_EQ(Doc()->GetTitle(), "COM4:");
    EXPECT_EQ(Order(), "COM04 ");
    Frame()->DispatchCommand(ID_FILE_CLOSE);
    // Closing the last window leaves Order empty.
    EXPECT_TRUE(PumpUntil([&] { return Order().empty(); }));
}

TEST_F(ParlimWindows, ToolbarShowsPicturesAndTheBreakButtonFollowsTheBreakKind)
{
    // No desktop theme: every button shows our own drawing.
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName("none");
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    // Renders a button's icon at 20 by 20 for a pixel comparison; an unknown id gives an empty
    // image.
    auto picture = [&](int id) {
        for (QAction* button : Frame()->m_wndToolBar->actions())
            if (button->objectName() == QString::number(id))
                return button->icon().pixmap(20, 20).toImage();
        return QImage();
    };
    auto drawing = [](const char* name) {
        return QImage(QString(":/toolbar/%1.png").arg(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const std::pair<int, const char*> buttons[] = {
        {ID_FILE_NEW, "new"},         {ID_FILE_CONNECT, "connect"}, {ID_FILE_DISCONNECT, "disconnect"},
        {ID_FILE_SEND_BREAK, "break"}, {ID_FILE_PROPERTIES, "properties"}, {ID_APP_ABOUT, "about"}};
    // Both sides are converted to the same pixel format before comparing.
    for (const auto& [id, name] : buttons) {
        ASSERT_EQ(drawing(name).size(), QSize(20, 20)) << name;
        EXPECT_EQ(picture(id).convertToFormat(QImage::Format_ARGB32_Premultiplied), drawing(name)) << name;
    }
    m_app->Settings().m_bSoftwareBreak = true;
    Frame()->UpdateCommandUI();
    // Software break swaps the break button's picture.
    EXPECT_EQ(picture(ID_FILE_SEND_BREAK).convertToFormat(QImage::Format_ARGB32_Premultiplied),
              drawing("softbreak"));
    // The theme name is reset so that later tests are not left with the fake theme.
    QIcon::setThemeName(QString());
}

TEST_F(ParlimWindows, HelpContentsSaysWhenNothingCanShowThePage)
{
    // An opener that fails, and records each path it was asked to open.
    FakeOpener none(false);
    HelpPageFile page;
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    // Help is asked for once with a connection window open and once with none.
    Frame()->DispatchCommand(ID_HELP);
    Frame()->MdiArea()->closeAllSubWindows();
    ASSERT_TRUE(PumpUntil([&] { return Frame()->Documents().empty(); }));
    Frame()->DispatchCommand(ID_HELP);
    const std::string noApplication = "No application found to open the file " + platform::HelpPagePath() + ".";
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{noApplication, noApplication}));
    // Both attempts reached the opener, and each failure was told.
    EXPECT_EQ(none.m_opened.size(), 2u);
}

TEST_F(ParlimWindows, F1InAConnectionWindowOpensHelpContents)
{
    FakeOpener desktop(true);
    HelpPageFile page;
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    QTest::keyClick(Window(), Qt::Key_F1);
    EXPECT_EQ(desktop.m_opened, std::vector<std::string>{platform::HelpPagePath()});
    EXPECT_TRUE(m_messages.Texts().empty());
    // F1 opens help without sending anything to the instrument.
    EXPECT_EQ(m_instrument.Received(), "");
}

namespace {

// "Group/name" of every value in a settings file as it lies on disk, with the
// file's %XX escapes (a blank is %20) undone.
std::set<std::string> StoredNames(const std::string& file)
{
    auto unescaped = [](const std::string& text) {
        std::string plain;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Only the two characters after a % are read as hex; a % in the last two places is
            // copied as it stands.
            if (text[i] == '%' && i + 2 < text.size()) {
                plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                plain += text[i];
            }
        }
        return plain;
    };
    std::set<std::string> names;
    std::ifstream in(file);
    std::string group;
    for (std::string line; std::getline(in, line);) {
        // A group line needs at least one character between its brackets; any other line with =
        // names a value, by the text before its first =.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']')
            group = unescaped(line.substr(1, line.size() - 2));
        else if (line.find('=') != std::string::npos)
            names.insert(group + "/" + unescaped(line.substr(0, line.find('='))));
    }
    return names;
}

} // namespace

TEST_F(ParlimWindows, SettingsLieUnderTheirExactNamesInTheSettingsFile)
{
    SaveStartupSlots({{kPort, 0}});
    Start(1);
    const std::string script = m_scripts.File("names.qvs");
    std::ofstream(script) << "ps0\r\n";
    const std::string log = m_scripts.File("names.txt");
    DialogDriver driver({DialogDriver::Enter(CScListDG::kComboId, QString::fromStdString(script)),
                         DialogDriver::Enter(CScListDG::kComboId, QString::fromStdString(log))});
    Frame()->DispatchCommand(ID_FILE_SEND_SCRIPT);
    // The script run and the logging are there so that the script and log paths are written too.
    ASSERT_TRUE(PumpUntil([&] { return m_instrument.Received() == "ps0\r" && !Doc()->IsScriptRunning(); }));
    Frame()->DispatchCommand(ID_FILE_LOG);
    ASSERT_TRUE(Doc()->IsLogging());
    Frame()->close();
    m_app.reset();

    // Spelled out here, not taken from the program's constants, so a slip there shows.
    const std::set<std::string> expected = {
        "Port Settings/Config",
        "Settings/Send CK", "Settings/Software Break", "Settings/Echo", "Settings/WaitForPromptInScript",
        "Settings/Order", "Settings/Outside Script Path ", "Settings/Script Path", "Settings/Log Path",
        "Settings/SCBS0", "Settings/SCBL0",
        "Settings/Screen x", "Settings/Screen y", "Settings/Screen cx", "Settings/Screen cy",
        "Port Map/COM3"};
    EXPECT_EQ(StoredNames(m_settings.Path() + "/QSV/Parlim.conf"), expected);
}
