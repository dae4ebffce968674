// The Server-Sent Events reader, given any stream at all, cut anywhere: the first byte of the
// input says where. Every cut reads the same events as the whole.
#include "signalr/event_stream_parser.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> read(std::string_view stream, std::size_t every)
{
    EventStreamParser parser;
    std::vector<std::string> events;
    const auto note = [&events](std::string_view data) {
        events.emplace_back(data);
        return true;
    };
    for (std::size_t at = 0; at < stream.size(); at += every)
        parser.feed(stream.substr(at, every), note);
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t every = std::size_t(data[0] % 16) + 1;
    const std::string_view stream(reinterpret_cast<const char *>(data) + 1, size - 1);
    const auto whole = read(stream, stream.size() + 1);
    if (read(stream, every) != whole || read(stream, 1) != whole)
        __builtin_trap();
    for (const std::string &event : whole) {
        // Line breaks inside an event's data are LFs only.
        if (event.find('\r') != std::string::npos)
            __builtin_trap();
    }
    return 0;
}
