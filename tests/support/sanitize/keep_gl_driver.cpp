// Linked into the tests that draw, in sanitizer builds only. Mesa's software driver is
// unloaded before the leak check runs at exit, which turns the blocks it still holds into
// leaks with no module to name them by ("<unknown module>"). Loaded here with RTLD_NODELETE
// it stays mapped to the end and its blocks stay reachable from its own globals.
#include <dlfcn.h>

namespace {
[[maybe_unused]] const bool glDriverKept
    = [] { return dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE) != nullptr; }();
} // namespace
