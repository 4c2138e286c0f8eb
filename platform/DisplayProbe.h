#pragma once
#include <string>

namespace platform {

// True when the platform the toolkit would start on shows its windows to a
// user: the entries of `platform` (the command line's -platform), else of
// QT_QPA_PLATFORM, in order (else Wayland then X11 in a Wayland session, X11
// otherwise). X11 and Wayland count when their display answers (`display`,
// the command line's -display, over DISPLAY), and the toolkit moves on to the
// next entry when one does not; a device platform (framebuffer, EGL, Vulkan
// display) counts when a graphics device opens, and decides alone, as the
// toolkit gives up on it; "offscreen" and "minimal" show no window. Only
// sockets and devices are opened, so no toolkit starts for it; a platform
// this does not know is left to the toolkit (true).
bool DisplayCanBeOpened(const std::string& platform = {}, const std::string& display = {});

} // namespace platform
