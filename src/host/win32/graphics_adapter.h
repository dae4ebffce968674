#pragma once

#include <string>

// The name of the first graphics adapter, the one Direct3D draws with unless told otherwise
// ("Microsoft Basic Render Driver" on a machine without a graphics driver), as UTF-8; empty
// when there is none.
std::string defaultGraphicsAdapterUtf8();
