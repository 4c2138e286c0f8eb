// Data utilities run side by side as a batch does (GNU-style parallel runs, a
// loop with `&`), all with one settings folder, and runs whose settings
// cannot be written.
#include "ProgramRun.h"
#include "RunningProgram.h"
#include "TempDir.h"
#include "UtilityPrograms.h"

#include <QSettings>

#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class SharedSettings : public ::testing::Test {
protected:
    std::vector<std::string> Conversion(const std::string& output) const
    {
        return {"/in:" + kSampleRecording, "/dec:" + kSampleDecoder, "/out:" + m_dir.File(output)};
    }

    std::string Stored(const std::string& configHome, const char* program, const char* name) const
    {
        const QString file = QString::fromStdString(configHome + "/QSV/" + program + ".conf");
        return QSettings(file, QSettings::IniFormat).value(QString("Settings/") + name).toString().toStdString();
    }

    TempDir m_config;
    TempDir m_dir;
};

TEST_F(SharedSettings, RunsStartedTogetherAllEndWithTheirResultsAndTheirNames)
{
    const int conversions = 24;
    const int checks = 8;
    const ProgramStreams streams;
    std::vector<std::unique_ptr<RunningProgram>> runs;
    for (int run = 0; run < conversions; ++run)
        runs.push_back(std::make_unique<RunningProgram>(kDralin, Conversion(std::to_string(run) + ".txt"),
                                                        m_config.Path(), streams));
    for (int run = 0; run < checks; ++run)
        runs.push_back(std::make_unique<RunningProgram>(
            kVostic, std::vector<std::string>{"/in:" + kSampleRecording, "/out:" + m_dir.File(std::to_string(run) + ".log")},
            m_config.Path(), streams));

    for (auto& run : runs) {
        const ProgramResult result = run->Finish(120);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.errors, "");
    }
    const std::string expected = ReadFileText(kSampleText);
    for (int run = 0; run < conversions; ++run)
        EXPECT_EQ(ReadFileText(m_dir.File(std::to_string(run) + ".txt")), expected) << run;
    for (int run = 0; run < checks; ++run)
        EXPECT_NE(LineOf(ReadFileText(m_dir.File(std::to_string(run) + ".log")), "Valid Ensembles"), "") << run;

    // Every value of one run or another, none lost to a write of another run.
    EXPECT_EQ(Stored(m_config.Path(), "Dralin", "Last Decoder File Name"), kSampleDecoder);
    EXPECT_EQ(Stored(m_config.Path(), "Dralin", "Last Input File Name"), kSampleRecording);
    EXPECT_EQ(std::filesystem::path(Stored(m_config.Path(), "Dralin", "Last Output File Name")).parent_path(),
              m_dir.Path());
    EXPECT_EQ(Stored(m_config.Path(), "Vostic", "Last Input File Name"), kSampleRecording);
    EXPECT_NE(Stored(m_config.Path(), "Vostic", "Last Output File Name"), "");
    // Nothing left of the writes but the stores and their lock files.
    for (const auto& entry : std::filesystem::directory_iterator(m_config.File("QSV")))
        EXPECT_TRUE(entry.path().extension() == ".conf" || entry.path().extension() == ".writelock")
            << entry.path();
}

TEST_F(SharedSettings, SettingsThatCannotBeWrittenChangeNothingOfARun)
{
    // A file as the settings home; a folder where the store goes; a folder
    // where the store's own lock file goes, which the store would wait on for
    // ever; a write that never ends (its writer stopped), here the test's.
    WriteFileText(m_config.File("home-file"), "");
    std::filesystem::create_directories(m_config.File("store-folder/QSV/Dralin.conf"));
    std::filesystem::create_directories(m_config.File("lock-folder/QSV/Dralin.conf.lock"));
    WriteFileText(m_config.File("lock-folder/QSV/Dralin.conf"), "[Settings]\n");
    std::filesystem::create_directories(m_config.File("held/QSV"));
    const int held = open(m_config.File("held/QSV/Dralin.conf.writelock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    const std::string expected = ReadFileText(kSampleText);
    for (const char* home : {"home-file", "store-folder", "lock-folder", "held"}) {
        SCOPED_TRACE(home);
        const std::string output = std::string(home) + ".txt";
        const ProgramResult result = RunProgram(kDralin, Conversion(output), m_config.File(home), "C.UTF-8", 60);
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(ReadFileText(m_dir.File(output)), expected);
    }
    close(held);
}

} // namespace
