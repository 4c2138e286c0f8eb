/*
 * Only the outermost instance becomes g_openRun; Keep and Kept work on its m_names, and its
 * destructor writes them all in one call.
 */
#include "LastFileNamesOfRun.h"

#include "LastFileNames.h"
#include "Settings.h"

namespace {
LastFileNamesOfRun* g_openRun = nullptr;
}

LastFileNamesOfRun::LastFileNamesOfRun()
{
    // A nested run leaves the outer one registered, so its names gather there.
    if (g_openRun == nullptr)
        g_openRun = this;
}

LastFileNamesOfRun::~LastFileNamesOfRun()
{
    // A nested instance writes nothing; the outer one writes for both.
    if (g_openRun != this)
        return;
    g_openRun = nullptr;
    if (m_names.empty())
        return;
    try {
        platform::WriteProfileStrings(kLastFileNamesSection, m_names);
    } catch (...) {
        // Out of memory while writing: the run ends as it would have, without them.
    }
}

bool LastFileNamesOfRun::Keep(const std::string& valueName, const std::string& name)
{
    if (g_openRun == nullptr)
        return false;
    // A value name kept again replaces its earlier name, so each is written once.
    if (std::string* kept = g_openRun->Find(valueName))
        *kept = name;
    else
        g_openRun->m_names.emplace_back(valueName, name);
    return true;
}

const std::string* LastFileNamesOfRun::Kept(const std::string& valueName)
{
    return g_openRun != nullptr ? g_openRun->Find(valueName) : nullptr;
}

std::string* LastFileNamesOfRun::Find(const std::string& valueName)
{
    for (auto& [keptName, name] : m_names)
        if (keptName == valueName)
            return &name;
    return nullptr;
}
