#pragma once

#include "shell/app_main.h"

// The host program's part before the application: its own switches and the debug log.
int startHost(int argc, char **argv, const HostHooks &hooks = {});
