// The host's Win32 layer names no other layer: the core's headers are out of its reach.
#include "core/failures.h"
