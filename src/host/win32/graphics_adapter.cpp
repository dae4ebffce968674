/*
 * Asks DXGI for adapter 0 and returns its description as UTF-8, giving up with an empty string at
 * the first call that fails.
 */
#include "graphics_adapter.h"

#include "command_line.h"

#include <windows.h>

#include <dxgi.h>

namespace {

// Releases a COM interface when it goes.
template<typename Interface>
struct Released {
    // Stays null when the creating call fails, so the destructor releases only what was obtained.
    Interface *pointer = nullptr;
    ~Released()
    {
        if (pointer)
            pointer->Release();
    }
};

} // namespace

std::string defaultGraphicsAdapterUtf8()
{
    Released<IDXGIFactory1> factory;
    if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void **>(&factory.pointer))))
        return {};
    // Declared after the factory, hence released before it.
    Released<IDXGIAdapter1> adapter;
    if (FAILED(factory.pointer->EnumAdapters1(0, &adapter.pointer)))
        return {};
    DXGI_ADAPTER_DESC1 description{};
    if (FAILED(adapter.pointer->GetDesc1(&description)))
        return {};
    return utf8FromWide(description.Description);
}
