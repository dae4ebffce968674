// The negotiate answer reader, given any body at all.
#include "signalr/negotiation.h"

#include <QUrl>

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QUrl requestUrl(QStringLiteral("https://hub.example.org/hubs/live/negotiate?negotiateVersion=1"));
    const auto answer = Negotiation::parseAnswer(std::string_view(reinterpret_cast<const char *>(data), size), requestUrl);
    if (const auto *accepted = std::get_if<Negotiation::Accepted>(&answer)) {
        // Whatever the server called its connection, the socket address stays well-formed.
        const QUrl url = Negotiation::socketUrl(requestUrl, accepted->connectionToken, QStringLiteral("t+k/n="));
        if (!url.isValid())
            __builtin_trap();
    }
    return 0;
}
