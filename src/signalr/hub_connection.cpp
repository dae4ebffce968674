/*
 * Runs one hub connection over one socket at a time: it negotiates, opens a transport, pairs
 * completions with waiting calls, hands invocations to handlers and reconnects after a loss.
 * start() and reconnect() both attempt through connectOnce() and openTransport(); what arrives
 * enters by the socket's messageReceived signal and the onMessage() overloads. An attempt carries
 * the m_run it began with, and beginRun() outdates it, so that a coroutine resuming after a stop
 * gives up instead of touching the new state. Callers wait on Outcomes, which are settled by
 * whichever path ends their wait.
 */
#include "hub_connection.h"

#include "core/failures.h"
#include "hub_errors.h"
#include "hub_log.h"
#include "hub_protocol.h"
#include "hub_socket.h"
#include "negotiate_request.h"
#include "negotiation.h"

#include <QNetworkAccessManager>

namespace {

using Json = nlohmann::ordered_json;

const QString canceledText = QStringLiteral("Invocation canceled due to the underlying connection being closed.");
const QString stoppedText = stoppedDuringNegotiationText();
const QString notConnectedText = QStringLiteral("Cannot send data if the connection is not in the 'Connected' State.");
const QString noNetworkText = QStringLiteral("Failed to complete negotiation with the server: no network.");
const QString closedInHandshakeText = QStringLiteral("The server closed the connection.");
const QString noTransportText = QStringLiteral("None of the transports supported by the client are supported by the server.");

// Kept out of the coroutines: GCC 12 miscompiles string literals in their bodies.
QString transportFailedText(HubTransportType type, const QString &error)
{
    return hubTransportName(type) + QStringLiteral(" failed: ") + error;
}

QString noCompletionText(const QString &method, std::chrono::milliseconds timeout)
{
    return QStringLiteral("The hub did not complete '%1' within %2 ms.").arg(method).arg(timeout.count());
}

QString allTransportsFailedText(const QStringList &failures)
{
    return QStringLiteral("Unable to connect to the server with any of the available transports. ")
                          + failures.join(QLatin1Char(' '));
}

QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QCoro::Task<std::optional<QString>> tokenFrom(std::function<QCoro::Task<QString>()> factory)
{
    const QString token = co_await factory();
    if (token.isEmpty())
        co_return std::nullopt;
    co_return token;
}

// The factory asked for each request; an empty token is none.
TokenSource tokensOf(const std::function<QCoro::Task<QString>()> &factory)
{
    if (!factory)
        return {};
    // The factory is copied into each call's frame: its captures must outlive the wait.
    return [factory] { return tokenFrom(factory); };
}

// A close in the handshake's read that forbids reconnecting.
bool closedForGood(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HubClosedByServer &closed) {
        return !closed.allowReconnect();
    } catch (...) {
        // Every failure but a close by the server leaves reconnecting allowed.
        return false;
    }
}

// Makes method names match whatever their case: "NewItem" and "newitem" give one key. on(), off()
// and dispatch depend on both overloads agreeing.
std::string handlerKey(const QString &method)
{
    return method.toLower().toStdString();
}

// The same key for a name off the wire, without going through QString for plain ASCII.
std::string handlerKey(std::string_view method)
{
    std::string key(method);
    for (char &c : key) {
        // Bytes of a multi-byte UTF-8 character are 0x80 and up, and the cast keeps them from
        // comparing as negative where char is signed. The first one drops the partial key and
        // starts over with QString, which lowers letters outside ASCII too.
        if (static_cast<unsigned char>(c) >= 0x80)
            return handlerKey(QString::fromUtf8(method.data(), qsizetype(method.size())));
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return key;
}

} // namespace

HubConnection::HubConnection(HubConnectionOptions options, QNetworkAccessManager &network, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_policy(network)
{
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { m_retryWait.succeed(); });
}

HubConnection::~HubConnection()
{
    // A QPointer to this object is cleared only in ~QObject(), after this body, so a coroutine
    // resumed from here would still find it set. The raised m_run is what turns attempts away.
    ++m_run;
    m_runScope.reset();
    releaseSocket();
    // The waits held in these Outcomes are settled, or their coroutines would stay suspended. The
    // retry wait succeeds rather than fails, since reconnect() does not catch there and leaves by
    // its run check.
    m_starting.fail(HubConnectionError(stoppedText));
    failPending(canceledText);
    m_retryWait.succeed();
    for (Outcome<> &stopping : m_stopping)
        stopping.succeed();
}

void HubConnection::on(const QString &method, Handler handler)
{
    Handlers &handlers = m_handlers[handlerKey(method)];
    // The list is replaced, not extended, because onMessage() may be walking the old one: a
    // handler added from within a handler is first called for the next message.
    auto more = handlers ? std::make_shared<std::vector<Handler>>(*handlers) : std::make_shared<std::vector<Handler>>();
    more->push_back(std::move(handler));
    handlers = std::move(more);
}

void HubConnection::off(const QString &method)
{
    // Drops every handler of the method; a dispatch already under way still runs the list it
    // holds.
    m_handlers.erase(handlerKey(method));
}

QCoro::Task<> HubConnection::start()
{
    if (m_state != State::Disconnected)
        throw HubConnectionError(QStringLiteral("Cannot start a HubConnection that is not in the 'Disconnected' state."));
    m_state = State::Connecting;
    m_nextDelay = 0;
    m_starting = Outcome<>();
    // A copy of its own: after a stop(), another start() replaces m_starting while this caller is
    // still to resume. runStart() may also settle it before the co_await, for instance when there
    // is no network.
    const Outcome<> started = m_starting;
    runStart(beginRun());
    co_await started;
}

quint64 HubConnection::beginRun()
{
    // Serves stopping as well as starting. An attempt begun as run 4 finds m_run at 5 at its next
    // check and gives up, and the scope its requests went under is replaced.
    m_runScope = std::make_unique<Net::RequestScope>();
    return ++m_run;
}

// The attempt runs apart from start() so that stop() can fail start() at once, even while
// the token factory or the network keeps the attempt waiting.
QCoro::Task<> HubConnection::runStart(quint64 run)
{
    const QPointer self(this);
    try {
        co_await connectOnce(run);
    } catch (...) {
        // An outdated run stays silent, since stop() has already failed the waiting start(). The
        // state goes back first, so that the caller can start again as soon as it hears.
        if (self && m_run == run) {
            qCInfo(lcHub).noquote() << "Hub: start failed:" << describe(std::current_exception());
            m_state = State::Disconnected;
            Q_EMIT settling();
            m_starting.fail(std::current_exception());
        }
        co_return;
    }
    qCInfo(lcHub).noquote() << "Hub: connected as" << m_connectionId << "over" << hubTransportName(m_socket->transportType());
    markConnected();
    Q_EMIT settling();
    m_starting.succeed();
}

// Token, negotiation, transport, handshake. Returns only while `run` is still the current
// run; the socket it opened is then the connection's.
QCoro::Task<> HubConnection::connectOnce(quint64 run)
{
    const QPointer self(this);
    const auto stillWanted = [&] { return self && m_run == run; };

    if (!m_policy.network())
        throw HubConnectionError(noNetworkText);

    NegotiatedConnection negotiated = co_await negotiate(m_policy, m_options.url, tokensOf(m_options.accessTokenFactory),
                                                         m_options.requestTimeout, m_runScope.get());
    if (!stillWanted())
        throw HubConnectionError(stoppedText);

    std::vector<HubTransportType> transports;
    // Keeps the server's order: an offer of A, B, C with B switched off in the options gives A, C.
    for (const HubTransportType type : negotiated.transports) {
        if (m_options.transports.testFlag(type))
            transports.push_back(type);
    }
    if (transports.empty())
        throw HubConnectionError(noTransportText);

    QStringList failures;
    for (std::size_t i = 0; i < transports.size(); ++i) {
        if (i > 0) {
            // The connection token opens one transport only: the next one needs a connection of its own.
            if (!m_policy.network())
                throw HubConnectionError(noNetworkText);
            // Goes by the address and token the last negotiation returned, not those in the
            // options.
            negotiated = co_await negotiate(m_policy, negotiated.hubUrl, negotiated.accessToken, m_options.requestTimeout,
                                            m_runScope.get());
            if (!stillWanted())
                throw HubConnectionError(stoppedText);
        }
        const HubTransportType type = transports[i];
        try {
            co_await openTransport(run, type, negotiated);
            co_return;
        } catch (const HubConnectionError &error) {
            if (!stillWanted())
                throw;
            // A refusal is the server's word, the same on any transport.
            const bool refused
                = (m_socket && m_socket->handshakeRefused()) || dynamic_cast<const HubClosedByServer *>(&error) != nullptr;
            // Released only after handshakeRefused() was asked, as this clears m_socket.
            releaseSocket();
            if (refused)
                throw;
            failures << transportFailedText(type, error.message());
        }
        qCInfo(lcHub).noquote() << "Hub:" << failures.last();
    }
    throw HubConnectionError(allTransportsFailedText(failures));
}

// Opens one transport and completes the handshake. On failure the socket stays, so that
// the caller can ask it why.
QCoro::Task<> HubConnection::openTransport(quint64 run, HubTransportType type, NegotiatedConnection negotiated)
{
    const QPointer self(this);
    auto *socket
        = new HubSocket(type, {.server = m_options.serverTimeout, .keepAlive = m_options.keepAliveInterval}, m_policy, this);
    releaseSocket();
    m_socket = socket;
    connect(socket, &HubSocket::messageReceived, this, [this](const HubProtocol::Message &message) {
        m_lastReceived = std::chrono::steady_clock::now();
        std::visit([this](const auto &each) { onMessage(each); }, message);
    });
    connect(socket, &HubSocket::lost, this, [this, socket](const QString &error) {
        // Before the state is Connected a loss is left to the isOpen() check after open(), and
        // while disconnecting to stop(); a socket already replaced is not heard.
        if (socket == m_socket && m_state == State::Connected)
            connectionLost(error, /*mayReconnect=*/true);
    });

    HubTransport::Address address;
    address.url = type == HubTransportType::WebSockets
        ? Negotiation::socketUrl(negotiated.hubUrl, negotiated.connectionToken, QString())
        : Negotiation::connectUrl(negotiated.hubUrl, negotiated.connectionToken);
    address.accessToken = negotiated.accessToken;
    // A close left by an earlier attempt would fail this one.
    m_closeInHandshake.reset();
    std::exception_ptr failure;
    try {
        co_await socket->open(std::move(address));
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before any look at the failure: m_closeInHandshake and the rest may be gone, and a
    // stop counts for more than what open() threw.
    if (!self || m_run != run)
        throw HubConnectionError(stoppedText);
    // open() can succeed and the connection be over before this coroutine resumes. A close message
    // is then found here and a lost socket by isOpen() below; the close goes first because it also
    // says whether reconnecting is allowed.
    if (!failure && m_closeInHandshake)
        failure = std::make_exception_ptr(*std::exchange(m_closeInHandshake, std::nullopt));
    if (!failure && !socket->isOpen())
        failure = std::make_exception_ptr(HubConnectionError(socket->failure()));
    if (failure)
        std::rethrow_exception(failure);
    m_connectionId = negotiated.connectionId;
}

std::optional<HubTransportType> HubConnection::transport() const
{
    if (m_state != State::Connected || !m_socket)
        return std::nullopt;
    return m_socket->transportType();
}

QCoro::Task<> HubConnection::stop()
{
    const QPointer self(this);
    switch (m_state) {
    case State::Disconnected:
        co_return;
    case State::Disconnecting: {
        // A copy, since finishClose() empties m_stopping as it settles the waiting calls.
        const Outcome<> stopped = m_stopping.emplace_back();
        co_await stopped;
        co_return;
    }
    case State::Connecting:
        // runStart() is outdated from here, so start() is failed below by hand; closed() is not
        // emitted on this path.
        beginRun();
        releaseSocket();
        m_state = State::Disconnected;
        Q_EMIT settling();
        m_starting.fail(HubConnectionError(stoppedText));
        co_return;
    case State::Reconnecting:
        // Must precede the end of the retry wait: reconnect() resumes from it and returns because
        // the run has changed.
        beginRun();
        m_retryTimer.stop();
        m_retryWait.succeed();
        qCInfo(lcHub).noquote() << "Hub: stopped while reconnecting";
        finishClose(QString());
        co_return;
    case State::Connected:
        break;
    }

    beginRun();
    // In this state neither a lost socket nor a Close message from the server sets off a
    // reconnect.
    m_state = State::Disconnecting;
    const QPointer socket = m_socket;
    failPending(canceledText);
    if (socket) {
        socket->send(HubProtocol::closeRecord());
        co_await socket->close(m_options.requestTimeout);
    }
    if (self)
        finishClose(QString());
}

QCoro::Task<Json> HubConnection::invoke(QString method, Json arguments)
{
    checkCanSend(arguments);
    std::string id = std::to_string(m_nextInvocationId++);
    Outcome<Json> completion;
    auto deadline = std::make_unique<QTimer>();
    deadline->setSingleShot(true);
    // Captures the id, not an iterator, as the entry may be taken before the timer fires. Once the
    // deadline has taken it, a late completion is an unknown invocation and is ignored.
    connect(deadline.get(), &QTimer::timeout, this, [this, id, method] {
        const auto found = m_pending.find(id);
        if (found == m_pending.end())
            return;
        Outcome<Json> outcome = takePending(found);
        qCInfo(lcHub).noquote() << "Hub:" << method << "not completed in time";
        Q_EMIT settling();
        outcome.fail(TimeoutException(noCompletionText(method, m_options.invocationTimeout)));
    });
    deadline->start(m_options.invocationTimeout);
    // Entered before sending, so a completion finds it however early it comes; the entry owns the
    // timer from here.
    m_pending.emplace(id, Pending{completion, std::move(deadline)});
    sendInvocation(method, std::move(arguments), std::move(id));
    co_return co_await completion;
}

void HubConnection::send(const QString &method, Json arguments)
{
    checkCanSend(arguments);
    // Sent without an id: in the SignalR protocol the server completes only invocations that carry
    // one.
    sendInvocation(method, std::move(arguments), std::nullopt);
}

void HubConnection::checkCanSend(const Json &arguments) const
{
    if (m_state != State::Connected || !m_socket || !m_socket->isOpen())
        throw HubConnectionError(notConnectedText);
    if (!arguments.is_array())
        throw std::invalid_argument("hub arguments must be a JSON array");
}

void HubConnection::sendInvocation(const QString &method, Json arguments, std::optional<std::string> invocationId)
{
    HubProtocol::Invocation invocation;
    invocation.target = method.toStdString();
    invocation.invocationId = std::move(invocationId);
    invocation.arguments = std::move(arguments);
    qCDebug(lcHub).noquote() << "Hub: sent" << method;
    m_socket->send(HubProtocol::invocationRecord(invocation));
}

Outcome<> HubConnection::retryDelay(std::chrono::milliseconds delay)
{
    // A fresh Outcome each time, because the last one is settled and would end the wait at once.
    m_retryWait = Outcome<>();
    m_retryTimer.start(delay);
    return m_retryWait;
}

void HubConnection::markConnected()
{
    m_state = State::Connected;
    m_connectedAt = std::chrono::steady_clock::now();
}

QCoro::Task<> HubConnection::reconnect(quint64 run, QString error)
{
    const QPointer self(this);
    int attempt = 0;
    while (m_nextDelay < m_options.reconnectDelays.size()) {
        // m_nextDelay is a member, so a loss soon after reconnecting goes on in the list. With
        // delays of 0, 2 and 10 s and success on the second attempt, it stands at 2, and the next
        // loss waits 10 s and then gives up if that attempt fails.
        co_await retryDelay(m_options.reconnectDelays[m_nextDelay++]);
        if (!self || m_run != run)
            co_return;
        ++attempt;
        std::exception_ptr failure;
        try {
            co_await connectOnce(run);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || m_run != run)
            co_return;
        if (failure) {
            // The latest failure replaces the original reason, and closed() reports it if this was
            // the last attempt.
            error = describe(failure);
            qCInfo(lcHub).noquote() << "Hub: reconnect attempt" << attempt << "failed:" << error;
            if (closedForGood(failure))
                break;
            continue;
        }
        qCInfo(lcHub).noquote() << "Hub: reconnected after" << attempt << "attempt(s) over"
                                << hubTransportName(m_socket->transportType());
        markConnected();
        Q_EMIT reconnected(m_connectionId);
        co_return;
    }
    qCInfo(lcHub).noquote() << "Hub: reconnecting gave up after" << attempt << "attempt(s)";
    finishClose(error);
}

void HubConnection::onMessage(const HubProtocol::Invocation &invocation)
{
    qCDebug(lcHub).noquote() << "Hub: received" << QString::fromStdString(invocation.target);
    const auto found = m_handlers.find(handlerKey(std::string_view(invocation.target)));
    if (found == m_handlers.end() || !found->second) {
        qCInfo(lcHub).noquote() << "Hub: no handler for" << QString::fromStdString(invocation.target);
        return;
    }
    const Handlers handlers = found->second;
    const QPointer self(this);
    for (const Handler &handler : *handlers) {
        // A std::exception from one handler does not keep the later ones from running.
        try {
            handler(invocation.arguments);
        } catch (const std::exception &e) {
            qCWarning(lcHub).noquote() << "Hub: handler of" << QString::fromStdString(invocation.target) << "threw:" << e.what();
        }
        if (!self)
            return;
    }
}

void HubConnection::onMessage(const HubProtocol::Completion &completion)
{
    const auto found = m_pending.find(completion.invocationId);
    if (found == m_pending.end()) {
        qCInfo(lcHub).noquote() << "Hub: completion for an unknown invocation ignored";
        return;
    }
    Outcome<Json> outcome = takePending(found);
    qCDebug(lcHub).noquote() << "Hub: completion" << QString::fromStdString(completion.invocationId)
                             << (completion.error ? "with an error" : "with a result");
    Q_EMIT settling();
    // A completion without a result, as from a method that returns nothing, gives a JSON null.
    if (completion.error)
        outcome.fail(HubInvocationError(QString::fromStdString(*completion.error)));
    else
        outcome.succeed(completion.result.value_or(Json()));
}

void HubConnection::onMessage(const HubProtocol::Close &close)
{
    const QString error
        = close.error ? QStringLiteral("Server returned an error on close: ") + QString::fromStdString(*close.error) : QString();
    qCInfo(lcHub).noquote() << "Hub: server closed the connection, reconnect allowed:" << close.allowReconnect;
    if (m_state == State::Connecting || m_state == State::Reconnecting) {
        // The attempt that opened this socket has not resumed yet: it fails with the server's word.
        if (!m_closeInHandshake)
            m_closeInHandshake.emplace(error.isEmpty() ? closedInHandshakeText : error, close.allowReconnect);
        return;
    }
    if (m_state != State::Connected)
        return;
    connectionLost(error, close.allowReconnect);
}

// Needs no action: the messageReceived lambda has already noted the time of arrival, as for every
// message.
void HubConnection::onMessage(const HubProtocol::Ping &)
{
}

void HubConnection::onMessage(const HubProtocol::Unsupported &message)
{
    qCDebug(lcHub) << "Hub: message of type" << message.type << "ignored";
}

void HubConnection::onMessage(const HubProtocol::Malformed &message)
{
    qCWarning(lcHub).noquote() << "Hub: unreadable message ignored:" << message.reason.c_str();
}

void HubConnection::connectionLost(const QString &error, bool mayReconnect)
{
    releaseSocket();
    m_connectionId.clear();
    failPending(error.isEmpty() ? canceledText : error);
    // A connection that held long enough starts again from the first delay; a shorter one goes on
    // where the last round stopped.
    if (std::chrono::steady_clock::now() - m_connectedAt >= m_options.reconnectResetAfter)
        m_nextDelay = 0;
    if (!mayReconnect || m_nextDelay >= m_options.reconnectDelays.size()) {
        finishClose(error);
        return;
    }
    qCInfo(lcHub).noquote() << "Hub: connection lost, reconnecting:" << error;
    m_state = State::Reconnecting;
    const quint64 run = m_run;
    const QPointer self(this);
    Q_EMIT reconnecting(error);
    // A slot of reconnecting() may have stopped or deleted the connection; a stop there has raised
    // m_run.
    if (self && m_run == run && m_state == State::Reconnecting)
        reconnect(run, error);
}

void HubConnection::finishClose(const QString &error)
{
    releaseSocket();
    m_connectionId.clear();
    failPending(error.isEmpty() ? canceledText : error);
    // Set before the stop() callers and the slots of closed() are told, so that they can start the
    // connection again.
    m_state = State::Disconnected;
    if (!m_stopping.empty())
        Q_EMIT settling();
    for (Outcome<> &stopping : std::exchange(m_stopping, {}))
        stopping.succeed();
    qCInfo(lcHub).noquote() << (error.isEmpty() ? QStringLiteral("Hub: closed") : QStringLiteral("Hub: closed: ") + error);
    Q_EMIT closed(error);
}

void HubConnection::failPending(const QString &error)
{
    if (!m_pending.empty())
        Q_EMIT settling();
    // The map is emptied first, so that a caller resumed by its failure meets no half-walked map;
    // the deadlines go with the old entries.
    for (auto &[id, pending] : std::exchange(m_pending, {}))
        pending.completion.fail(HubConnectionError(error));
}

// Its deadline may be the one firing: it goes later.
Outcome<Json> HubConnection::takePending(std::unordered_map<std::string, Pending>::iterator found)
{
    Outcome<Json> completion = std::move(found->second.completion);
    QTimer *deadline = found->second.deadline.release();
    deadline->stop();
    deadline->deleteLater();
    m_pending.erase(found);
    return completion;
}

// Its signals may be on the stack: let it go later, deaf to us from now on.
void HubConnection::releaseSocket()
{
    if (HubSocket *socket = m_socket.data()) {
        socket->disconnect(this);
        // Without this the destructor would delete the socket at once as a child of the
        // connection, ahead of its deleteLater().
        socket->setParent(nullptr);
        socket->deleteLater();
    }
    m_socket.clear();
}
