/*
 * Registers each living instance in g_living so FlushAll can call every flush; g_flushing makes a
 * FlushAll reached from inside a flush return at once.
 */
#include "FlushWhileWaiting.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
std::vector<FlushWhileWaiting*> g_living;
bool g_flushing = false;
} // namespace

FlushWhileWaiting::FlushWhileWaiting(std::function<void()> flush)
    : m_flush(std::move(flush))
{
    g_living.push_back(this);
}

FlushWhileWaiting::~FlushWhileWaiting()
{
    g_living.erase(std::find(g_living.begin(), g_living.end(), this));
}

void FlushWhileWaiting::FlushAll()
{
    if (g_flushing)
        return;
    g_flushing = true;
    for (FlushWhileWaiting* living : g_living)
        living->m_flush();
    g_flushing = false;
}
