/*
 * Splits argv into toolkit options and program arguments in one pass from argv[1]. A leading "--"
 * is cut to "-", and options with a value also take the next argument. Only -platform and -display
 * keep their value, a later one replacing an earlier one. Flags and options joined with "=" are
 * dropped, and any other argument is kept as given.
 */
#include "ToolkitOptions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace platform {

namespace {
constexpr std::array<std::string_view, 15> kOptionsWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon",
    "-qwindowtitle", "-session", "-display", "-geometry", "-style", "-stylesheet", "-name", "-title", "-visual"};
constexpr std::array<std::string_view, 5> kFlags = {"-reverse", "-widgetcount", "-nograb", "-dograb",
                                                    "-testability"};
// Options that carry their value after "=" in the same argument.
constexpr std::array<std::string_view, 3> kJoinedOptions = {"-style=", "-stylesheet=", "-qmljsdebugger="};

template <std::size_t N>
bool IsOneOf(std::string_view option, const std::array<std::string_view, N>& options)
{
    // Exact match only, so "-style=dark" is left to IsJoinedOption.
    return std::find(options.begin(), options.end(), option) != options.end();
}

bool IsJoinedOption(std::string_view option)
{
    return std::any_of(kJoinedOptions.begin(), kJoinedOptions.end(),
                       [option](std::string_view prefix) { return option.starts_with(prefix); });
}
} // namespace

ToolkitOptions::ToolkitOptions(int argc, char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option.starts_with("--"))
            option.remove_prefix(1);
        if (IsOneOf(option, kOptionsWithValue)) {
            // A value option given last takes an empty value, so a trailing "-display" clears the
            // display.
            const std::string value = i + 1 < argc ? argv[++i] : "";
            if (option == "-platform")
                m_platform = value;
            else if (option == "-display")
                m_display = value;
        } else if (!IsOneOf(option, kFlags) && !IsJoinedOption(option)) {
            // argv[i] is kept rather than option, so "--verbose" stays "--verbose".
            m_programArguments.emplace_back(argv[i]);
        }
    }
}

} // namespace platform
