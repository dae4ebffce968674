/*
 * Joins the console of the parent process or, under a debugger only, opens a new one and points
 * stdout and stderr at it.
 */
#include "console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace {

void reopenOnConsole(FILE *stream)
{
    FILE *reopened = nullptr;
    // If the console cannot be opened for this stream, it shares stdout's descriptor instead.
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), _fileno(stream));
}

} // namespace

void attachParentConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!IsDebuggerPresent() || !AllocConsole())
        return;
    reopenOnConsole(stdout);
    reopenOnConsole(stderr);
    std::ios_base::sync_with_stdio();
}
