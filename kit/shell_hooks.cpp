/*
 * Keeps one shell_hooks value for the whole program; setting an empty one removes the hooks.
 */
#include "kit/shell_hooks.h"

namespace kavon::kit {

namespace {
shell_hooks& hooks()
{
    static shell_hooks h;
    return h;
}
} // namespace

void set_shell_hooks(shell_hooks h)
{
    hooks() = std::move(h);
}

const shell_hooks& installed_shell_hooks()
{
    return hooks();
}

} // namespace kavon::kit
