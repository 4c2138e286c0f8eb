/*
 * Decides whether a windowing platform could show windows, by opening only sockets and devices.
 * PlatformNames splits the chosen list on ';' and strips each entry's ':options'.
 * DisplayCanBeOpened then walks those names in order. For xcb it parses DISPLAY into a Unix socket
 * path or a TCP host and port. For wayland it connects to the runtime-directory socket. For device
 * platforms it opens framebuffer or DRM card nodes. Every socket probe goes through Connects: a
 * non-blocking connect awaited by poll for a bounded time.
 */
#include "DisplayProbe.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <glob.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {
// A display across a network that does not answer in this time is none.
constexpr int kConnectMilliseconds = 5000;
// X display number n listens on TCP port 6000 + n, so display 2 on a remote host is port 6002.
constexpr int kFirstXPort = 6000;

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give an empty string, so callers cannot tell them
    // apart.
    return value ? value : "";
}

// The platform names to try, each without its ":options".
std::vector<std::string> PlatformNames(const std::string& platform)
{
    std::string chosen = platform.empty() ? Variable("QT_QPA_PLATFORM") : platform;
    if (chosen.empty())
        chosen = Variable("XDG_SESSION_TYPE") == "wayland" ? "wayland;xcb" : "xcb";
    std::vector<std::string> names;
    std::size_t start = 0;
    // The <= lets an empty string or a trailing ';' give a final empty name, which callers skip.
    // For example, "wayland:x;xcb" gives "wayland" and "xcb", and "xcb;" gives "xcb" and "". An
    // entry without ':' is kept whole.
    while (start <= chosen.size()) {
        std::size_t end = chosen.find(';', start);
        if (end == std::string::npos)
            end = chosen.size();
        const std::string entry = chosen.substr(start, end - start);
        names.push_back(entry.substr(0, entry.find(':')));
        start = end + 1;
    }
    return names;
}

bool Connects(int family, const sockaddr* address, socklen_t length)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool connected = ::connect(fd, address, length) == 0;
    // A non-blocking connect usually returns EINPROGRESS. Poll then waits up to
    // kConnectMilliseconds for writability, and SO_ERROR tells a completed connect from a refused
    // or failed one.
    if (!connected && errno == EINPROGRESS) {
        pollfd entry{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        connected = ::poll(&entry, 1, kConnectMilliseconds) == 1
            && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    ::close(fd);
    return connected;
}

// `abstract`: the name lies in the abstract namespace, not in the file system.
bool UnixSocketConnects(const std::string& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte, which the zeroed address already holds. The path
    // is therefore copied one byte in, and the length counts that byte but no terminator. The >=
    // keeps a zero byte after a file-system path.
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address),
                    static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size()));
}

bool TcpConnects(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The port goes in as a decimal service string, and each returned address is tried in turn
    // until one connects.
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool connected = false;
    for (const addrinfo* each = found; each && !connected; each = each->ai_next)
        connected = Connects(each->ai_family, each->ai_addr, each->ai_addrlen);
    ::freeaddrinfo(found);
    return connected;
}

// DISPLAY is [protocol/][host]:number[.screen]; no host, or "unix", is the
// local socket (abstract or in /tmp/.X11-unix).
bool XDisplayOpens(const std::string& chosenDisplay)
{
    const std::string display = chosenDisplay.empty() ? Variable("DISPLAY") : chosenDisplay;
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    // The number runs from just after the last colon to the next dot, if any, so "host:12.0" gives
    // "12". At most four digits are allowed, which keeps 6000 + number small.
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.size() > 4 || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    std::string host = display.substr(0, colon);
    // A protocol prefix is dropped, so "tcp/example:1" becomes host "example" on port 6001.
    host.erase(0, host.find('/') == std::string::npos ? 0 : host.find('/') + 1);
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + number;
        // The file-system socket is tried first, then the same path in the abstract namespace.
        return UnixSocketConnects(path, false) || UnixSocketConnects(path, true);
    }
    return TcpConnects(host, kFirstXPort + std::atoi(number.c_str()));
}

bool WaylandDisplayOpens()
{
    std::string socket = Variable("WAYLAND_DISPLAY");
    if (socket.empty())
        socket = "wayland-0";
    // A relative WAYLAND_DISPLAY is resolved under XDG_RUNTIME_DIR, and without that directory
    // there is no socket to try.
    if (socket.front() != '/') {
        const std::string runtime = Variable("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        socket = runtime + "/" + socket;
    }
    return UnixSocketConnects(socket, false);
}

bool DeviceOpens(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// A framebuffer or a kernel mode-setting card the device platforms draw on.
bool GraphicsDeviceOpens()
{
    glob_t cards{};
    // Opening must succeed read-write, so a node that exists but is not permitted counts as no
    // device. /dev/fb0 is tried first, then each /dev/dri/card* match until one opens.
    bool opens = DeviceOpens("/dev/fb0");
    if (!opens && ::glob("/dev/dri/card*", 0, nullptr, &cards) == 0) {
        for (std::size_t i = 0; i < cards.gl_pathc && !opens; ++i)
            opens = DeviceOpens(cards.gl_pathv[i]);
    }
    ::globfree(&cards);
    return opens;
}

bool IsDevicePlatform(const std::string& name)
{
    return name == "linuxfb" || name == "eglfs" || name == "minimalegl" || name == "vkkhrdisplay";
}
} // namespace

bool DisplayCanBeOpened(const std::string& platform, const std::string& display)
{
    // Offscreen, minimal and device platforms decide at once. An xcb or wayland name whose display
    // does not answer falls through to the next name. Any other non-empty name counts as showing
    // windows, and running out of names gives false.
    for (const std::string& name : PlatformNames(platform)) {
        if (name == "offscreen" || name == "minimal")
            return false;
        if (IsDevicePlatform(name))
            return GraphicsDeviceOpens();
        if (name == "xcb") {
            if (XDisplayOpens(display))
                return true;
        } else if (name.rfind("wayland", 0) == 0) {
            if (WaylandDisplayOpens())
                return true;
        } else if (!name.empty()) {
            return true;
        }
    }
    return false;
}

} // namespace platform
