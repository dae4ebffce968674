/*
 * Drives one transport through phases that only move forward: Idle, Opening, Handshaking, Open,
 * then Closing or directly Closed. The phase decides what each transport callback, timer and call
 * may still do. open() and close() wait on m_opened and m_closed, which the callbacks, the timers
 * or the destructor settle. Received chunks pass through the splitter; the first record must be
 * the handshake answer, and later ones go through the reader to messageReceived().
 */
#include "hub_socket.h"

#include "hub_errors.h"

#include <QPointer>

namespace {

const QString serverTimeoutText = QStringLiteral("Server timeout elapsed without receiving a message from the server.");

} // namespace

HubSocket::HubSocket(HubTransportType transport, Timeouts timeouts, Net::RequestPolicy policy, QObject *parent)
    : QObject(parent)
    , m_transport(HubTransport::create(transport, *this, std::move(policy)))
    , m_serverTimeoutAfter(timeouts.server)
{
    m_serverTimeout.setSingleShot(true);
    m_keepAlive.setSingleShot(true);
    m_keepAlive.setInterval(timeouts.keepAlive);

    connect(&m_serverTimeout, &QTimer::timeout, this, &HubSocket::onServerTimeout);
    connect(&m_keepAlive, &QTimer::timeout, this, [this] { send(HubProtocol::pingRecord()); });
}

HubSocket::~HubSocket()
{
    // Nothing of ours may run while the transport tears down.
    m_transport->abort();
    // Releases callers still waiting in open() or close(), which would otherwise never resume.
    m_opened.fail(HubConnectionError(stoppedDuringNegotiationText()));
    m_closed.succeed();
}

QCoro::Task<> HubSocket::open(HubTransport::Address address)
{
    Q_ASSERT(m_phase == Phase::Idle);
    m_phase = Phase::Opening;
    // Both clocks start before the transport does, so the server time-out also covers opening and
    // the handshake.
    m_sinceReceived.start();
    m_serverTimeout.start(m_serverTimeoutAfter);
    // The wait is on a local taken before opening starts, so it does not reach into the socket if
    // that is deleted meanwhile.
    const Outcome<> opened = m_opened;
    m_transport->open(address);
    co_await opened;
}

void HubSocket::send(const std::string &record)
{
    if (m_phase == Phase::Open)
        sendRaw(record);
}

QCoro::Task<> HubSocket::close(std::chrono::milliseconds timeout)
{
    // A repeated call returns at once; it does not wait for an earlier close() to finish.
    if (m_phase == Phase::Closed || m_phase == Phase::Closing)
        co_return;
    const bool transportOpen = m_phase == Phase::Handshaking || m_phase == Phase::Open;
    m_phase = Phase::Closing;
    m_serverTimeout.stop();
    m_keepAlive.stop();
    m_opened.fail(HubConnectionError(stoppedDuringNegotiationText()));

    const Outcome<> closed = m_closed;
    // Before the transport has opened there is no connection to end in good order, so it is
    // dropped and the close completes without waiting.
    if (!transportOpen) {
        m_transport->abort();
        finishClosing();
    } else {
        // A server that never answers the close must not hold the caller up.
        QTimer::singleShot(timeout, this, [this] {
            m_transport->abort();
            finishClosing();
        });
        m_transport->close();
    }
    co_await closed;
}

void HubSocket::transportOpened()
{
    if (m_phase != Phase::Opening)
        return;
    m_phase = Phase::Handshaking;
    sendRaw(HubProtocol::handshakeRequest());
}

void HubSocket::transportReceived(std::string_view chunk)
{
    if (m_phase != Phase::Handshaking && m_phase != Phase::Open)
        return;
    // Restarting the timer for every message would cost more than reading a small one;
    // the timer looks at this when it fires.
    m_sinceReceived.start();

    // A slot of messageReceived() may delete the socket; the guard then ends the loop before any
    // member is touched.
    const QPointer self(this);
    for (const std::string_view record : m_splitter.feed(chunk)) {
        if (m_phase == Phase::Handshaking) {
            if (!acceptHandshake(record))
                break;
            // The answer and the first messages can share a chunk: the next record is then already
            // read as a message, as the phase is now Open.
            continue;
        }
        // A slot may have closed the connection; the chunk's remaining records are then dropped.
        if (m_phase != Phase::Open)
            break;
        Q_EMIT messageReceived(m_reader.read(record));
        if (!self)
            return;
    }
}

void HubSocket::transportEnded(const QString &error)
{
    if (m_phase == Phase::Closing)
        finishClosing();
    else
        fail(error.isEmpty() ? QStringLiteral("The connection ended.") : error);
}

// With a time-out of 30 s and the last chunk at 20 s, the timer fires at 30 s, sees 10 s of
// silence and runs for 20 s more. It fires again at 50 s and fails the connection if nothing else
// came.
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
        m_handshakeRefused = true;
        fail(QStringLiteral("Server returned handshake error: ") + QString::fromStdString(*error));
        return false;
    }
    // Must come before the ping, since sendRaw() arms the keep-alive timer only in the Open phase.
    m_phase = Phase::Open;
    // The first ping tells the server at once that we keep the connection alive.
    sendRaw(HubProtocol::pingRecord());
    m_opened.succeed();
    return true;
}

void HubSocket::finishClosing()
{
    m_phase = Phase::Closed;
    m_closed.succeed();
}

// Ends the connection once; later calls, and those during Closing, do nothing. The earlier phase
// decides who hears of it: lost() after the handshake, the caller of open() before it.
void HubSocket::fail(const QString &error)
{
    const Phase phase = m_phase;
    if (phase == Phase::Closed || phase == Phase::Closing || phase == Phase::Idle)
        return;
    // Set before anything is settled or aborted, so that a call coming back in finds the socket
    // already closed.
    m_phase = Phase::Closed;
    m_failure = error;
    m_serverTimeout.stop();
    m_keepAlive.stop();
    m_closed.succeed();
    m_transport->abort();
    if (phase == Phase::Open)
        Q_EMIT lost(error);
    else
        m_opened.fail(HubConnectionError(error));
}

void HubSocket::sendRaw(const std::string &record)
{
    m_transport->send(record);
    // Each send restarts the single-shot timer, so a ping goes out only after a full interval
    // without sending. The ping passes through here too and arms the next one.
    if (m_phase == Phase::Open)
        m_keepAlive.start();
}
