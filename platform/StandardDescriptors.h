#pragma once

namespace platform {

// Opens each standard descriptor that is closed (0 for reading, 1 and 2 for
// writing) on /dev/null, so no file the program opens later takes its number
// and receives what is written to standard output or error. Call it first.
void OpenClosedStandardDescriptors();

} // namespace platform
