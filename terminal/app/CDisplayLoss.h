#pragma once
#include <QtGlobal>

#include <functional>

class QString;

// The X server going away (a logout that ends it first, a dropped remote
// session): the toolkit ends the process with exit() as soon as it notices,
// with no event loop and no window left. That exit is the program's last
// moment, so the given work runs there, once, whatever the toolkit printed
// and however its warnings are filtered. A warning made fatal must not cut
// it short: any message on a broken connection takes the same exit first.
class CDisplayLoss {
public:
    explicit CDisplayLoss(std::function<void()> end);
    // The program ends normally from here on: its exit has nothing to do.
    ~CDisplayLoss();
    CDisplayLoss(const CDisplayLoss&) = delete;
    CDisplayLoss& operator=(const CDisplayLoss&) = delete;

private:
    static void OnExit();
    static void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static bool IsDisplayBroken();

    std::function<void()> m_end;
};
