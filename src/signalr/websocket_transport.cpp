/*
 * Carries hub records over one QWebSocket and tells the receiver when it opened, what arrived and
 * how it ended. open() starts a coroutine that gets the token and then opens the socket; from
 * there the socket's signals drive everything. The flags m_opened, m_closing and m_ended decide
 * what a later signal means, and end() lets one ending through. close() leads to a report without
 * error text, abort() to no report.
 */
#include "websocket_transport.h"

#include "negotiation.h"
#include "net/credentials.h"

#include <QPointer>
#include <QTimer>

namespace {

// Renamed in Qt 6.5; the old name is deprecated there.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
constexpr auto socketError = &QWebSocket::errorOccurred;
#else
// `error` is also the name of a getter, so the signal has to be picked by its argument.
constexpr auto socketError = qOverload<QAbstractSocket::SocketError>(&QWebSocket::error);
#endif

QString socketFailure(const QString &why)
{
    return QStringLiteral("WebSocket failed to connect: ") + why;
}

} // namespace

WebSocketTransport::WebSocketTransport(Receiver &receiver)
    : HubTransport(receiver)
{
    connect(&m_socket, &QWebSocket::connected, this, [this] {
        if (m_opened || m_ended)
            return;
        m_opened = true;
        m_receiver.transportOpened();
    });
    // A failing socket can raise both this signal and the error one; end() passes on whichever
    // comes first.
    connect(&m_socket, &QWebSocket::disconnected, this, [this] { end(m_closing ? QString() : closeDescription()); });
    connect(&m_socket, socketError, this, [this] {
        if (m_closing)
            end(QString());
        else if (m_opened)
            end(closeDescription());
        else
            end(socketFailure(m_socket.errorString()));
    });
    // The hot path: one text frame, usually many records.
    connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
        // The view points into `utf8`, so the receiver can use it only during the call.
        const QByteArray utf8 = text.toUtf8();
        m_receiver.transportReceived(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    });
    connect(&m_socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &bytes) {
        m_receiver.transportReceived(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    });
}

WebSocketTransport::~WebSocketTransport()
{
    abort();
}

void WebSocketTransport::open(const Address &address)
{
    openWithToken(address);
}

QCoro::Task<> WebSocketTransport::openWithToken(Address address)
{
    const QPointer self(this);
    QString failure;
    std::optional<QString> token;
    try {
        token = co_await Net::credentialFor(address.url, address.accessToken);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // The transport may be deleted, aborted or closed while the token is awaited. `self` is tested
    // first, as the flags are members of an object that may be gone.
    if (!self || m_ended || m_closing)
        co_return;
    if (!failure.isEmpty()) {
        // The token may have been at hand: this can be inside open().
        QTimer::singleShot(0, this, [this, failure] { end(socketFailure(failure)); });
        co_return;
    }
    m_socket.open(Negotiation::withAccessToken(address.url, token.value_or(QString())));
}

void WebSocketTransport::send(const std::string &text)
{
    m_socket.sendTextMessage(QString::fromStdString(text));
}

void WebSocketTransport::close()
{
    if (m_ended || m_closing)
        return;
    m_closing = true;
    if (m_socket.state() != QAbstractSocket::ConnectedState) {
        // Nothing to agree on with the server; heard from the event loop, never from here.
        m_socket.disconnect(this);
        m_socket.abort();
        // With its signals cut off the socket reports nothing, so the ending is posted here. It is
        // dropped if the transport is deleted first.
        QTimer::singleShot(0, this, [this] { end(QString()); });
        return;
    }
    m_socket.close();
}

void WebSocketTransport::abort()
{
    // Set first, so that a waiting openWithToken() gives up and an end() already posted stays
    // silent.
    m_ended = true;
    // Nothing of ours may run while the socket tears down.
    m_socket.disconnect(this);
    m_socket.abort();
}

void WebSocketTransport::end(const QString &error)
{
    if (m_ended)
        return;
    m_ended = true;
    m_receiver.transportEnded(error);
}

QString WebSocketTransport::closeDescription() const
{
    // Code 1001 without a reason gives "WebSocket closed with status code: 1001 (no reason
    // given).".
    const QString reason = m_socket.closeReason();
    return QStringLiteral("WebSocket closed with status code: %1 (%2).")
                              .arg(int(m_socket.closeCode()))
                              .arg(reason.isEmpty() ? QStringLiteral("no reason given") : reason);
}
