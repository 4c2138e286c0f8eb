/*
 * Drives CScript over a pseudo-terminal to a simulated instrument. SetUp opens the document's
 * port. Each test hands lines to Run, which stores them in the document, sets its running flag and
 * runs them to the end. The test then checks what reached the instrument, how long the run took,
 * the log window's lines or the saved connection settings. Timers set with Later fire inside the
 * run's waits, where they stop the run or make the instrument answer, and WireSettled writes a
 * marker behind everything so a check sees every byte the run sent.
 */
#include "CLogWnd.h"
#include "CParlimApp.h"
#include "CParlimDoc.h"
#include "CParlimVW.h"
#include "CScript.h"
#include "GuiTestApp.h"
#include "InstrumentSimulator.h"
#include "MessagePump.h"
#include "Messages.h"
#include "PtyPair.h"
#include "PumpUntil.h"
#include "TempDir.h"
#include "TempSettings.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Longer than any test waits: a wait that lasts this long has missed its event.
constexpr int kLongSeconds = 600;

// A connection on a pseudo-terminal to a simulated instrument that answers
// every carriage return with "\r\n>", with its window, ready to run scripts.
class ScriptTest : public ::testing::Test {
protected:
    // The pty is mapped to 207 while the slot holds kPort - 1; OpenPort in SetUp must reach the
    // pty from that slot.
    static constexpr int kPort = 207;

    ScriptTest()
    {
        m_pty.MapTo(kPort);
        m_app.Settings().CurrentSlot().m_nPort = kPort - 1;
        m_app.Settings().m_nPromptWait = 0;
        m_document->SetLogWnd(m_view->m_pLogWnd);
        m_document->LoadPortConfig();
    }

    // The closing flag and g_strEol are global, so a stop or a terminator set by one test is put
    // back here. The document is reset before the view member is destroyed.
    ~ScriptTest() override
    {
        platform::SetClosing(false);
        m_document.reset();
        g_strEol = "\r";
    }

    // Asserted in SetUp rather than the constructor, so a port that fails to open ends the test
    // before any run.
    void SetUp() override { ASSERT_TRUE(m_document->OpenPort(false)); }

    CParlimDoc& Document() { return *m_document; }
    CLogWnd& Window() { return *m_view->m_pLogWnd; }

    int Run(std::list<std::string> lines)
    {
        m_document->GetScriptLines() = std::move(lines);
        // Set before the run because StopScript, which clears it, is what ends a waiting run; Run
        // returns only when the script ends.
        m_document->ScriptRuns().m_bScriptRunning = true;
        CScript script(m_document.get());
        return script.Run();
    }

    // What the instrument received from the program, settle markers left out.
    std::string Sent() const
    {
        std::string bytes = m_instrument.Received();
        for (std::size_t at = bytes.find(kSettled); at != std::string::npos; at = bytes.find(kSettled))
            bytes.erase(at, kSettled.size());
        return bytes;
    }

    // What the instrument received, once at least that many bytes came.
    std::string Wire(std::size_t count)
    {
        EXPECT_TRUE(PumpUntil([&] { return Sent().size() >= count; }, kGenerous)) << Sent();
        return Sent();
    }

    std::size_t Markers() const
    {
        const std::string bytes = m_instrument.Received();
        std::size_t count = 0;
        for (std::size_t at = bytes.find(kSettled); at != std::string::npos; at = bytes.find(kSettled, at + 1))
            ++count;
        return count;
    }

    // Everything written so far has arrived: a marker written behind it came.
    std::string WireSettled()
    {
        // One marker more than now must arrive; the pty keeps order, so its arrival shows every
        // earlier byte came first.
        const std::size_t markers = Markers() + 1;
        if (Document().Port().IsOpen()) {
            Document().Port().Write(kSettled.data(), static_cast<std::uint32_t>(kSettled.size()));
        } else {
            // With the port closed, the marker goes through the pty's slave end directly, so the
            // check still works.
            const int fd = ::open(m_pty.SlavePath().c_str(), O_WRONLY | O_NOCTTY);
            EXPECT_EQ(::write(fd, kSettled.data(), kSettled.size()), static_cast<ssize_t>(kSettled.size()));
            ::close(fd);
        }
        EXPECT_TRUE(PumpUntil([&] { return Markers() == markers; }, kGenerous));
        return Sent();
    }

    // Runs the lines; false when they had not ended by themselves after a
    // generous time and were stopped.
    bool RunEndsByItself(std::list<std::string> lines, int* result = nullptr)
    {
        bool stopped = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // When the watchdog fires it stops the script and marks the run as stopped, so a hung run
        // fails instead of hanging the test.
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            stopped = true;
            Document().StopScript();
        });
        watchdog.start(kGenerous);
        const int ended = Run(std::move(lines));
        if (result)
            *result = ended;
        return !stopped;
    }

    std::string WindowText()
    {
        std::string text;
        for (const std::string& line : Window().Lines())
            text += line + "|";
        return text;
    }

    // Runs the action from the event loop after the delay, inside the run's waits.
    static void Later(std::chrono::milliseconds delay, std::function<void()> action)
    {
        QTimer::singleShot(delay, std::move(action));
    }

    static double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

    // When the first byte of that text reached the instrument.
    Clock::time_point ArrivalOf(const std::string& text) const
    {
        for (const InstrumentSimulator::Arrival& arrival : m_instrument.Arrivals()) {
            if (arrival.bytes.find(text) != std::string::npos)
                return arrival.time;
        }
        ADD_FAILURE() << text << " never arrived";
        return {};
    }

    static inline const std::string kSettled = "#settled#";

    // Members build in declaration order: the application first, the pty before the simulator on
    // its master end, the app before the document, and the document before the view that takes it.
    QApplication& m_qapp = GuiTestApp();
    TempSettings m_settings;
    PtyPair m_pty;
    InstrumentSimulator m_instrument{m_pty.MasterFd()};
    CParlimApp m_app;
    std::unique_ptr<CParlimDoc> m_document = std::make_unique<CParlimDoc>(m_app);
    std::unique_ptr<CParlimVW> m_view = std::make_unique<CParlimVW>(m_document.get());
};

TEST_F(ScriptTest, PlainLinesAndCommandsAreToldApart)
{
    auto start = Clock::now();
    // By the expected wire: text after a semicolon is dropped, and a lone space still goes out. A
    // $ inside a line is plain text, and the line holding $d 0.3 sends nothing but delays the run.
    // The lines $, $?, $Z and $G send nothing, and LAST, with no line end, goes without a
    // terminator.
    EXPECT_EQ(Run({"ABC;note\r\n", " ;x\r\n", "\r\n", "ABC$X;CMD_OFF\r\n", "ABC ;note $d 0.3\r\n", "$\r\n",
                   "$?\r\n", "$Z\r\n", "$G\r\n", "LAST"}),
              SCRIPT_CONTINUE);
    EXPECT_GE(Seconds(Clock::now() - start), 0.3);
    EXPECT_EQ(WireSettled(), "ABC\r \r\rABC$X\rLAST");
}

TEST_F(ScriptTest, SingleByteInstrumentGetsNoTerminatorAndPacedBytes)
{
    Document().LineSettings().m_nDeviceType = CParlimDoc::kGlissom;
    // Paced bytes keep the run for two pauses at least; a busy machine may
    // deliver them to the instrument in fewer reads, so the run is timed.
    const auto start = Clock::now();
    Run({"ABC;note\r\n"});
    EXPECT_GE(Seconds(Clock::now() - start), 0.035);
    EXPECT_EQ(Wire(3), "ABC");
}

TEST_F(ScriptTest, AStopNeverCutsALineInHalf)
{
    // Paced one byte at a time, the line is on the wire for about a second:
    // stopped at its first byte, it still arrives whole and nothing follows.
    Document().LineSettings().m_nDeviceType = CParlimDoc::kGlissom;
    const std::string line = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJ";
    QTimer stopAtFirstByte;
    // Checks every millisecond and stops the script as soon as any byte has reached the
    // instrument.
    QObject::connect(&stopAtFirstByte, &QTimer::timeout, [this] {
        if (!Sent().empty())
            Document().StopScript();
    });
    stopAtFirstByte.start(1);
    EXPECT_TRUE(RunEndsByItself({line + "\r\n", "NEXT\r\n"}));
    stopAtFirstByte.stop();
    // The whole line and none of NEXT: the stop lets the line in progress finish and starts no
    // other.
    EXPECT_EQ(WireSettled(), line);

    // Stopped in the pause before a line goes out: the line still goes, and
    // the stop ends the run in the endless wait after it.
    Document().LineSettings().m_nDeviceType = 0;
    // Silent, so the $W62 after FIRST is never satisfied and only the stop ends the run.
    m_instrument.SetSilent(true);
    Later(50ms, [this] { Document().StopScript(); });
    EXPECT_TRUE(RunEndsByItself({"FIRST\r\n", "$W62\r\n", "NEXT\r\n"}));
    EXPECT_EQ(WireSettled(), line + "FIRST\r");
}

TEST_F(ScriptTest, PromptWaitFollowsEachPlainLineWhenOn)
{
    m_app.Settings().m_nPromptWait = 1;
    m_instrument.SetSilent(true);
    Run({"A\r\n", "B\r\n"});
    ASSERT_EQ(WireSettled(), "A\rB\r");
    // With one second of prompt wait and no answer, each plain line waits its whole second, so B
    // arrives at least a second after A.
    EXPECT_GE(Seconds(ArrivalOf("B") - ArrivalOf("A")), 1.0);

    // An answering instrument releases the wait at its prompt.
    m_instrument.SetSilent(false);
    m_app.Settings().m_nPromptWait = kLongSeconds;
    EXPECT_TRUE(RunEndsByItself({"C\r\n", "D\r\n"}));
}

TEST_F(ScriptTest, AnExplicitWaitAfterAFoundPromptDoesNotWaitAgain)
{
    m_app.Settings().m_nPromptWait = kLongSeconds;
    int result = SCRIPT_ERROR;
    // A's prompt already counted, so $W62,600 ends with SCRIPT_CONTINUE instead of waiting 600
    // seconds.
    EXPECT_TRUE(RunEndsByItself({"A\r\n", "$W62,600\r\n"}, &result));
    EXPECT_EQ(result, SCRIPT_CONTINUE);

    // The second explicit wait waits again: here until its limit.
    m_app.Settings().m_nPromptWait = 5;
    auto start = Clock::now();
    EXPECT_EQ(Run({"A\r\n", "$W62,5\r\n", "$W62,1\r\n"}), SCRIPT_CONTINUE);
    EXPECT_GE(Seconds(Clock::now() - start), 1.0);
}

TEST_F(ScriptTest, WaitForCharacterForms)
{
    auto start = Clock::now();
    EXPECT_EQ(Run({"$W62,1\r\n"}), SCRIPT_CONTINUE);
    EXPECT_GE(Seconds(Clock::now() - start), 1.0);

    int result = SCRIPT_ERROR;
    Later(200ms, [this] { m_instrument.Send("ab\r"); });
    EXPECT_TRUE(RunEndsByItself({"$W13\r\n"}, &result));
    EXPECT_EQ(result, SCRIPT_CONTINUE);

    Later(200ms, [this] { m_instrument.Send("x#"); });
    // A quoted character with a negative limit is released the same way, by the instrument's x#.
    EXPECT_TRUE(RunEndsByItself({"$W\"#\",-4\r\n"}, &result));
    EXPECT_EQ(result, SCRIPT_CONTINUE);

    // Forms that cannot wait go on at once; a quoted form cut short is an error.
    EXPECT_TRUE(RunEndsByItself({"$W9\r\n", "$W0\r\n", "$W\">\r\n"}, &result));
    EXPECT_EQ(result, SCRIPT_CONTINUE);
    EXPECT_EQ(Run({"$W\"\r\n", "X\r\n"}), SCRIPT_ERROR);
}

TEST_F(ScriptTest, ClearingTheRunningFlagStopsAWaitingRun)
{
    Later(300ms, [this] { Document().StopScript(); });
    EXPECT_TRUE(RunEndsByItself({"$D 600\r\n", "X\r\n"}));

    int result = SCRIPT_REPEAT;
    Later(300ms, [this] { Document().StopScript(); });
    EXPECT_TRUE(RunEndsByItself({"$W62\r\n", "X\r\n"}, &result));
    EXPECT_NE(result, SCRIPT_REPEAT);
    EXPECT_EQ(WireSettled(), "");

    // So does the application closing.
    Later(300ms, [] { platform::SetClosing(true); });
    EXPECT_TRUE(RunEndsByItself({"$D 600\r\n", "X\r\n"}, &result));
    EXPECT_EQ(result, SCRIPT_CONTINUE);
}

TEST_F(ScriptTest, DelayWaitsItsFractionAndIgnoresNegativeTimes)
{
    EXPECT_TRUE(RunEndsByItself({"$D\r\n", "$D -600\r\n"}));
    const auto start = Clock::now();
    EXPECT_TRUE(RunEndsByItself({"$D 0.25\r\n"}));
    EXPECT_GE(Seconds(Clock::now() - start), 0.25);
}

// Built with the sanitizer, a NaN turned into an integer stops the run.
TEST_F(ScriptTest, ADelayThatIsNoNumberReturnsAtOnce)
{
    EXPECT_EQ(Run({"$D nan\r\n", "$D -nan\r\n", "$D 0.nan\r\n"}), SCRIPT_CONTINUE);
}

TEST_F(ScriptTest, RepeatStopsTheRunAndEmptyScriptsEnd)
{
    EXPECT_EQ(Run({}), SCRIPT_CONTINUE);
    // $R or $r ends the run with SCRIPT_REPEAT; the B after $r is never sent, leaving only A\r.
    EXPECT_EQ(Run({"A\r\n", "$R"}), SCRIPT_REPEAT);
    EXPECT_EQ(Run({"$r\r\n", "B\r\n"}), SCRIPT_REPEAT);
    EXPECT_EQ(WireSettled(), "A\r");
}

TEST_F(ScriptTest, EndOfLineCommandSetsTheTerminatorForTheRun)
{
    Run({"$E\r\n", "A\r\n", "$E 0d0a\r\n", "B\r\n", "$E 0D 0\r\n", "C\r\n", "$E 00 zz\r\n", "D\r\n"});
    // Traced: a bare $E leaves A with no terminator, and 0d0a puts \r\n after B. 0D 0 puts only \r
    // after C, and 00 zz puts a zero byte and 0xFF after D, nine bytes in all.
    EXPECT_EQ(WireSettled(), std::string("AB\r\nC\rD\0\xFF", 9));
    // The next run starts with a carriage return again.
    Run({"E\r\n"});
    // Wire(10) waits for a byte of this run; substr(9) drops the first run's nine.
    EXPECT_EQ(Wire(10).substr(9), "E\r");
}

TEST_F(ScriptTest, HexChecksumAndTextCommandsSendTheirBytes)
{
    std::string longHex = "$S";
    for (int i = 0; i < 1001; ++i)
        longHex += "7e";
    Run({"$S 41 4g\r\n", "$NA\r\n", "$N\r\n", "$tab\r\n", "$S\r\n", longHex + "\r\n"});
    // Traced: $S 41 4g sends 0x41 and 0xFF for the bad pair, the two $N lines send A\0A\0\0, $tab
    // sends ab\r\n and a bare $S sends nothing. The 1001 hex pairs send only 500 bytes.
    EXPECT_EQ(WireSettled(), std::string("\x41\xFF" "A\0A" "\0\0" "ab\r\n", 11) + std::string(500, '\x7E'));
}

TEST_F(ScriptTest, PrintedLinesFormBlocks)
{
    m_instrument.SetSilent(true);
    Window().Clear();
    // A plain line keeps the block going; any other command ends it.
    Run({"$P one\r\n", "$Ptwo\r\n", "X\r\n", "$P three\r\n", "$D 0\r\n", "$Pfour"});
    // Seven lines: an empty one, the three prints of the first block, an empty one where $D 0
    // ended it, then [four] and an empty one at the end.
    EXPECT_EQ(WindowText(), "|[ one]|[two]|[ three]||[four]||");
}

TEST_F(ScriptTest, ComSettingsChangeTheLineAndTheSavedConnection)
{
    EXPECT_EQ(Run({"$C:19200,E,8,2\r\n"}), SCRIPT_CONTINUE);
    platform::LineSettings line;
    Document().Port().GetDCB(line);
    EXPECT_EQ(line.BaudRate, 19200u);
    EXPECT_EQ(Document().Port().GetParityChar(), 'E');
    EXPECT_EQ(line.StopBits, platform::TWOSTOPBITS);
    // The slot saves its own codes rather than the values: 5 for the rate, 0 for parity, 2 for
    // stop bits.
    EXPECT_EQ(m_app.Settings().CurrentSlot().m_nBaud, 5);
    EXPECT_EQ(m_app.Settings().CurrentSlot().m_nParity, 0);
    EXPECT_EQ(m_app.Settings().CurrentSlot().m_nStopBits, 2);
}

TEST_F(ScriptTest, MalformedComSettingsEndTheRunAndChangeNothing)
{
    // In turn: rate 300, no line end, a space for the colon, rate 9, parity M and three stop bits.
    for (const char* bad : {"$C:300,N,8,1\r\n", "$C:9600,N,8,1", "$C 9600,N,8,1\r\n", "$C:9,N,8,1\r\n",
                            "$C:9600,M,8,1\r\n", "$C:9600,N,8,3\r\n"}) {
        EXPECT_EQ(Run({bad, "X\r\n"}), SCRIPT_ERROR) << bad;
        EXPECT_EQ(Document().LineSettings().m_nBaud, 4) << bad;
    }
    // Each run stopped at its bad line, so no X was ever sent.
    EXPECT_EQ(WireSettled(), "");
}

TEST_F(ScriptTest, BaudChangeLineIsFollowedByTheConnection)
{
    Document().LineSettings().m_nBaud = 6;
    Document().ApplyPortSettings();
    Run({"cb 832\r\n"});
    EXPECT_EQ(Wire(6), "cb 832\r");
    platform::LineSettings line;
    Document().Port().GetDCB(line);
    // The line went out as typed, then the port followed it to 115200 with odd parity.
    EXPECT_EQ(line.BaudRate, 115200u);
    EXPECT_EQ(Document().Port().GetParityChar(), 'O');
    EXPECT_EQ(m_app.Settings().CurrentSlot().m_nBaud, 8);
    EXPECT_EQ(m_app.Settings().CurrentSlot().m_nParity, 1);
    EXPECT_EQ(m_app.Settings().CurrentSlot().m_nStopBits, 2);
    EXPECT_EQ(WireSettled(), "cb 832\r");

    // Run from the command history, the check command follows.
    Document().ScriptRuns().m_bHistoryRunning = true;
    Run({"CB411\r\n"});
    // Wire(16) is the first run's seven bytes and this run's nine; substr(7) keeps CB411 and the
    // CK that a history run adds.
    EXPECT_EQ(Wire(16).substr(7), "CB411\rCK\r");
    EXPECT_EQ(m_app.Settings().CurrentSlot().m_nBaud, 4);
    EXPECT_EQ(m_app.Settings().CurrentSlot().m_nParity, 2);
    EXPECT_EQ(m_app.Settings().CurrentSlot().m_nStopBits, 0);
}

TEST_F(ScriptTest, BaudDigitZeroDependsOnTheDeviceAndUnknownDigitsChangeNothing)
{
    struct Case {
        int deviceType;
        int expected;
    };
    // Digit zero gives baud 4 on device type 1, 6 on type 3 and -1 on type 0.
    for (Case c : {Case{1, 4}, Case{3, 6}, Case{0, -1}}) {
        Document().LineSettings().m_nDeviceType = c.deviceType;
        Document().LineSettings().m_nBaud = 6;
        Run({"CB011\r\n"});
        EXPECT_EQ(Document().LineSettings().m_nBaud, c.expected) << c.deviceType;
    }
    Document().LineSettings().m_nDeviceType = 0;
    Document().LineSettings().m_nBaud = 4;
    Run({"CB911\r\n", "CB4\r\n"});
    // Neither CB911 nor CB4 changes a rate: the line keeps the 4 set above and the slot keeps -1.
    EXPECT_EQ(Document().LineSettings().m_nBaud, 4);
    EXPECT_EQ(m_app.Settings().CurrentSlot().m_nBaud, -1);
}

TEST_F(ScriptTest, SoftwareBreakThenPromptWait)
{
    m_app.Settings().m_bSoftwareBreak = true;
    m_app.Settings().m_nPromptWait = kLongSeconds;
    m_instrument.SetSilent(true);
    Later(200ms, [this] { m_instrument.Send(">"); });
    int result = SCRIPT_ERROR;
    EXPECT_TRUE(RunEndsByItself({"$B\r\n"}, &result));
    EXPECT_EQ(result, SCRIPT_CONTINUE);
    // $B sent === under the software break, then waited for a prompt until the instrument's > came
    // at 200 ms.
    EXPECT_EQ(Wire(3), "===");
}

TEST_F(ScriptTest, ClockCommandLeavesNearTheStartOfASecond)
{
    Run({"$T\r\n"});
    std::string sent = Wire(21);
    ASSERT_EQ(sent.size(), 21u);
    EXPECT_EQ(sent.substr(0, 3), "TS ");
    EXPECT_EQ(sent.back(), '\r');
    // TS and a space first, a carriage return last, all arriving in one read.
    EXPECT_EQ(m_instrument.Arrivals().size(), 1u);
}

TEST_F(ScriptTest, FindInstrumentKeepsTheFoundRateInTheConnection)
{
    // The simulator answers a break only at 19200, so only that rate finds the instrument.
    m_instrument.AnswerBreaks(m_pty.SlavePath(), [](std::uint32_t rate) {
        return rate == 19200 ? std::string("\r\nPemberlin Test\r\n>") : std::string();
    });
    EXPECT_EQ(Run({"$F\r\n", "A\r\n"}), SCRIPT_CONTINUE);
    platform::LineSettings line;
    Document().Port().GetDCB(line);
    EXPECT_EQ(line.BaudRate, 19200u);
    EXPECT_EQ(Document().LineSettings().m_nBaud, 5);
    EXPECT_EQ(m_app.Settings().CurrentSlot().m_nBaud, 5);
    EXPECT_EQ(WireSettled().back(), '\r');
}

TEST_F(ScriptTest, CommandsOnAClosedPortDoNothingAndGoOn)
{
    Document().ClosePort();
    EXPECT_EQ(Run({"$T\r\n", "$S41\r\n", "$NA\r\n", "$tx\r\n", "$F\r\n", "A\r\n"}), SCRIPT_CONTINUE);
    // An explicit wait for a character that cannot come ends the run.
    EXPECT_EQ(Run({"$W62,5\r\n", "X\r\n"}), SCRIPT_ERROR);
    EXPECT_EQ(WireSettled(), "");
}

TEST_F(ScriptTest, LogCommandsCreateAppendAndSwitchFiles)
{
    TempDir dir;
    const std::string first = dir.File("first.log");
    const std::string second = dir.File("second.log");
    WriteFileText(second, "kept|");

    Run({"$L" + first + "\r\n", "$P one\r\n"});
    EXPECT_TRUE(Document().IsLogging());
    // $L creates the first log; $l switches to second, appending after its kept text.
    Run({"$l" + second + "\r\n", "$P two\r\n"});
    EXPECT_EQ(Document().GetLogPath(), second);
    EXPECT_EQ(ReadFileText(first), "\r\n[ one]\r\n");
    EXPECT_EQ(ReadFileText(second), "kept|\r\n[ two]\r\n");

    Run({"$L" + first + "\r\n"});
    EXPECT_EQ(ReadFileText(first), "");
}

TEST_F(ScriptTest, LogFileThatCannotBeOpenedIsReportedAndTheRunGoesOn)
{
    platform::RecordingMessageBackend messages;
    TempDir dir;
    const std::string path = dir.File("missing/x.log");
    EXPECT_EQ(Run({"$l" + path + "\r\n", "A\r\n"}), SCRIPT_CONTINUE);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Could not open file for logging: " + path);
    EXPECT_FALSE(Document().IsLogging());
    EXPECT_EQ(Wire(2), "A\r");
}

TEST_F(ScriptTest, DocumentClosedDuringARunStaysUntilTheRunReturns)
{
    // The fixture gives up the document and drops the view, so only this test holds it; QPointer
    // turns null once it is deleted.
    CParlimDoc* document = m_document.release();
    m_view.reset();
    QPointer<CParlimDoc> watch(document);
    // CloseDocument comes 200 ms into the 5-second delay, while the run uses the document.
    Later(200ms, [document] { document->CloseDocument(); });
    document->GetScriptLines() = {"$D 5\r\n", "X\r\n"};
    document->ScriptRuns().m_bScriptRunning = true;
    {
        CScript script(document);
        script.Run();
        EXPECT_TRUE(watch);
    }
    // Once the script object is gone, pumping events lets the closed document be deleted.
    EXPECT_TRUE(PumpUntil([&] { return watch.isNull(); }));
}

} // namespace
