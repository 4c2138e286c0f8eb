/*
 * Saves and reads the last file names under kLastFileNamesSection, going through an open
 * LastFileNamesOfRun when there is one, so a run gathers its names and reads back what it saved
 * before they reach the settings.
 */
#include "LastFileNames.h"

#include "LastFileNamesOfRun.h"
#include "Settings.h"

namespace {
const char* const kDecoder = "Last Decoder File Name";
const char* const kInput = "Last Input File Name";
const char* const kOutput = "Last Output File Name";
const char* const kAscii = "Last ASCII File Name";

void SaveName(const char* valueName, const std::string& name)
{
    // An empty name is neither kept nor written; a name the open run keeps is written only when
    // that run ends.
    if (!name.empty() && !LastFileNamesOfRun::Keep(valueName, name))
        platform::WriteProfileString(kLastFileNamesSection, valueName, name);
}

std::string GetName(const char* valueName)
{
    const std::string* kept = LastFileNamesOfRun::Kept(valueName);
    // A name kept by the open run wins over the stored one, so a read during the run sees the
    // run's own save.
    return kept != nullptr ? *kept : platform::GetProfileString(kLastFileNamesSection, valueName);
}
} // namespace

void SaveLastDecoderFileName(const std::string& name) { SaveName(kDecoder, name); }
void SaveLastInputFileName(const std::string& name) { SaveName(kInput, name); }
void SaveLastOutputFileName(const std::string& name) { SaveName(kOutput, name); }
void SaveLastAsciiFileName(const std::string& name) { SaveName(kAscii, name); }
std::string GetLastDecoderFileName() { return GetName(kDecoder); }
std::string GetLastInputFileName() { return GetName(kInput); }
std::string GetLastOutputFileName() { return GetName(kOutput); }
std::string GetLastAsciiFileName() { return GetName(kAscii); }
