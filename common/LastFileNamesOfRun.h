#pragma once
#include <string>
#include <utility>
#include <vector>

// Opened by a run around its work: while it lives, the last file names the
// run stores are gathered, and when it ends they go into the settings in one
// write. Runs started together by a batch then wait on each other's settings
// only once, and a store that cannot be written changes nothing of the run.
// A run opened inside another gathers into the outer one.
class LastFileNamesOfRun {
public:
    LastFileNamesOfRun();
    ~LastFileNamesOfRun();
    LastFileNamesOfRun(const LastFileNamesOfRun&) = delete;
    LastFileNamesOfRun& operator=(const LastFileNamesOfRun&) = delete;

    // Keeps `name` as value `valueName` of the open run: false when no run is
    // open, and the caller writes it itself.
    static bool Keep(const std::string& valueName, const std::string& name);
    // The name kept for `valueName` by the open run, if any.
    static const std::string* Kept(const std::string& valueName);

private:
    std::string* Find(const std::string& valueName);

    std::vector<std::pair<std::string, std::string>> m_names;
};
