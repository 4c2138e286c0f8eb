#pragma once
#include <string>
#include <vector>

namespace platform {

// A command line split into the toolkit's documented options ("-platform
// NAME", "-display HOST:N", "-style NAME", "-reverse", ... also with "--")
// and the program's own arguments. The toolkit takes its options only when
// it starts, and some only on its X11 platform, so the program never sees
// them as its own switches, with or without a display.
class ToolkitOptions {
public:
    // argv[0] is the program and is skipped.
    ToolkitOptions(int argc, char* const* argv);

    const std::vector<std::string>& ProgramArguments() const { return m_programArguments; }
    // The last value given to -platform and to -display; empty when none.
    const std::string& Platform() const { return m_platform; }
    const std::string& Display() const { return m_display; }

private:
    std::vector<std::string> m_programArguments;
    std::string m_platform;
    std::string m_display;
};

} // namespace platform
