/*
 * Keeps the program's single set of online hooks in a function-local static, which starts as the
 * do-nothing base, and lets another set replace it.
 */
#include "OnlineHooks.h"

namespace quorvane {

namespace {

std::unique_ptr<OnlineHooks>& installed()
{
    static std::unique_ptr<OnlineHooks> hooks = std::make_unique<OnlineHooks>();
    return hooks;
}

} // namespace

OnlineHooks& onlineHooks()
{
    return *installed();
}

void setOnlineHooks(std::unique_ptr<OnlineHooks> hooks)
{
    // A null argument puts the do-nothing hooks back, so onlineHooks() always has an object to
    // dereference.
    installed() = hooks ? std::move(hooks) : std::make_unique<OnlineHooks>();
}

} // namespace quorvane
