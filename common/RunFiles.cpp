#include "RunFiles.h"

#include "FilePaths.h"
#include "Format.h"
#include "Messages.h"

#include <algorithm>
#include <sys/stat.h>

const char* const kMsgCannotCreateFile = "Cannot create file %s.";
const char* const kMsgCannotReadFile = "Cannot read file %s: %s.";
const char* const kMsgFileExistsReplace = "File %s already exists.\r\nDo you want to replace it?";

std::string FailureReason(HRESULT failure)
{
    if (failure == CMultiBaseFile::kPartBecameShorter)
        return "the file became shorter while it was read";
    if (failure == CMultiBaseFile::kNotARegularPart)
        return "Not a regular file";
    return ErrnoText(ErrnoFromHResult(failure));
}

std::string CannotOpenFileText(const std::string& name, HRESULT failure)
{
    std::string text = platform::Format(kMsgCannotOpenFile, name.c_str());
    // E_FAIL carries no system error: the full path could not be had.
    if (failure != E_FAIL)
        text += " " + FailureReason(failure) + ".";
    return text;
}

bool OpenRunInput(CBaseFile& file, const std::string& name)
{
    const HRESULT opened = file.Open(name);
    if (FAILED(opened))
        platform::ShowMessage(CannotOpenFileText(name, opened));
    return SUCCEEDED(opened);
}

namespace {

// The later part that failed, else the input as the run names it.
const std::string& FailedPartName(const CMultiBaseFile& input, const std::string& name)
{
    return input.GetFailedLaterPart().empty() ? name : input.GetFailedLaterPart();
}

} // namespace

void ShowCannotOpenInput(const CMultiBaseFile& input, const std::string& name, HRESULT failure)
{
    platform::ShowMessage(CannotOpenFileText(FailedPartName(input, name), failure));
}

std::string CannotReadFileText(const std::string& name, HRESULT failure)
{
    return platform::Format(kMsgCannotReadFile, name.c_str(), FailureReason(failure).c_str());
}

void ShowCannotReadFile(const std::string& name, HRESULT failure)
{
    platform::ShowMessage(CannotReadFileText(name, failure));
}

std::string InputReadFailureText(const CMultiBaseFile& input, const std::string& name)
{
    const std::string& failed = FailedPartName(input, name);
    if (input.ReadFailedOpeningPart())
        return CannotOpenFileText(failed, input.GetReadError());
    return CannotReadFileText(failed, input.GetReadError());
}

bool InputReadToItsEnd(const CMultiBaseFile& input, const std::string& name)
{
    if (SUCCEEDED(input.GetReadError()))
        return true;
    platform::ShowMessage(InputReadFailureText(input, name));
    return false;
}

bool IsPartOfChain(const CMultiBaseFile& chain, const std::string& name)
{
    return std::any_of(chain.m_parts.begin(), chain.m_parts.end(),
                       [&](const PartFileEntry& part) { return platform::SameFile(name, part.m_strName); });
}

namespace {

// Follows "Cannot create file %s." when another run holds the output.
constexpr const char* kOutputHeldDetail = " Another run is writing it.";
// A name that keeps appearing and vanishing is given up after this many tries.
constexpr int kCreationTries = 3;

enum class Claim { Taken, Refused, Vanished };

bool RefuseToCreate(CBaseFile& file, const std::string& name, const char* detail = "")
{
    file.Close();
    platform::ShowMessage(platform::Format(kMsgCannotCreateFile, name.c_str()) + detail);
    return false;
}

// Locks what `file` opened; false, with the message, when another run holds it.
bool Locked(CBaseFile& file, const std::string& name)
{
    return file.LockForWriting() || RefuseToCreate(file, name, kOutputHeldDetail);
}

// True when the name itself is there, a link to nothing included.
bool NameExists(const std::string& name)
{
    struct stat st {};
    return platform::StatName(name, &st, false) == 0;
}

// An existing output is opened and locked before the question, so that it is
// never asked about, nor emptied, while another run writes it.
Claim ClaimExisting(CBaseFile& file, const std::string& name, const std::string& writtenBefore)
{
    HRESULT opened = file.OpenToReplace(name, false);
    if (opened == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) && !NameExists(name))
        return Claim::Vanished;
    if (SUCCEEDED(opened) && file.IsStream())
        return Claim::Taken;
    if (SUCCEEDED(opened) && !Locked(file, name))
        return Claim::Refused;
    if (platform::AskToReplace(platform::Format(kMsgFileExistsReplace, name.c_str()), name, writtenBefore)
        != platform::IDYES) {
        file.Close();
        return Claim::Refused;
    }
    // A file without write permission or a link to nothing has its try now.
    if (FAILED(opened)) {
        if (FAILED(file.OpenToReplace(name, true))) {
            RefuseToCreate(file, name);
            return Claim::Refused;
        }
        if (!Locked(file, name))
            return Claim::Refused;
    }
    if (FAILED(file.Truncate())) {
        RefuseToCreate(file, name);
        return Claim::Refused;
    }
    return Claim::Taken;
}

// A missing output is created exclusively: one that appeared after the test
// is an existing file and asked about as one.
bool CreateRegularOutput(CBaseFile& file, const std::string& name, bool exists, const std::string& writtenBefore)
{
    for (int tries = 0; tries < kCreationTries; ++tries, exists = false) {
        if (!exists) {
            const HRESULT created = file.CreateLocked(name);
            if (SUCCEEDED(created))
                return Locked(file, name);
            if (created != HRESULT_FROM_WIN32(ERROR_FILE_EXISTS))
                return RefuseToCreate(file, name);
        }
        const Claim claim = ClaimExisting(file, name, writtenBefore);
        if (claim != Claim::Vanished)
            return claim == Claim::Taken;
    }
    return RefuseToCreate(file, name);
}

} // namespace

bool CreateRunOutput(CBaseFile& file, const std::string& name, const std::string& writtenBefore)
{
    using namespace platform;
    // An inherited descriptor is written as the shell opened it, whatever it leads to.
    const PathKind kind = InheritedDescriptor(name) >= 0 ? PathKind::Stream : KindOfPath(name);
    if (kind == PathKind::Other)
        return RefuseToCreate(file, name);
    if (kind != PathKind::Stream)
        return CreateRegularOutput(file, name, kind == PathKind::RegularFile, writtenBefore);
    // Streams are written as cat writes them: no question, no lock.
    return SUCCEEDED(file.Create(name, true)) || RefuseToCreate(file, name);
}
