#pragma once
#include <functional>

// What an output holds must not wait with a quiet input: while one of these
// lives, every wait for input data first calls its `flush`, so that a live
// feed's output holds what the run made so far.
class FlushWhileWaiting {
public:
    explicit FlushWhileWaiting(std::function<void()> flush);
    ~FlushWhileWaiting();
    FlushWhileWaiting(const FlushWhileWaiting&) = delete;
    FlushWhileWaiting& operator=(const FlushWhileWaiting&) = delete;

    // Calls every living flush; a wait inside one of them (an output that is
    // a full pipe) flushes nothing more.
    static void FlushAll();

private:
    std::function<void()> m_flush;
};
