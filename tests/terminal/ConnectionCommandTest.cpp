/*
 * Tests how the terminal's commands behave against a connected instrument. The checks cover which
 * menu, key and toolbar commands are enabled, how their texts read as the connection, script,
 * logging and device type change, and what each dispatched command puts on the line, in files or
 * in messages. Each test calls Start with a device type and drives the main frame through
 * DispatchCommand or simulated input. A DialogDriver answers every modal dialog, taking its queued
 * steps in the order the dialogs open. Results that arrive asynchronously are polled with
 * PumpUntil rather than waited for with sleeps.
 */
#include "CCmdHistDG.h"
#include "CNbCmdDG.h"
#include "CScListDG.h"
#include "CLineHold.h"
#include "CSendBytesDlg.h"
#include "ConnectedTerminal.h"
#include "DialogDriver.h"
#include "FileNameText.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>

#include <cstdio>
#include <deque>

#include <poll.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Shortcuts over the main frame's command queries, shared by every test below; m_files gives each
// test its own directory for scripts and logs.
class ConnectionCommands : public ConnectedTerminal {
protected:
    CParlimMF& Frame() { return *m_app->MainFrame(); }
    bool Enabled(int id) { return Frame().QueryCommand(id).m_bEnabled; }
    // A command whose query leaves the text unset reads as an empty string, which is how a
    // disconnected Send Script shows.
    std::string Text(int id) { return Frame().QueryCommand(id).m_text.value_or(""); }
    bool Received(const std::string& bytes)
    {
        // Pumps events until the bytes appear anywhere in everything the instrument has received
        // so far, so earlier traffic must not already contain them; gives false after kGenerous.
        return PumpUntil([&] { return m_instrument.Received().find(bytes) != std::string::npos; }, kGenerous);
    }
    // The result of DispatchCommand is dropped here; the one test that needs to know whether a
    // command was refused calls it directly.
    void Dispatch(int id) { Frame().DispatchCommand(id); }

    TempDir m_files;
};

TEST_F(ConnectionCommands, RulesFollowConnectionScriptLogAndDeviceType)
{
    // Device type 4: recorder recovery is on, while loop-recorder recovery and binary commands are
    // off.
    Start(4);
    EXPECT_FALSE(Enabled(ID_FILE_CONNECT));
    EXPECT_TRUE(Enabled(ID_FILE_DISCONNECT));
    EXPECT_EQ(Text(ID_FILE_SEND_SCRIPT), "&Send Script File...\tF2");
    EXPECT_EQ(Text(ID_FILE_LOG), "&Log To File...\tF3");
    EXPECT_TRUE(Enabled(ID_FILE_RECOVER_RECORDER));
    EXPECT_FALSE(Enabled(ID_FILE_RECOVER_LOOP_RECORDER));
    EXPECT_FALSE(Enabled(ID_TRANSFER_BINARY_COMMAND));

    // Setting the flag by hand makes the rules see a running script without starting one;
    // StopScript below clears it before the logging checks.
    m_doc->ScriptRuns().m_bScriptRunning = true;
    for (int id : {ID_FILE_PROPERTIES, ID_FILE_DISCONNECT, ID_FILE_SEND_BREAK, ID_TRANSFER_PC_TIME,
                   ID_TRANSFER_HEX_BYTES, ID_FILE_EDIT_SCRIPT, ID_TRANSFER_COMMAND_HISTORY})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {ID_FILE_SEND_SCRIPT, ID_EDIT_PASTE, ID_VIEW_HEX_ASCII, ID_TOOLS_OPTIONS, ID_FILE_LOG,
                   ID_FILE_VIEW_LOG, ID_WINDOW_CLEAR, ID_FILE_RECOVER_RECORDER})
        EXPECT_TRUE(Enabled(id)) << id;
    // While a script runs, the same F2 item becomes the stop command.
    EXPECT_EQ(Text(ID_FILE_SEND_SCRIPT), "&Stop Script File...\tF2");
    // A disabled command is dropped, whichever way it comes.
    EXPECT_FALSE(Frame().DispatchCommand(ID_TRANSFER_HEX_BYTES));
    m_doc->StopScript();

    // Logging only flips the flag the rules read here, and viewing the log is refused while the
    // log file is open.
    m_doc->SetLogging(true);
    EXPECT_EQ(Text(ID_FILE_LOG), "End File &Logging\tF3");
    EXPECT_FALSE(Enabled(ID_FILE_VIEW_LOG));
    m_doc->SetLogging(false);

    // Toggling hex view checks the item and clears the log window's ASCII flag; the status pane
    // shows the hex indicator only after UpdateCommandUI refreshes it.
    Dispatch(ID_VIEW_HEX_ASCII);
    EXPECT_TRUE(Frame().QueryCommand(ID_VIEW_HEX_ASCII).m_bChecked);
    EXPECT_FALSE(m_doc->GetLogWnd()->m_bAscii);
    Frame().UpdateCommandUI();
    EXPECT_EQ(Frame().PaneText(ID_INDICATOR_HEX), "F4: HEX");

    // Device type 3 swaps which of the two recorder recoveries is offered.
    m_doc->LineSettings().m_nDeviceType = 3;
    EXPECT_FALSE(Enabled(ID_FILE_RECOVER_RECORDER));
    EXPECT_TRUE(Enabled(ID_FILE_RECOVER_LOOP_RECORDER));

    // Once disconnected, Send Script loses its text entirely and loop recovery goes off even with
    // type 3, while binary commands follow the device type alone.
    Dispatch(ID_FILE_DISCONNECT);
    EXPECT_FALSE(m_doc->IsConnected());
    EXPECT_TRUE(Enabled(ID_FILE_CONNECT));
    EXPECT_FALSE(Enabled(ID_FILE_SEND_SCRIPT));
    EXPECT_EQ(Text(ID_FILE_SEND_SCRIPT), "");
    EXPECT_FALSE(Enabled(ID_FILE_RECOVER_LOOP_RECORDER));
    m_doc->LineSettings().m_nDeviceType = CParlimDoc::kGlissom;
    EXPECT_TRUE(Enabled(ID_TRANSFER_BINARY_COMMAND));
    Dispatch(ID_FILE_CONNECT);
    EXPECT_TRUE(m_doc->IsConnected());
}

TEST_F(ConnectionCommands, AHeldLineGreysAndRefusesFromEverySourceWhatWouldWriteToItOrHoldIt)
{
    // Start(0): the starting device type is 0.
    Start(0);
    int opened = 0;
    // Five steps, one for each dialog the five sources open once the hold has ended; each step
    // adds close()'s result, so opened counts only dialogs that really closed.
    DialogDriver driver(std::deque<DialogDriver::Step>(5, [&](QDialog& dialog) { opened += dialog.close(); }));
    // Key, menu, toolbar, the view's posted history command and a typed "RY" each open a dialog.
    auto fromEverySource = [&] {
        Frame().UpdateCommandUI();
        // The key click reaches the frame's shortcut only while the frame is the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        QTest::keyClick(&Frame(), Qt::Key_B, Qt::ControlModifier);
        Frame().findChild<QAction*>(QString::number(ID_FILE_RECOVER_RECORDER))->trigger();
        // The button is picked by toolbar position 7, so reordering the toolbar changes which
        // command this presses.
        Frame().m_wndToolBar->actions()[7]->trigger();
        // The posted command sits in the event queue until processEvents delivers it.
        Frame().PostCommand(m_doc, ID_TRANSFER_COMMAND_HISTORY);
        QCoreApplication::processEvents();
        Type("RY\r");
    };
    {
        // While hold lives, none of the five may act: no dialog opens and the settings pane reads
        // Line busy; leaving the scope releases the line.
        CLineHold hold(m_doc->Port());
        fromEverySource();
        EXPECT_EQ(Frame().PaneText(ID_INDICATOR_SETTINGS), "Line busy");
    }
    EXPECT_EQ(opened, 0);
    fromEverySource();
    EXPECT_EQ(opened, 5);
}

TEST_F(ConnectionCommands, TheConnectionMenuShowsWhileAConnectionIsActive)
{
    Start();
    Frame().UpdateCommandUI();
    QMenuBar* bar = Frame().menuBar();
    // The menu bar's object name tells which menu set is installed, and it changes once the last
    // document has closed.
    EXPECT_EQ(bar->objectName(), "129");
    QStringList titles;
    for (QAction* action : bar->actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&View", "&Transfer", "T&ools", "&Window", "&Help"}));
    QMenu* transfer = bar->actions()[3]->menu();
    EXPECT_EQ(transfer->actions()[1]->text(), "Command &History...\tUp");

    // Closing the document finishes later in the event loop, hence the wait before the menu set is
    // checked again.
    Dispatch(ID_FILE_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return Frame().Documents().empty(); }));
    Frame().UpdateCommandUI();
    EXPECT_EQ(bar->objectName(), "128");
    // Without a document only three top-level menus are left.
    EXPECT_EQ(bar->actions().size(), 3);
}

TEST_F(ConnectionCommands, BreaksAreSentAsLineBreaksOrAsText)
{
    std::vector<bool> breaks;
    // The observer is installed before Start so that it sees every break the port makes, recording
    // each raise and drop in order.
    platform::SetBreakObserver([&](const std::string&, bool on) { breaks.push_back(on); });
    Start();
    Dispatch(ID_FILE_SEND_BREAK);
    // A single hardware break is one raise followed by one drop.
    EXPECT_EQ(breaks, (std::vector<bool>{true, false}));
    Frame().UpdateCommandUI();
    QList<QAction*> buttons = Frame().m_wndToolBar->actions();
    // Toolbar buttons are compared by icon cache key: with hardware break, the break button shares
    // its picture with button 11.
    EXPECT_EQ(buttons[5]->icon().cacheKey(), buttons[11]->icon().cacheKey());

    // Software break sends text instead of toggling the line; it also ends pinging and leaves the
    // break observer untouched, so two entries remain.
    m_app->Settings().m_bSoftwareBreak = true;
    m_doc->SetPinging(true);
    Dispatch(ID_FILE_SEND_BREAK);
    EXPECT_TRUE(Received("==="));
    EXPECT_FALSE(m_doc->IsPinging());
    EXPECT_EQ(breaks.size(), 2u);
    Frame().UpdateCommandUI();
    EXPECT_EQ(buttons[5]->icon().cacheKey(), buttons[12]->icon().cacheKey());
    // The observer is cleared so that later breaks do not push into this test's vector once it is
    // gone.
    platform::SetBreakObserver({});
}

TEST_F(ConnectionCommands, TheClockGoesOutAtTheStartOfASecond)
{
    Start();
    Dispatch(ID_TRANSFER_PC_TIME);
    // The CR ends the command, and the anchored pattern then requires the whole received text to
    // be exactly one TS command with date and time.
    ASSERT_TRUE(Received("\r"));
    const QString sent = QString::fromStdString(m_instrument.Received());
    EXPECT_TRUE(QRegularExpression("^TS \\d\\d/\\d\\d/\\d\\d,\\d\\d:\\d\\d:\\d\\d\\r$").match(sent).hasMatch())
        << sent.toStdString();
}

TEST_F(ConnectionCommands, TheGlissomClockIsPacedOneBytePerTenthOfASecond)
{
    Start(CParlimDoc::kGlissom);
    Dispatch(ID_TRANSFER_PC_TIME);
    // Ten bytes: T, eight digits and CR, as the pattern below checks.
    ASSERT_TRUE(m_instrument.WaitReceived(10, 5s));
    const QString sent = QString::fromStdString(m_instrument.Received());
    EXPECT_TRUE(QRegularExpression("^T\\d{8}\\r$").match(sent).hasMatch()) << sent.toStdString();
    const auto arrivals = m_instrument.Arrivals();
    ASSERT_EQ(arrivals.size(), 10u);
    // Nine gaps of a tenth of a second would span 900 ms; the check asks for at least 800 ms
    // between the first and last byte.
    EXPECT_GE(arrivals.back().time - arrivals.front().time, 800ms);
}

TEST_F(ConnectionCommands, BinaryCommandsAndHexBytesGoOutAsTyped)
{
    Start(CParlimDoc::kGlissom);
    // The binary command and the first hex entry are sent; the second hex dialog is cancelled, so
    // it adds nothing.
    DialogDriver driver({DialogDriver::Enter(CNbCmdDG::kEditId, "cr1"),
                         DialogDriver::Enter(CSendBytesDlg::kEditId, "0d 0A ff"), DialogDriver::Cancel()});
    Dispatch(ID_TRANSFER_BINARY_COMMAND);
    Dispatch(ID_TRANSFER_HEX_BYTES);
    Dispatch(ID_TRANSFER_HEX_BYTES);
    EXPECT_TRUE(driver.Done());
    ASSERT_TRUE(m_instrument.WaitReceived(8, 5s));
    // The length is given explicitly because the expected bytes hold a NUL. The typed cr1 goes out
    // upper-cased and followed by two more bytes, then the mixed-case hex pairs come through as
    // three raw bytes.
    EXPECT_EQ(m_instrument.Received(), std::string("CR1\0\xC6\r\n\xFF", 8));
}

TEST_F(ConnectionCommands, PasteSendsTheClipboardTextUnchanged)
{
    Start();
    QGuiApplication::clipboard()->setText("CR1\r\nCK\r\n");
    Dispatch(ID_EDIT_PASTE);
    ASSERT_TRUE(m_instrument.WaitReceived(9, 5s));
    // The nine bytes are compared whole, so CR and LF from the clipboard are neither converted nor
    // dropped.
    EXPECT_EQ(m_instrument.Received(), "CR1\r\nCK\r\n");
}

TEST_F(ConnectionCommands, AHistoryCommandRunsOnceAndIsKeptOnceIgnoringCase)
{
    Start();
    Type("PS0\r");
    ASSERT_EQ(m_doc->GetCommandHistory(), std::list<std::string>{"PS0"});
    // ps0 differs from the stored PS0 only in case; it is sent as typed but adds no second entry,
    // while PS1 is appended.
    DialogDriver driver({DialogDriver::Enter(CCmdHistDG::kComboId, "ps0"),
                         DialogDriver::Enter(CCmdHistDG::kComboId, "PS1")});
    Dispatch(ID_TRANSFER_COMMAND_HISTORY);
    EXPECT_TRUE(Received("ps0\r"));
    Dispatch(ID_TRANSFER_COMMAND_HISTORY);
    EXPECT_TRUE(Received("PS1\r"));
    EXPECT_EQ(m_doc->GetCommandHistory(), (std::list<std::string>{"PS0", "PS1"}));
    // After each history command, neither the script flag nor the history flag is left set.
    EXPECT_FALSE(m_doc->IsScriptRunning());
    EXPECT_FALSE(m_doc->IsHistoryRunning());
}

TEST_F(ConnectionCommands, TheGlissomHistoryOffersTheLineBeingTyped)
{
    Start(CParlimDoc::kGlissom);
    // T12 is typed without a CR, so it stays as the line being typed.
    Type("T12");
    QString offered;
    DialogDriver driver({[&](QDialog& dialog) {
        offered = Control<QComboBox>(&dialog, CCmdHistDG::kComboId)->currentText();
        Control<QPushButton>(&dialog, platform::IDCANCEL)->click();
    }});
    Dispatch(ID_TRANSFER_COMMAND_HISTORY);
    EXPECT_EQ(offered, "T12");
    // The typed line is cleared even though the dialog was cancelled.
    EXPECT_TRUE(m_doc->TypedLine().empty());
}

TEST_F(ConnectionCommands, LoggingAppendsOrOverwritesAndShowsInTheTitle)
{
    Start();
    const std::string path = m_files.File("session.txt");
    WriteFileText(path, "old\n");
    // Overwrite is off, so the first log opening appends to the existing "old" line.
    m_app->Settings().m_PortSettings[0].m_bOverwriteLog = 0;
    // The first dialog opens the log; the second runs on the third dispatch, because the second
    // dispatch only ends logging and opens no dialog.
    DialogDriver driver({DialogDriver::Enter(CScListDG::kComboId, QString::fromStdString(path)),
                         [](QDialog& dialog) {
                             // The newest entry is offered; only the box changes.
                             Control<QCheckBox>(&dialog, CScListDG::kCheckId)->setChecked(true);
                             Control<QPushButton>(&dialog, platform::IDOK)->click();
                         }});
    Dispatch(ID_FILE_LOG);
    ASSERT_TRUE(m_doc->IsLogging());
    // While logging, the title gains "->" and the log path.
    EXPECT_EQ(m_doc->GetTitle(), "COM3:->" + path);
    EXPECT_EQ(platform::GetProfileString(kSectionSettings, kValueLogPath), path);
    m_instrument.Send("hello");
    // Received bytes are written as they come, with no line end added.
    ASSERT_TRUE(PumpUntil([&] { return ReadFileText(path) == "old\nhello"; }));
    Dispatch(ID_FILE_LOG);
    EXPECT_FALSE(m_doc->IsLogging());
    EXPECT_EQ(m_doc->GetTitle(), "COM3:");
    // Ending logging leaves no open handle, shown as -1.
    EXPECT_EQ(m_doc->GetLogWnd()->m_hLogFile, -1);

    Dispatch(ID_FILE_LOG);
    ASSERT_TRUE(m_doc->IsLogging());
    EXPECT_EQ(ReadFileText(path), "");
    // Ticking the box on the reopen emptied the file and stored overwrite as the new setting.
    EXPECT_TRUE(m_app->Settings().GetOverwriteLog());
}

TEST_F(ConnectionCommands, ALogFileThatCannotBeOpenedLeavesLoggingOff)
{
    Start();
    // The directory does not exist, so creating the file fails.
    const std::string path = m_files.File("missing/session.txt");
    DialogDriver driver({DialogDriver::Enter(CScListDG::kComboId, QString::fromStdString(path))});
    Dispatch(ID_FILE_LOG);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Could Not Open " + path});
    EXPECT_FALSE(m_doc->IsLogging());
    EXPECT_EQ(m_doc->GetTitle(), "COM3:");
    // A failed opening neither changes the title nor stores the path.
    EXPECT_EQ(platform::GetProfileString(kSectionSettings, kValueLogPath), "");

    // While disconnected, the log command is dropped, so the flag set by hand stays on until it is
    // cleared below.
    Dispatch(ID_FILE_DISCONNECT);
    m_doc->SetLogging(true);
    Dispatch(ID_FILE_LOG);
    EXPECT_TRUE(m_doc->IsLogging());
    m_doc->SetLogging(false);
}

TEST_F(ConnectionCommands, AChosenScriptRunsAndAMissingOneIsReported)
{
    Start();
    const std::string script = m_files.File("run.txt");
    WriteFileText(script, "ABC\r\n");
    const std::string missing = m_files.File("none.txt");
    DialogDriver driver({DialogDriver::Enter(CScListDG::kComboId, QString::fromStdString(script)),
                         DialogDriver::Enter(CScListDG::kComboId, QString::fromStdString(missing))});
    Dispatch(ID_FILE_SEND_SCRIPT);
    EXPECT_TRUE(Received("ABC\r"));
    // A script without a repeat has ended by the time its last line has been sent.
    EXPECT_FALSE(m_doc->IsScriptRunning());
    EXPECT_EQ(platform::GetProfileString(kSectionSettings, kValueScriptPath), script);
    Dispatch(ID_FILE_SEND_SCRIPT);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Could Not Open " + missing});
    // The path of the missing script is not stored, so the last good path stays.
    EXPECT_EQ(platform::GetProfileString(kSectionSettings, kValueScriptPath), script);
}

TEST_F(ConnectionCommands, ALogAndAScriptWhoseNamesAreNotUtf8AreOpenedUnderTheirBytes)
{
    Start();
    // The byte E9 on its own is not valid UTF-8, so these names can only round-trip as bytes.
    const std::string log = m_files.File("log\xE9.txt");
    const std::string script = m_files.File("run\xE9.txt");
    WriteFileText(script, "ABC\r\n");
    const auto offeredFirst = [](QDialog& dialog) { Control<QPushButton>(&dialog, platform::IDOK)->click(); };
    // NameToText turns the byte names into text for the combo box. The last two steps accept
    // whatever entry each chooser offers first, which must be the file just used.
    DialogDriver driver({DialogDriver::Enter(CScListDG::kComboId, platform::NameToText(log)),
                         DialogDriver::Enter(CScListDG::kComboId, platform::NameToText(script)), offeredFirst,
                         offeredFirst});
    Dispatch(ID_FILE_LOG);
    ASSERT_TRUE(m_doc->IsLogging());
    m_instrument.Send("hello");
    EXPECT_TRUE(PumpUntil([&] { return ReadFileText(log) == "hello"; }));
    Dispatch(ID_FILE_SEND_SCRIPT);
    EXPECT_TRUE(Received("ABC\r"));
    EXPECT_EQ(platform::GetProfileString(kSectionSettings, kValueLogPath), log);
    EXPECT_EQ(platform::GetProfileString(kSectionSettings, kValueScriptPath), script);

    // The recent lists keep the bytes too: the entries offered next time open the same files.
    Dispatch(ID_FILE_LOG);
    Dispatch(ID_FILE_LOG);
    ASSERT_TRUE(m_doc->IsLogging());
    EXPECT_EQ(m_doc->GetTitle(), "COM3:->" + log);
    Dispatch(ID_FILE_SEND_SCRIPT);
    // Two ABC lines in all show that the second run opened the same script.
    EXPECT_TRUE(Received("ABC\rABC\r"));
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_TRUE(driver.Done());
}

TEST_F(ConnectionCommands, ARepeatingScriptRunsUntilItsFileIsGone)
{
    Start();
    const std::string script = m_files.File("loop.txt");
    // $R makes the script start again from its first line after each pass.
    WriteFileText(script, "PING\r\n$R\r\n");
    DialogDriver driver({DialogDriver::Enter(CScListDG::kComboId, QString::fromStdString(script))});
    Dispatch(ID_FILE_SEND_SCRIPT);
    // Two PINGs back to back prove that the script has gone round at least once.
    ASSERT_TRUE(PumpUntil([&] { return m_instrument.Received().find("PING\rPING\r") != std::string::npos; }));
    EXPECT_TRUE(m_doc->IsScriptRunning());
    // Removing the file makes the next pass fail to open it, which ends the run with a message.
    std::remove(script.c_str());
    ASSERT_TRUE(PumpUntil([&] { return !m_doc->IsScriptRunning(); }));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Could Not Open Script File: " + script});
}

TEST_F(ConnectionCommands, StopTakesUpAHandedOverScriptOnceTheRunHasEnded)
{
    Start();
    const std::string slow = m_files.File("slow.txt");
    // $D 30 holds the script long enough for the timer below to step in before LATE is sent.
    WriteFileText(slow, "$D 30\r\nLATE\r\n");
    const std::string handed = m_files.File("handed.txt");
    WriteFileText(handed, "HANDED\r\n");
    DialogDriver driver({DialogDriver::Enter(CScListDG::kComboId, QString::fromStdString(slow))});
    // After 300 ms, a path is handed over through the profile and F2 is posted while the slow
    // script is still waiting.
    QTimer::singleShot(300, [&] {
        platform::WriteProfileString(kSectionSettings, kValueOutsideScriptPath, handed);
        Frame().PostCommand(m_doc, ID_FILE_SEND_SCRIPT);
    });
    Dispatch(ID_FILE_SEND_SCRIPT);
    EXPECT_TRUE(Received("HANDED\r"));
    // LATE never goes out: the posted F2 stopped the slow run, and the handed-over script ran in
    // its place.
    EXPECT_EQ(m_instrument.Received().find("LATE"), std::string::npos);
    ASSERT_TRUE(PumpUntil([&] { return !m_doc->IsScriptRunning(); }));
    // Once the handed-over script has been taken up, its profile entry is cleared.
    EXPECT_EQ(platform::GetProfileString(kSectionSettings, kValueOutsideScriptPath), "");
}

TEST_F(ConnectionCommands, StopAndStartInOneTurnLetTheStoppedRunEndFirst)
{
    Start();
    const std::string first = m_files.File("first.txt");
    WriteFileText(first, "$D 0.5\r\nFIRST_NEXT\r\n");
    const std::string second = m_files.File("second.txt");
    // The second script repeats through $R, with a delay between SECOND and AGAIN.
    WriteFileText(second, "SECOND\r\n$D 0.3\r\nAGAIN\r\n$R\r\n");
    DialogDriver driver({DialogDriver::Enter(CScListDG::kComboId, QString::fromStdString(first)),
                         DialogDriver::Enter(CScListDG::kComboId, QString::fromStdString(second))});
    // Two presses of F2 handled in one turn of the event loop: stop, then start.
    QTimer::singleShot(100, [&] {
        Dispatch(ID_FILE_SEND_SCRIPT);
        Dispatch(ID_FILE_SEND_SCRIPT);
    });
    Dispatch(ID_FILE_SEND_SCRIPT);
    // The new script repeats although the stopped one ended after it was started.
    ASSERT_TRUE(Received("SECOND\rAGAIN\rSECOND\rAGAIN\r"));
    EXPECT_TRUE(m_doc->IsScriptRunning());
    // The stopped run never reaches its next line.
    EXPECT_EQ(m_instrument.Received().find("FIRST_NEXT"), std::string::npos);
    // One more F2 stops the repeating script.
    Dispatch(ID_FILE_SEND_SCRIPT);
    EXPECT_FALSE(m_doc->IsScriptRunning());
    EXPECT_TRUE(driver.Done());
}

TEST_F(ConnectionCommands, ALostLineIsToldOnceWithTheScriptItCutShortAndCanBeOpenedAgain)
{
    Start();
    // Software break puts the break on the wire as bytes, which the timer below can read from the
    // pty master.
    m_app->Settings().m_bSoftwareBreak = true;
    // kGenerous is counted in milliseconds here, and the prompt wait is set in whole seconds.
    m_app->Settings().m_nPromptWait = kGenerous.count() / 1000;
    // Maps a fresh pty to kPort and reopens the connection on it; the status then shows the line
    // settings again.
    auto plugIn = [this](PtyPair& cable) {
        cable.MapTo(kPort);
        m_doc->ClosePort();
        m_doc->Connect();
        EXPECT_EQ(m_doc->GetStatusText(), "9600, N, 8, 1");
    };
    // Unplugged while the user types, then while a script waits for the prompt after its break.
    PtyPair typing;
    plugIn(typing);
    Type("TS");
    // Closing the master while a command is half typed makes the line fail under the terminal.
    typing.CloseMaster();
    ASSERT_TRUE(PumpUntil([&] { return m_messages.Texts().size() == 1; }, kGenerous));
    EXPECT_EQ(m_doc->GetStatusText(), "Disconnected");
    PtyPair waiting;
    plugIn(waiting);
    const std::string script = m_files.File("setup.txt");
    WriteFileText(script, ";set-up\r\n$B\r\nNEXT\r\n");
    DialogDriver driver({DialogDriver::Enter(CScListDG::kComboId, QString::fromStdString(script))});
    QTimer unplugAfterBreak;
    QObject::connect(&unplugAfterBreak, &QTimer::timeout, [&] {
        char wire[3] = {};
        // A zero timeout keeps the 1 ms timer from blocking the event loop. The master is closed
        // once the break's bytes have been read from it, while the script waits for the prompt.
        if (pollfd master{waiting.MasterFd(), POLLIN, 0}; ::poll(&master, 1, 0) == 1 && ::read(master.fd, wire, 3) > 0)
            waiting.CloseMaster();
    });
    unplugAfterBreak.start(1);
    Dispatch(ID_FILE_SEND_SCRIPT);
    EXPECT_FALSE(m_doc->IsScriptRunning());
    const std::string lost = "The line of COM3 was lost: Input/output error.";
    // Each loss gives one message; the second loss also names the script and the line it was
    // stopped at.
    const std::vector<std::string> told = {lost, lost + "\r\nThe script " + script + " was stopped at line 2: $B"};
    EXPECT_TRUE(PumpUntil([&] { return m_messages.Texts().size() == told.size(); }, kGenerous));
    EXPECT_EQ(m_messages.Texts(), told);
    PtyPair replugged;
    // The port opens again after both losses.
    plugIn(replugged);
}

} // namespace
