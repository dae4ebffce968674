#pragma once

// Started from a console, print there; started under a debugger without one, open one.
// Started from Explorer, stay without a console.
void attachParentConsole();
