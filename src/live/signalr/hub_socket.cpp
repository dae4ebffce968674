#include "hub_socket.h"

#include "hub_errors.h"

#include <QPointer>

namespace {

// Renamed in Qt 6.5; the old name is deprecated there.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
constexpr auto socketError = &QWebSocket::errorOccurred;
#else
constexpr auto socketError = qOverload<QAbstractSocket::SocketError>(&QWebSocket::error);
#endif

const QString serverTimeoutText =
    QStringLiteral("Server timeout elapsed without receiving a message from the server.");

} // namespace

HubSocket::HubSocket(Timeouts timeouts, QObject *parent)
    : QObject(parent), m_serverTimeoutAfter(timeouts.server)
{
    m_serverTimeout.setSingleShot(true);
    m_keepAlive.setSingleShot(true);
    m_keepAlive.setInterval(timeouts.keepAlive);

    connect(&m_serverTimeout, &QTimer::timeout, this, &HubSocket::onServerTimeout);
    connect(&m_keepAlive, &QTimer::timeout, this, [this] { send(HubProtocol::pingRecord()); });
    connect(&m_socket, &QWebSocket::connected, this, &HubSocket::onConnected);
    connect(&m_socket, &QWebSocket::disconnected, this, &HubSocket::onDisconnected);
    connect(&m_socket, socketError, this, [this] {
        if (m_phase == Phase::Opening)
            fail(QStringLiteral("WebSocket failed to connect: ") + m_socket.errorString());
        else
            onDisconnected();
    });
    connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        onData(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    });
    connect(&m_socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &bytes) {
        onData(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    });
}

HubSocket::~HubSocket()
{
    // Nothing of ours may run while the socket tears down.
    m_socket.disconnect(this);
    m_socket.abort();
    m_opened.fail(HubConnectionError(stoppedDuringNegotiationText()));
    m_closed.succeed();
}

QCoro::Task<> HubSocket::open(QUrl url)
{
    Q_ASSERT(m_phase == Phase::Idle);
    m_phase = Phase::Opening;
    m_sinceReceived.start();
    m_serverTimeout.start(m_serverTimeoutAfter);
    const Outcome<> opened = m_opened;
    m_socket.open(url);
    co_await opened;
}

void HubSocket::send(const std::string &record)
{
    if (m_phase == Phase::Open)
        sendRaw(record);
}

QCoro::Task<> HubSocket::close(std::chrono::milliseconds timeout)
{
    if (m_phase == Phase::Closed || m_phase == Phase::Closing)
        co_return;
    m_phase = Phase::Closing;
    m_serverTimeout.stop();
    m_keepAlive.stop();
    m_opened.fail(HubConnectionError(stoppedDuringNegotiationText()));

    const Outcome<> closed = m_closed;
    if (m_socket.state() != QAbstractSocket::ConnectedState) {
        m_socket.abort();
        finishClosing();
    } else {
        // A server that never answers the close must not hold the caller up.
        QTimer::singleShot(timeout, this, [this] {
            m_socket.abort();
            finishClosing();
        });
        m_socket.close();
    }
    co_await closed;
}

void HubSocket::onConnected()
{
    if (m_phase != Phase::Opening)
        return;
    m_phase = Phase::Handshaking;
    sendRaw(HubProtocol::handshakeRequest());
}

void HubSocket::onData(std::string_view chunk)
{
    if (m_phase != Phase::Handshaking && m_phase != Phase::Open)
        return;
    // Restarting the timer for every message would cost more than reading a small one;
    // the timer looks at this when it fires.
    m_sinceReceived.start();

    const QPointer self(this);
    for (const std::string_view record : m_splitter.feed(chunk)) {
        if (m_phase == Phase::Handshaking) {
            if (!acceptHandshake(record))
                break;
            continue;
        }
        if (m_phase != Phase::Open)
            break;
        Q_EMIT messageReceived(m_reader.read(record));
        if (!self)
            return;
    }
}

void HubSocket::onServerTimeout()
{
    const auto silent = std::chrono::milliseconds(m_sinceReceived.elapsed());
    if (silent < m_serverTimeoutAfter)
        m_serverTimeout.start(m_serverTimeoutAfter - silent);
    else
        fail(serverTimeoutText);
}

bool HubSocket::acceptHandshake(std::string_view record)
{
    if (const auto error = HubProtocol::handshakeError(record)) {
        fail(QStringLiteral("Server returned handshake error: ") + QString::fromStdString(*error));
        return false;
    }
    m_phase = Phase::Open;
    // The first ping tells the server at once that we keep the connection alive.
    sendRaw(HubProtocol::pingRecord());
    m_opened.succeed();
    return true;
}

void HubSocket::onDisconnected()
{
    if (m_phase == Phase::Closing)
        finishClosing();
    else
        fail(closeDescription());
}

void HubSocket::finishClosing()
{
    m_phase = Phase::Closed;
    m_closed.succeed();
}

void HubSocket::fail(const QString &error)
{
    const Phase phase = m_phase;
    if (phase == Phase::Closed || phase == Phase::Closing || phase == Phase::Idle)
        return;
    m_phase = Phase::Closed;
    m_failure = error;
    m_serverTimeout.stop();
    m_keepAlive.stop();
    m_closed.succeed();
    m_socket.abort();
    if (phase == Phase::Open)
        Q_EMIT lost(error);
    else
        m_opened.fail(HubConnectionError(error));
}

void HubSocket::sendRaw(const std::string &record)
{
    m_socket.sendTextMessage(QString::fromStdString(record));
    if (m_phase == Phase::Open)
        m_keepAlive.start();
}

QString HubSocket::closeDescription() const
{
    const QString reason = m_socket.closeReason();
    return QStringLiteral("WebSocket closed with status code: %1 (%2).")
        .arg(int(m_socket.closeCode()))
        .arg(reason.isEmpty() ? QStringLiteral("no reason given") : reason);
}
