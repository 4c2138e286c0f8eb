/*
 * Tests recovering files from an instrument's recorder and loop recorder over a pseudo-terminal. A
 * fixture derived from ConnectedTerminal scripts the simulated instrument's answers to breaks and
 * command lines. It answers the recovery's dialogs from a 10 ms timer by reading and clicking
 * their controls. Each test tells the fixture which directories to type, which row to pick and
 * when to cancel or close, then starts a recovery from the menu handler, command routing or typed
 * text. It then checks what the instrument received, the downloaded files, values sampled from the
 * progress window and the messages shown. Transfers run on the simulator's thread with an
 * in-process YModemSender or an external sender process, so state shared with that thread is
 * atomic or a promise.
 */
#include "CClosingMessages.h"
#include "CSaveComboBox.h"
#include "CSerialPort.h"
#include "CommandRouter.h"
#include "ConnectedTerminal.h"
#include "Format.h"
#include "RealSender.h"
#include "SecondStart.h"
#include "YModemSender.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using LineAnswer = InstrumentSimulator::LineAnswer;

// Builds deterministic bytes that cover every byte value, so a download can be compared byte for
// byte. The i / 251 term shifts the sequence every 251 bytes, so it does not simply repeat every
// 256 bytes. Example with seed 1: i = 1 gives 13 + 1 + 0 = 14, and i = 251 gives (3263 + 1 + 1) &
// 0xFF = 193.
std::string Pattern(std::size_t size, unsigned seed)
{
    // Sized up front and filled with NULs; every byte is overwritten below.
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>((i * 13 + seed + i / 251) & 0xFF);
    return text;
}

// One row of the recorder's directory listing, in its fixed columns.
std::string ListingRow(const std::string& name, const std::string& extension, std::uint64_t size)
{
    // The name column is 10 wide: "  ALPHA" is 7 characters and is padded with 3 spaces. The size
    // is right-aligned so that it ends 17 columns after the extension, and a fixed timestamp
    // follows. Each row is therefore 10 + 4 + 17 + 20 + 2 = 53 bytes.
    std::string row = "  " + name;
    row.resize(10, ' ');
    row += " " + extension;
    const std::string sizeText = std::to_string(size);
    row += std::string(17 - sizeText.size(), ' ') + sizeText + " 2024/03/01 12:00:00";
    return row + "\r\n";
}

// Dialogs are recognised by an object name equal to their numeric resource id. Hidden windows are
// skipped, so a dialog that has closed is not answered again.
QWidget* VisibleWindow(int id)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QString::number(id))
            return widget;
    }
    return nullptr;
}

// Looks a control up by its numeric id used as the object name; findChild yields nullptr when no
// child matches.
template <typename T>
T* Control(QWidget* window, int id)
{
    return window->findChild<T*>(QString::number(id));
}

// The terminal with an instrument that has a recorder: it answers a break
// with its prompt, "RR?" with a listing, and starts a batch transfer of the
// files a test gives it on "RY" or "MY". The recovery's dialogs are answered
// from a timer, as a user would.
class RecorderRecovery : public ConnectedTerminal {
protected:
    // Every break gets a prompt. The recovery calls return only when the recovery is over and the
    // tests check results right after them, so dialogs opened inside those calls are answered by
    // this timer's callbacks as their event loops run.
    RecorderRecovery()
    {
        m_instrument.AnswerBreaks(m_pty.SlavePath(), [](std::uint32_t) { return std::string("\r\n>"); });
        QObject::connect(&m_answerTimer, &QTimer::timeout, [this] { AnswerDialogs(); });
        m_answerTimer.start(10);
    }

    // A transfer still running on the simulator's thread uses the sender.
    ~RecorderRecovery() override
    {
        // Transfer runs on the simulator's thread and uses m_sender and other members, so the
        // fixture waits up to 30 s for it before those members are destroyed.
        if (m_transferStarted)
            PumpUntil([this] { return m_transferDone.load(); }, 30s);
    }

    // Replies of the instrument to whole lines; "RY..."/"MY..." start the
    // transfer of the files.
    void PlayRecorder(std::string listing, std::string sizeReply = {})
    {
        // The listing and size reply are captured by value and used for every later matching line.
        // A line that matches nothing gets no answer (std::nullopt).
        m_instrument.AnswerLines([this, listing, sizeReply](const std::string& line) -> std::optional<LineAnswer> {
            if (line == "RR?")
                return LineAnswer{listing, {}};
            if (line == "MM")
                return LineAnswer{sizeReply, {}};
            if (line == "ID")
                return LineAnswer{"\r\nSERIAL 4711\r\n>", {}};
            // rfind(prefix, 0) == 0 is a starts-with test, so "RY2", "MY" and the lower-case "my"
            // all start a transfer. Without a sender the line stays unanswered.
            if ((line.rfind("RY", 0) == 0 || line.rfind("MY", 0) == 0 || line.rfind("my", 0) == 0) && m_sender)
                return LineAnswer{{}, [this](int fd) { return Transfer(fd); }};
            return std::nullopt;
        });
    }

    // Runs on the simulator's thread with the descriptor of the instrument's end. When
    // m_waitForOutputOff is set, it waits up to 5 s for WatchProgress to tick "Disable Window
    // Output". On timeout it sends nothing and gives an empty reply. A promise's future can be
    // taken only once, so only one transfer per test can wait this way.
    std::string Transfer(int fd)
    {
        if (m_waitForOutputOff && m_outputOff.get_future().wait_for(5s) != std::future_status::ready)
            return {};
        // Set before Run so the destructor waits for this transfer. m_transferDone is set only
        // after the outcome is stored, so a reader that sees it true also sees the outcome.
        m_transferStarted = true;
        m_outcome = m_sender->Run(fd);
        m_transferDone = true;
        // A cancelled transfer is followed by a return-code line and the prompt; any other outcome
        // by the prompt alone.
        return m_outcome == YModemSender::Outcome::Cancelled ? "\r\nReturn code = 15\r\n\r\n>" : "\r\n>";
    }

    // All three dialogs are checked on each tick, so more than one can be handled in a single
    // tick.
    void AnswerDialogs()
    {
        if (QWidget* dialog = VisibleWindow(IDD_DOWNLOAD_DIRECTORY))
            AnswerDirectory(dialog);
        if (QWidget* dialog = VisibleWindow(IDD_SELECT_RECOVER_FILES))
            AnswerSelection(dialog);
        if (QWidget* window = VisibleWindow(IDD_RECOVER_DATA))
            WatchProgress(window);
    }

    void AnswerDirectory(QWidget* dialog)
    {
        // A user answering after the instrument's reply to a typed command showed.
        if (!m_answerAfterTerminalShows.empty() && Terminal().find(m_answerAfterTerminalShows) == std::string::npos)
            return;
        // Each showing of the dialog uses one queued entry, front first. With none left, control 2
        // is clicked; the tests rely on this to leave the dialog without a directory. Example:
        // {"", missing, path} produces the blank and missing-directory messages before the third
        // entry is accepted.
        if (m_directories.empty()) {
            Control<QPushButton>(dialog, 2)->click();
            return;
        }
        Control<CSaveComboBox>(dialog, IDC_DOWNLOAD_DIRECTORY)->setEditText(QString::fromStdString(m_directories.front()));
        m_directories.pop_front();
        Control<QPushButton>(dialog, 1)->click();
    }

    // Row 0 ticks "Select All Files"; another row is chosen by a double click.
    void AnswerSelection(QWidget* dialog)
    {
        // Each offered row is recorded as column 0 and column 1 joined by a space, such as
        // "BETA.002 3000". m_chosenRow counts files from 1, and 0 means "Select All Files".
        auto* list = Control<QTreeWidget>(dialog, IDC_RECORDER_FILES);
        m_offered.clear();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            m_offered.push_back(list->topLevelItem(row)->text(0).toStdString() + " " +
                                list->topLevelItem(row)->text(1).toStdString());
        if (m_chosenRow == 0) {
            Control<QCheckBox>(dialog, IDC_SELECT_ALL_FILES)->setChecked(true);
            Control<QPushButton>(dialog, 2)->click();
            return;
        }
        // Row n is item n - 1: in the first test row 2 is BETA.002, the second file offered once
        // the zero-byte EMPTY.001 is left out.
        QTreeWidgetItem* item = list->topLevelItem(m_chosenRow - 1);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    // Called on each tick while the progress window is showing. It samples the window into the
    // fields the tests check afterwards.
    void WatchProgress(QWidget* window)
    {
        const std::string total = Control<QLabel>(window, IDC_RECOVER_TOTAL_BYTES)->text().toStdString();
        // Only changes are appended, so a typed command records "Not known" followed by the size
        // learned during the transfer.
        if (m_totals.empty() || m_totals.back() != total)
            m_totals.push_back(total);
        m_corrections = Control<QLabel>(window, IDC_RECOVER_CORRECTIONS)->text().toStdString();
        // Sticky: the test only needs to know that the main window was disabled at some point
        // during the recovery.
        m_mainWindowDisabled = m_mainWindowDisabled || !m_app->MainFrame()->isEnabled();
        auto* list = Control<QTreeWidget>(window, IDC_RECOVER_FILE_LIST);
        m_recovered.clear();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            m_recovered.push_back(list->topLevelItem(row)->text(0).toStdString() + " " +
                                  list->topLevelItem(row)->text(1).toStdString());
        // The box's checked state stops a second click. It also stops a second set_value, which a
        // std::promise would refuse.
        if (m_disableOutput && !Control<QCheckBox>(window, IDC_DISABLE_WINDOW_OUTPUT)->isChecked()) {
            Control<QCheckBox>(window, IDC_DISABLE_WINDOW_OUTPUT)->click();
            m_outputOff.set_value();
        }
        // Samples the port's deliver flag on every tick while output is meant to be off; any true
        // sample is remembered.
        if (m_disableOutput && m_doc->Port().m_bDeliver)
            m_deliveredWhileDisabled = true;
        // QString::toLongLong yields 0 for text that is not a number, so a blank label never
        // reaches m_cancelAt.
        const auto soFar = Control<QLabel>(window, IDC_RECOVER_BYTES_SO_FAR)->text().toLongLong();
        // m_cancelAt is reset to 0 so that the cancel or close happens only once.
        if (m_cancelAt > 0 && soFar >= m_cancelAt) {
            m_cancelAt = 0;
            if (m_closeMainWindow) {
                m_app->MainFrame()->close();
                // Read straight after the close, to tell whether the progress window was still
                // showing at that point.
                m_progressOutlivedMainWindow = window->isVisible();
            } else {
                Control<QPushButton>(window, 2)->click();
            }
        }
    }

    // The sender's last read may come just after the receiver returned.
    YModemSender::Outcome TransferOutcome()
    {
        // Waits up to 20 s for the sender on the simulator's thread to finish. The flags are reset
        // so that a second transfer in the same test can be awaited.
        EXPECT_TRUE(PumpUntil([this] { return m_transferDone.load(); }, 20s));
        m_transferDone = false;
        m_transferStarted = false;
        return m_outcome;
    }

    // Joins the log window's lines with "\n" so tests can search across them.
    std::string Terminal() const
    {
        std::string text;
        for (const std::string& line : m_doc->GetLogWnd()->Lines())
            text += line + "\n";
        return text;
    }

    // What the instrument received after the transfer's own bytes.
    std::string Wire() const { return m_instrument.Received(); }

    // Reads the file of that name from the download directory.
    std::string Downloaded(const std::string& name) const { return ReadFileText(m_download.File(name)); }
    // A cancelled file leaves the part received under its partial name, and
    // the message says where.
    void ExpectOnlyThePartKept(const std::string& name, const std::string& content)
    {
        // The kept part must be non-empty and a prefix of the file sent. There must be exactly one
        // message naming its path and size, and the download directory must hold only that one
        // entry.
        const std::string part = m_download.File(name + ".part");
        const std::string kept = ReadFileText(part);
        EXPECT_FALSE(kept.empty());
        EXPECT_TRUE(kept == content.substr(0, kept.size()));
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"The recovery was cancelled.\r\n"
                                                               "The incomplete file was kept as " +
                                                               part + " (" + std::to_string(kept.size()) + " bytes)."});
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_download.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }

    // The directory the tests type into the directory dialog.
    TempDir m_download;
    QTimer m_answerTimer;
    // Entries used one per directory dialog, as in AnswerDirectory.
    std::deque<std::string> m_directories;
    std::string m_answerAfterTerminalShows;
    // 0 ticks "Select All Files"; n >= 1 double-clicks the n-th offered file.
    int m_chosenRow = 0;
    bool m_disableOutput = false;
    bool m_waitForOutputOff = false;
    // Fulfilled by WatchProgress once output is disabled; awaited by Transfer.
    std::promise<void> m_outputOff;
    // Number of bytes received at which the progress window is cancelled, or the main window
    // closed; 0 means never.
    std::int64_t m_cancelAt = 0;
    // At m_cancelAt the main window is closed instead of the transfer cancelled.
    bool m_closeMainWindow = false;
    bool m_progressOutlivedMainWindow = false;
    std::unique_ptr<YModemSender> m_sender;
    // Holds TimedOut until a transfer has run; written on the simulator's thread.
    std::atomic<YModemSender::Outcome> m_outcome{YModemSender::Outcome::TimedOut};
    std::atomic<bool> m_transferStarted{false};
    std::atomic<bool> m_transferDone{false};

    // Rows of the selection dialog, rebuilt on each showing.
    std::vector<std::string> m_offered;
    // Each different "Total Bytes" text of the progress window, in order.
    std::vector<std::string> m_totals;
    // The progress window's file list as last sampled.
    std::vector<std::string> m_recovered;
    std::string m_corrections;
    bool m_mainWindowDisabled = false;
    bool m_deliveredWhileDisabled = false;
};

// The three sizes add up to 100 + 3000 + 1500 = 4600, the figure on the listing's total lines.
const std::string kAlpha = Pattern(100, 1);
const std::string kBeta = Pattern(3000, 2);
const std::string kGamma = Pattern(1500, 3);

// Includes the zero-byte EMPTY.001, which the tests expect not to be offered.
std::string Listing()
{
    return "\r\nRECORDER DIRECTORY\r\n" + ListingRow("ALPHA", "000", kAlpha.size()) +
           ListingRow("EMPTY", "001", 0) + ListingRow("BETA", "002", kBeta.size()) +
           ListingRow("GAMMA", "003", kGamma.size()) + "  Total Bytes used on card 0:             4600 bytes\r\n" +
           " Total bytes used = 4600 of 1000000\r\n>";
}

} // namespace

// m_damagedBlocks = {1} damages one block, so the receiver NAKs once and the corrections label
// reads "1". The directories queued are blank, then missing, then valid with a trailing slash.
TEST_F(RecorderRecovery, ChosenFileOfTheListingArrivesInTheCheckedDirectory)
{
    Start(0);
    PlayRecorder(Listing());
    m_sender = std::make_unique<YModemSender>(std::vector<YModemSender::File>{{"BETA.002", kBeta}});
    m_sender->m_damagedBlocks = {1};
    m_directories = {"", m_download.File("missing"), m_download.Path() + "/"};
    m_chosenRow = 2;

    m_doc->OnRecoverRecorder();

    // Three files are offered: the zero-byte row of the listing is left out.
    EXPECT_EQ(m_offered, (std::vector<std::string>{"ALPHA.000 100", "BETA.002 3000", "GAMMA.003 1500"}));
    const std::string wire = Wire();
    const std::size_t query = wire.find("RR?\r");
    ASSERT_NE(query, std::string::npos) << wire;
    // Nothing else is sent between the listing query and the request for file 2.
    EXPECT_EQ(wire.substr(query + 4), "RY2\r");
    EXPECT_EQ(TransferOutcome(), YModemSender::Outcome::Sent);
    EXPECT_TRUE(Downloaded("BETA.002") == kBeta);
    EXPECT_EQ(m_sender->Naks(), 1);
    EXPECT_EQ(m_corrections, "1");
    EXPECT_EQ(m_totals.front(), "3000");
    EXPECT_EQ(m_recovered, (std::vector<std::string>{"BETA.002 3000"}));
    EXPECT_TRUE(m_mainWindowDisabled);
    EXPECT_TRUE(m_app->MainFrame()->isEnabled());
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"The directory cannot be blank",
                                                            "The directory does not exist", "Recovery Complete"}));
    // The directory is remembered without its trailing slash.
    EXPECT_EQ(platform::GetProfileString(kSectionSettings, "SCB0"), m_download.Path());
    // Without "Disable Window Output" the transfer's bytes reach the terminal.
    EXPECT_NE(Terminal().find("BETA.002"), std::string::npos);
}

// A longer file already holding BETA.002 checks that the download replaces it completely rather
// than writing over its start.
TEST_F(RecorderRecovery, AllFilesWithWindowOutputDisabledLeaveTheTerminalQuietOnlyMeanwhile)
{
    Start(0);
    PlayRecorder(Listing());
    m_sender = std::make_unique<YModemSender>(
        std::vector<YModemSender::File>{{"ALPHA.000", kAlpha}, {"BETA.002", kBeta}, {"GAMMA.003", kGamma}});
    WriteFileText(m_download.File("BETA.002"), "an older download of the same name, longer than before: " +
                                                   std::string(4000, 'x'));
    m_directories = {m_download.Path()};
    m_chosenRow = 0;
    m_disableOutput = true;
    // The transfer starts only after the box is ticked, so no transferred byte can reach the
    // terminal before output is off.
    m_waitForOutputOff = true;

    m_doc->OnRecoverRecorder();

    EXPECT_TRUE(Wire().ends_with("RR?\rRY\r")) << Wire();
    EXPECT_EQ(TransferOutcome(), YModemSender::Outcome::Sent);
    EXPECT_TRUE(Downloaded("ALPHA.000") == kAlpha);
    EXPECT_TRUE(Downloaded("BETA.002") == kBeta);
    EXPECT_TRUE(Downloaded("GAMMA.003") == kGamma);
    // The total of all three files together, 4600.
    EXPECT_EQ(m_totals.front(), "4600");
    EXPECT_EQ(m_recovered, (std::vector<std::string>{"ALPHA.000 100", "BETA.002 3000", "GAMMA.003 1500"}));
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Recovery Complete"}));
    EXPECT_FALSE(m_deliveredWhileDisabled);
    EXPECT_EQ(Terminal().find("ALPHA.000"), std::string::npos) << Terminal();
    EXPECT_EQ(Terminal().find("GAMMA.003"), std::string::npos) << Terminal();

    // Output is back on after the download without touching the box.
    EXPECT_TRUE(m_doc->Port().m_bDeliver);
    // Typing a command after the recovery shows its reply, so output delivery works again.
    Type("ID\r");
    EXPECT_TRUE(PumpUntil([&] { return Terminal().find("SERIAL 4711") != std::string::npos; }, 5s)) << Terminal();
}

TEST_F(RecorderRecovery, ALongListingOffersEveryFileAndItsTotal)
{
    Start(0);
    std::string listing = "\r\nRECORDER DIRECTORY\r\n";
    // Sizes 1000 to 1039 for FILE0000 to FILE0039. The expected total below is the figure written
    // on the listing's last line.
    for (int file = 0; file < 40; ++file)
        listing += ListingRow(platform::Format("FILE%04d", file), "000", 1000 + file);
    listing += " Total bytes used = 41780 of 1000000\r\n>";
    PlayRecorder({});
    // At the instrument's pace the listing reaches the terminal in many pieces.
    m_instrument.AnswerLines([this, listing](const std::string& line) -> std::optional<LineAnswer> {
        if (line == "RR?")
            return LineAnswer{{}, [listing](int fd) {
                                  // 64-byte pieces 2 ms apart; with 53-byte rows, most rows are
                                  // split across two pieces.
                                  for (std::size_t at = 0; at < listing.size(); at += 64) {
                                      const std::string piece = listing.substr(at, 64);
                                      EXPECT_EQ(::write(fd, piece.data(), piece.size()),
                                                static_cast<ssize_t>(piece.size()));
                                      std::this_thread::sleep_for(2ms);
                                  }
                                  return std::string();
                              }};
        if (line == "RY")
            return LineAnswer{{}, [this](int fd) { return Transfer(fd); }};
        return std::nullopt;
    });
    m_sender = std::make_unique<YModemSender>(std::vector<YModemSender::File>{{"FILE0039.000", kBeta}});
    m_directories = {m_download.Path()};
    m_chosenRow = 0;

    m_doc->OnRecoverRecorder();

    ASSERT_EQ(m_offered.size(), 40u);
    EXPECT_EQ(m_offered.back(), "FILE0039.000 1039");
    EXPECT_TRUE(Wire().ends_with("RR?\rRY\r")) << Wire();
    EXPECT_EQ(m_totals.front(), "41780");
    EXPECT_TRUE(Downloaded("FILE0039.000") == kBeta);
}

// A typed "RY3" is sent as it is. No break and no listing query come first, and the size is
// learned only from the transfer.
TEST_F(RecorderRecovery, TypedRecorderCommandSkipsTheListingAndLearnsTheSizeFromTheHeader)
{
    Start(0);
    PlayRecorder(Listing());
    m_sender = std::make_unique<YModemSender>(std::vector<YModemSender::File>{{"GAMMA.003", kGamma}});
    m_directories = {m_download.Path()};

    Type("RY3\r");

    EXPECT_EQ(Wire(), "RY3\r");
    // No break was sent for a typed command.
    EXPECT_TRUE(m_instrument.BreakRates().empty());
    EXPECT_TRUE(Downloaded("GAMMA.003") == kGamma);
    ASSERT_GE(m_totals.size(), 2u);
    EXPECT_EQ(m_totals.front(), "Not known");
    EXPECT_EQ(m_totals.back(), "1500");
    // The watch for typed recorder commands is left empty once the recovery is done.
    EXPECT_TRUE(m_doc->TypedSoFar(ILineConnection::TypedWatch::Recorder).empty());
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Recovery Complete"}));
}

TEST_F(RecorderRecovery, LoopRecorderFromTheMenuAndTyped)
{
    Start(3);
    const std::string first = Pattern(768, 4);
    const std::string second = Pattern(5000, 5);
    // The MM reply gives 12 pages of 64 bytes, 768 bytes, which matches the total expected from
    // the menu path and the size of the first file.
    PlayRecorder({}, "\r\nPages used = 12, free = 4\r\n bytes/page = 64 \r\n>");
    m_sender = std::make_unique<YModemSender>(std::vector<YModemSender::File>{{"LOOP.000", first}});
    // One directory entry for each of the two recoveries in this test.
    m_directories = {m_download.Path(), m_download.Path()};

    // The menu path sends one break, then MM and MY.
    ASSERT_TRUE(CommandRouter::Dispatch(m_app->MainFrame()->ChainFor(m_doc), ID_FILE_RECOVER_LOOP_RECORDER));
    EXPECT_TRUE(Wire().ends_with("MM\rMY\r")) << Wire();
    EXPECT_EQ(m_instrument.BreakRates().size(), 1u);
    EXPECT_TRUE(Downloaded("LOOP.000") == first);
    EXPECT_EQ(m_totals.front(), "768");
    EXPECT_EQ(TransferOutcome(), YModemSender::Outcome::Sent);

    // Everything sent before the typed command is skipped, so only the lower-case "my" must
    // follow.
    const std::size_t before = Wire().size();
    m_totals.clear();
    m_sender = std::make_unique<YModemSender>(std::vector<YModemSender::File>{{"LOOP.000", second}});
    Type("my\r");
    EXPECT_EQ(Wire().substr(before), "my\r");
    EXPECT_TRUE(Downloaded("LOOP.000") == second);
    EXPECT_EQ(m_totals.front(), "Not known");
    EXPECT_TRUE(m_doc->TypedSoFar(ILineConnection::TypedWatch::LoopRecorder).empty());
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Recovery Complete", "Recovery Complete"}));
}

// lrzsz's sender on the master end for the whole transfer; its exit status.
int RunRealSender(int fd, const std::vector<std::string>& arguments)
{
    // The descriptor's status flags are saved and restored, so the simulator goes on using it with
    // the flags it had. The status is -1 if the sender did not start; otherwise it is a wait
    // status for WIFEXITED and WEXITSTATUS.
    const int flags = ::fcntl(fd, F_GETFL);
    RealSender sender(fd, arguments);
    const int status = sender.Started() ? sender.Wait() : -1;
    ::fcntl(fd, F_SETFL, flags);
    return status;
}

TEST_F(RecorderRecovery, TypedLoopRecorderCommandWithARealSender)
{
    Start(6);
    TempDir source;
    // 300000 bytes gives the external sender a transfer of many blocks; a second file of 1500
    // bytes follows in the same batch.
    const std::string wrapped = Pattern(300000, 7);
    const std::string small = Pattern(1500, 8);
    WriteFileText(source.File("LOOP0001.BIN"), wrapped);
    WriteFileText(source.File("LOOP0002.BIN"), small);
    // Written on the simulator's thread and read here while events are pumped.
    std::atomic<int> status{-1};
    m_instrument.AnswerLines([&](const std::string& line) -> std::optional<LineAnswer> {
        if (line != "MY")
            return std::nullopt;
        // The lambda captures by reference, so it must be done before this test's locals go away;
        // the pump below waits for it.
        return LineAnswer{{}, [&](int fd) {
                              status = RunRealSender(fd, {"sz", "--ymodem", "-q", source.File("LOOP0001.BIN"),
                                                          source.File("LOOP0002.BIN")});
                              return std::string("\r\n>");
                          }};
    });
    m_directories = {m_download.Path()};

    Type("MY\r");

    EXPECT_TRUE(PumpUntil([&] { return status != -1; }, 20s));
    EXPECT_TRUE(WIFEXITED(status.load()) && WEXITSTATUS(status.load()) == 0);
    EXPECT_TRUE(Downloaded("LOOP0001.BIN") == wrapped);
    EXPECT_TRUE(Downloaded("LOOP0002.BIN") == small);
    EXPECT_EQ(m_recovered, (std::vector<std::string>{"LOOP0001.BIN 300000", "LOOP0002.BIN 1500"}));
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Recovery Complete"}));
}

// The instrument shows "SENDING" and then waits as the sender. The directory dialog is answered
// only after that text is shown, and with no entries queued it is left without a directory. The
// sender must end as Cancelled, and a following PS0 must get its answer.
TEST_F(RecorderRecovery, CancelAfterATypedCommandEndsTheWaitingSenderSoTheInstrumentAnswersAgain)
{
    Start(0);
    m_instrument.AnswerLines([this](const std::string& line) -> std::optional<LineAnswer> {
        if (line == "RY")
            return LineAnswer{"\r\nSENDING\r\n", [this](int fd) { return Transfer(fd); }};
        return line == "PS0" ? std::optional<LineAnswer>({"\r\nPS0 OK\r\n>", {}}) : std::nullopt;
    });
    m_sender = std::make_unique<YModemSender>(std::vector<YModemSender::File>{{"BETA.002", kBeta}});
    m_answerAfterTerminalShows = "SENDING"; // Cancel while the sender waits for the receiver.
    Type("RY\r");
    EXPECT_EQ(TransferOutcome(), YModemSender::Outcome::Cancelled);
    Type("PS0\r");
    EXPECT_TRUE(PumpUntil([&] { return Terminal().find("PS0 OK") != std::string::npos; }, 5s)) << Terminal();
}

// What the line carries until the flag is up (or the time is up).
std::string ReadUntil(int fd, const std::atomic<bool>& flag)
{
    // Polls in 20 ms steps and reads up to 256 bytes at a time. It stops when the flag is up or
    // kGenerous has passed, whichever comes first.
    std::string bytes;
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (!flag && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 20) <= 0)
            continue;
        char buffer[256];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// A second start hands over a script once the transfer is under way. A third start, after the
// second has finished, is refused because a script is already waiting. The sender starts only
// after both.
TEST_F(RecorderRecovery, AScriptHandedOverDuringATransferWaitsForTheEndOfTheRecovery)
{
    Start(0);
    TempDir source;
    const std::string big = Pattern(1024 * 1024, 11);
    WriteFileText(source.File("BIG.000"), big);
    const std::string script = source.File("hand.qvs");
    // The script sends HANDOVER, waits for a prompt and then sends HANDDONE; its lines must all
    // reach the instrument after the recovery.
    WriteFileText(script, "HANDOVER\r\n$W\">\",5\r\nHANDDONE\r\n");
    const std::string refused = source.File("later.qvs");
    WriteFileText(refused, "LATER\r\n");
    std::atomic<bool> receiving{false};
    std::atomic<bool> handedOver{false};
    std::atomic<int> status{-1};
    std::string beforeSender;
    m_instrument.AnswerLines([&](const std::string& line) -> std::optional<LineAnswer> {
        if (line != "RY")
            return std::nullopt;
        return LineAnswer{{}, [&](int fd) {
                              receiving = true;
                              // The sender starts once the second start has its answer.
                              beforeSender = ReadUntil(fd, handedOver);
                              status = RunRealSender(fd, {"sz", "--ymodem", "-q", source.File("BIG.000")});
                              return std::string("\r\n>");
                          }};
    });
    m_directories = {m_download.Path()};
    TempDir secondConfig;
    std::unique_ptr<QProcess> second, third;
    QTimer duringRecovery;
    QObject::connect(&duringRecovery, &QTimer::timeout, [&] {
        // The second start is launched only once the transfer has begun, and the third only after
        // the second has exited.
        if (!second && receiving)
            second = StartSecond(secondConfig.Path(), script);
        if (second && second->state() == QProcess::NotRunning && !third)
            third = StartSecond(secondConfig.Path(), refused);
        // Becomes true once the third start has exited; this releases the sender.
        handedOver = third && third->state() == QProcess::NotRunning;
    });
    duringRecovery.start(10);

    Type("RY\r");
    const InstrumentSimulator::Clock::time_point recoveryEnded = InstrumentSimulator::Clock::now();

    ASSERT_TRUE(second);
    EXPECT_TRUE(handedOver);
    // Exit code 0 for the start whose script was accepted, 1 for the one refused.
    EXPECT_EQ(SecondStartExitCode(*second), 0);
    EXPECT_EQ(SecondStartExitCode(*third), 1);
    EXPECT_TRUE(PumpUntil([&] { return status != -1; }, 20s));
    EXPECT_TRUE(WIFEXITED(status.load()) && WEXITSTATUS(status.load()) == 0);
    EXPECT_EQ(beforeSender.find_first_not_of('C'), std::string::npos) << beforeSender;
    EXPECT_TRUE(Downloaded("BIG.000") == big);
    const std::string refusal = "The script " + refused + " was not run: the script " + script + " is waiting to run.";
    // The refusal held while the script waited is shown from the event loop.
    EXPECT_TRUE(PumpUntil([&] { return m_messages.Texts().size() == 2; }, kGenerous));
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Recovery Complete", refusal}));
    ASSERT_TRUE(PumpUntil([&] { return Wire().find("HANDDONE\r") != std::string::npos; }, kGenerous)) << Wire();
    EXPECT_NE(Wire().find("RY\r"), std::string::npos);
    EXPECT_LT(Wire().find("HANDOVER\r"), Wire().find("HANDDONE\r"));
    // find_first_of matches any one of the characters in "HANDOVE", so every arrival holding any
    // of those letters must come at or after the end of the recovery.
    for (const InstrumentSimulator::Arrival& arrival : m_instrument.Arrivals()) {
        if (arrival.bytes.find_first_of("HANDOVE") != std::string::npos) {
            EXPECT_GE(arrival.time, recoveryEnded) << arrival.bytes;
        }
    }
}

// A recovery from a new cable; a script handed over during it waits for the
// line, then the line is lost or the program closes.
TEST_F(RecorderRecovery, AHandedOverScriptThatCanNoLongerRunIsReportedByName)
{
    Start(0);
    TempDir source;
    WriteFileText(source.File("LARGE.000"), Pattern(4 * 1024 * 1024, 12));
    const std::string script = source.File("hand.qvs");
    WriteFileText(script, "HANDOVER\r\n");
    TempDir secondConfig;
    // The same scenario runs twice: first the line is lost, then the main window is closed.
    for (const bool loseLine : {true, false}) {
        // A new pseudo-terminal is mapped to kPort, and the document reconnects so the recovery
        // reads from it.
        PtyPair cable;
        cable.MapTo(kPort);
        m_doc->ClosePort();
        m_doc->Connect();
        RealSender sender(cable.MasterFd(), {"sz", "--ymodem", "-q", source.File("LARGE.000")});
        std::unique_ptr<QProcess> second;
        bool ended = false;
        QTimer during;
        QObject::connect(&during, &QTimer::timeout, [&] {
            QWidget* window = VisibleWindow(IDD_RECOVER_DATA);
            // The script is handed over once at least 100000 bytes have arrived.
            if (!second && window && Control<QLabel>(window, IDC_RECOVER_BYTES_SO_FAR)->text().toLongLong() >= 100000)
                second = StartSecond(secondConfig.Path(), script);
            if (!second || ended || second->state() != QProcess::NotRunning)
                return;
            // ended makes the line loss or the close happen only once, after the second start has
            // exited.
            ended = true;
            if (loseLine) {
                sender.Kill();
                cable.CloseMaster();
            } else {
                m_app->MainFrame()->close();
            }
        });
        during.start(10);
        m_directories = {m_download.Path()};
        m_messages.Clear();
        Type("RY\r");
        ASSERT_TRUE(second);
        EXPECT_EQ(SecondStartExitCode(*second), 0);
        const std::string text = "The script " + script + " was not run: " +
                                 (loseLine ? "the connection lost its line." : "Parlim is closing.");
        // The message naming the script and the reason must appear exactly once.
        EXPECT_TRUE(PumpUntil([&] { return std::ranges::count(m_messages.Texts(), text) == 1; }, kGenerous))
            << ::testing::PrintToString(m_messages.Texts());
    }
}

TEST_F(RecorderRecovery, AVanishedLineShowsDisconnectedAndClosesItsDevice)
{
    Start(0);
    TempDir source;
    WriteFileText(source.File("SMALL.000"), kBeta);
    WriteFileText(source.File("LARGE.000"), Pattern(4 * 1024 * 1024, 12));
    // Refreshes the command UI first so the settings pane shows the current connection state.
    auto status = [this] {
        m_app->MainFrame()->UpdateCommandUI();
        return m_app->MainFrame()->PaneText(ID_INDICATOR_SETTINGS);
    };
    // Reconnected to a new cable, a recovery from it, and the cable goes
    // away after the transfer or in the middle of it.
    auto recoverThenVanish = [&](const std::string& file, bool midway) {
        PtyPair cable;
        cable.MapTo(kPort);
        m_doc->ClosePort();
        m_doc->Connect();
        // Right after connecting, the terminal has its descriptor to the cable open: two slave
        // descriptors are counted.
        ASSERT_EQ(status(), "9600, N, 8, 1");
        ASSERT_EQ(cable.SlaveDescriptors(), 2);
        RealSender sender(cable.MasterFd(), {"sz", "--ymodem", "-q", source.File(file)});
        ASSERT_TRUE(sender.Started());
        QTimer unplug;
        QObject::connect(&unplug, &QTimer::timeout, [&] {
            QWidget* window = VisibleWindow(IDD_RECOVER_DATA);
            // The cable is unplugged mid-transfer once 100000 bytes are shown as received.
            if (midway && window &&
                Control<QLabel>(window, IDC_RECOVER_BYTES_SO_FAR)->text().toLongLong() >= 100000) {
                sender.Kill();
                cable.CloseMaster();
            }
        });
        unplug.start(10);
        m_directories = {m_download.Path()};
        Type("RY\r");
        // Without unplugging mid-transfer, the whole file must arrive and the line stay connected
        // until the master is closed.
        if (!midway) {
            EXPECT_EQ(WEXITSTATUS(sender.Wait()), 0);
            EXPECT_TRUE(Downloaded(file) == ReadFileText(source.File(file)));
            EXPECT_EQ(status(), "9600, N, 8, 1");
            cable.CloseMaster();
        }
        EXPECT_TRUE(PumpUntil([&] { return status() == "Disconnected"; }, kGenerous));
        // The count dropping from 2 to 1 shows that the terminal closed its descriptor to the
        // vanished device.
        EXPECT_TRUE(PumpUntil([&] { return cable.SlaveDescriptors() == 1; }, kGenerous));
    };
    recoverThenVanish("SMALL.000", false);
    recoverThenVanish("LARGE.000", true);
}

TEST_F(RecorderRecovery, CancelAbortsOnTheWireAndBreaksTheSenderOff)
{
    Start(0);
    // With the software break, breaks travel as "=" characters on the line, so the end of the wire
    // shows them.
    m_app->Settings().m_bSoftwareBreak = true;
    const std::string big = Pattern(40000, 6);
    PlayRecorder(Listing());
    m_sender = std::make_unique<YModemSender>(std::vector<YModemSender::File>{{"BIG.000", big}});
    m_directories = {m_download.Path()};
    // Cancelled once 2048 bytes have arrived, so a partial file is left.
    m_cancelAt = 2048;

    m_doc->OnRecoverRecorder();

    EXPECT_EQ(TransferOutcome(), YModemSender::Outcome::Cancelled);
    // "===" before the listing, then the six of the end of the transfer.
    EXPECT_TRUE(PumpUntil([&] { return m_instrument.BreakRates().size() == 3; }, 5s));
    EXPECT_TRUE(Wire().ends_with("======")) << Wire();
    ExpectOnlyThePartKept("BIG.000", big);
    EXPECT_TRUE(m_app->MainFrame()->isEnabled());
    EXPECT_EQ(VisibleWindow(IDD_RECOVER_DATA), nullptr);
}

TEST_F(RecorderRecovery, ClosingTheMainWindowDuringATransferCancelsItCleanly)
{
    Start(0);
    PlayRecorder(Listing());
    const std::string big = Pattern(40000, 6);
    m_sender = std::make_unique<YModemSender>(std::vector<YModemSender::File>{{"BIG.000", big}});
    m_directories = {m_download.Path()};
    m_cancelAt = 2048;
    m_closeMainWindow = true;
    // Wraps the usual message backend; EndAnswers is called once the main window has closed. The
    // usual backend is put back after the recovery returns.
    CClosingMessages closingMessages(m_messages);
    platform::SetMessageBackend(&closingMessages);
    QObject::connect(m_app->MainFrame(), &CParlimMF::Closed, [&] { closingMessages.EndAnswers(); });

    m_doc->OnRecoverRecorder();

    platform::SetMessageBackend(&m_messages);
    EXPECT_EQ(TransferOutcome(), YModemSender::Outcome::Cancelled);
    // The progress window went with the main window; the cancel was told in a
    // box while the window could still show one.
    EXPECT_FALSE(m_progressOutlivedMainWindow);
    // Exactly one message, naming the kept part file.
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find("BIG.000.part"), std::string::npos) << m_messages.Texts()[0];
    const std::string kept = ReadFileText(m_download.File("BIG.000.part"));
    EXPECT_TRUE(!kept.empty() && big.starts_with(kept));
}

TEST_F(RecorderRecovery, ExitWhileWaitingForTheRecorderEndsTheProgramWithoutAMessage)
{
    Start(0);
    // Breaks get no reply, so the recovery waits for a prompt.
    m_instrument.AnswerBreaks(m_pty.SlavePath(), [](std::uint32_t) { return std::string(); });
    m_directories = {m_download.Path()};
    // File > Exit, chosen while the recovery waits for a prompt after its break.
    QTimer exitOnBreak;
    QObject::connect(&exitOnBreak, &QTimer::timeout, [&] {
        // File > Exit is chosen once a break has arrived; the timer is stopped so that it happens
        // only once.
        if (m_instrument.BreakRates().empty())
            return;
        exitOnBreak.stop();
        m_app->MainFrame()->DispatchCommand(ID_APP_EXIT);
    });
    exitOnBreak.start(10);

    m_doc->OnRecoverRecorder();

    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_FALSE(m_app->MainFrame()->isVisible());
    // The documents are closed from the event loop, so the check pumps until the list is empty.
    EXPECT_TRUE(PumpUntil([&] { return m_app->MainFrame()->Documents().empty(); }));
}

TEST_F(RecorderRecovery, RefusalsOfTheInstrumentEndTheCommandWithTheirMessage)
{
    Start(0);
    // One entry for each of the two refused recoveries; the third recovery below finds none.
    m_directories = {m_download.Path(), m_download.Path()};
    // "ERR 021" in reply to the listing query, then a listing whose total is 0: both end the
    // command before RY is sent.
    PlayRecorder("\r\nERR 021\r\n>");
    m_doc->OnRecoverRecorder();
    PlayRecorder("\r\n Total bytes used = 0\r\n>");
    m_doc->OnRecoverRecorder();
    EXPECT_EQ(Wire().find("RY"), std::string::npos) << Wire();
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"The Tarnhold Recorder can not be found.\n                 Verify ADCP type. ",
                                        "The is no data to recover from the recorder."}));

    // A cancelled directory dialog sends nothing.
    m_messages.Clear();
    const std::size_t before = Wire().size();
    // With no directory entry left, the dialog is left without a directory and nothing is sent.
    m_doc->OnRecoverRecorder();
    EXPECT_EQ(Wire().size(), before);

    // A typed command the instrument refuses.
    m_instrument.AnswerLines([](const std::string& line) -> std::optional<LineAnswer> {
        if (line == "RY")
            return LineAnswer{"\r\nERR 020\r\n>", {}};
        return std::nullopt;
    });
    m_directories = {m_download.Path()};
    // The directory dialog is answered only after this command's error reply is in the terminal.
    m_answerAfterTerminalShows = "ERR 020";
    Type("RY\r");
    EXPECT_EQ(Wire().substr(before), "RY\r");
    EXPECT_TRUE(m_doc->TypedSoFar(ILineConnection::TypedWatch::Recorder).empty());
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_TRUE(m_messages.Texts()[0].starts_with("The Tarnhold Recorder can not be found"));
    m_messages.Clear();
    m_answerAfterTerminalShows.clear();
    const std::size_t typed = Wire().size();

    // No prompt after the break.
    m_instrument.AnswerBreaks(m_pty.SlavePath(), [](std::uint32_t) { return std::string(); });
    m_directories = {m_download.Path()};
    m_doc->OnRecoverRecorder();
    EXPECT_EQ(Wire().size(), typed);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Cannot communicate properly with the recorder."}));
}

TEST_F(RecorderRecovery, LoopRecorderRefusals)
{
    // The MM reply holds "ERR 003", so MY is never sent.
    Start(5);
    m_directories = {m_download.Path(), m_download.Path()};
    PlayRecorder({}, "\r\nMM\r\nERR 003\r\n>");
    m_doc->OnRecoverLoopRecorder();
    EXPECT_EQ(Wire().find("MY"), std::string::npos) << Wire();

    // MM now reports memory in use, but MY is refused with "ERR 004".
    m_instrument.AnswerLines([](const std::string& line) -> std::optional<LineAnswer> {
        if (line == "MM")
            return LineAnswer{"\r\n Used = 0.5MB\r\n>", {}};
        if (line == "MY")
            return LineAnswer{"\r\nERR 004\r\n>", {}};
        return std::nullopt;
    });
    m_doc->OnRecoverLoopRecorder();
    EXPECT_TRUE(Wire().ends_with("MM\rMY\r")) << Wire();

    m_directories = {m_download.Path()};
    m_answerAfterTerminalShows = "ERR 004";
    // Clears the earlier "ERR 004" from the log, so the directory dialog waits for this command's
    // reply.
    m_doc->GetLogWnd()->Clear();
    Type("MY\r");
    EXPECT_TRUE(Wire().ends_with("MM\rMY\rMY\r")) << Wire();
    EXPECT_TRUE(m_doc->TypedSoFar(ILineConnection::TypedWatch::LoopRecorder).empty());
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Cannot communicate properly with the recorder.",
                                                            "Loop-Recorder not present.",
                                                            "Loop-Recorder not present."}));
}
