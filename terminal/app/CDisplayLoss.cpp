#include "CDisplayLoss.h"

#include <QGuiApplication>

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>
#include <utility>

namespace {
// The status the toolkit ends with when its display connection breaks.
constexpr int kDisplayLostStatus = 1;

// Null while no one listens, and once the work has run.
std::atomic<CDisplayLoss*> g_listener{nullptr};
std::atomic<QtMessageHandler> g_previous{nullptr};
// The program's objects live on the thread that set up the listener.
std::thread::id g_userInterfaceThread;

using ConnectionErrorFunction = int (*)(void*);

// The X library comes with the toolkit's X platform plugin; the program
// links none of its own, so it is found only when that plugin is in use.
ConnectionErrorFunction ConnectionError()
{
    static const ConnectionErrorFunction function = [] {
        void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        return library ? reinterpret_cast<ConnectionErrorFunction>(::dlsym(library, "xcb_connection_has_error"))
                       : nullptr;
    }();
    return function;
}
} // namespace

CDisplayLoss::CDisplayLoss(std::function<void()> end) : m_end(std::move(end))
{
    [[maybe_unused]] static const bool registered = std::atexit(&CDisplayLoss::OnExit) == 0;
    g_userInterfaceThread = std::this_thread::get_id();
    g_listener = this;
    g_previous = qInstallMessageHandler(&CDisplayLoss::OnMessage);
}

CDisplayLoss::~CDisplayLoss()
{
    g_listener = nullptr;
    qInstallMessageHandler(g_previous.exchange(nullptr));
}

void CDisplayLoss::OnExit()
{
    if (std::this_thread::get_id() != g_userInterfaceThread)
        return;
    if (CDisplayLoss* listener = g_listener.exchange(nullptr))
        listener->m_end();
}

void CDisplayLoss::OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (const QtMessageHandler previous = g_previous.load())
        previous(type, context, text);
    if (g_listener.load() && std::this_thread::get_id() == g_userInterfaceThread && IsDisplayBroken())
        std::exit(kDisplayLostStatus);
}

bool CDisplayLoss::IsDisplayBroken()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const ConnectionErrorFunction connectionError = x11 && x11->connection() ? ConnectionError() : nullptr;
    return connectionError && connectionError(x11->connection()) != 0;
}
