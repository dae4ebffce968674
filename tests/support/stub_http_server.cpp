/*
 * Accepts loopback connections, collects the bytes of each until one request is complete, picks a
 * scripted answer, records the request and writes the answer by hand. accept() does the reading
 * and choosing; respond() and trickle() do the sending. Everything runs on signals and timers of
 * the owning thread, so the test has to keep its event loop running, for example with
 * waitForRequests(), or nothing is served. Plain and TLS connections share this path, since both
 * arrive as QTcpSocket.
 */
#include "stub_http_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {
// A status that is not listed still gets a phrase, "Status", so that the status line keeps its
// three parts.
QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 418:
        return "I'm a teapot";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// An unreadable file gives empty bytes and no error here; the certificate or key built from them
// is then null.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(QB_TEST_TLS_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSslCertificate loopbackCertificate()
{
    return QSslCertificate(fixture("loopback.crt"), QSsl::Pem);
}

// The caller sees a QTcpServer either way, so the scheme matters only here and in origin().
std::unique_ptr<QTcpServer> serverFor(StubHttpServer::Scheme scheme)
{
    if (scheme == StubHttpServer::Scheme::Http)
        return std::make_unique<QTcpServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(loopbackCertificate());
    tls.setPrivateKey(QSslKey(fixture("loopback.key"), QSsl::Rsa, QSsl::Pem));
    // The server asks the client for no certificate.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    return server;
}

// The bytes of one connection until its request is complete.
struct Pending {
    QByteArray buffer;
};
} // namespace

// path() and query() split at the first '?': "/a?b=c?d" gives "/a" and "b=c?d". Without a '?' the
// path is the whole target and the query is empty.
QByteArray StubHttpServer::Request::path() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

QByteArray StubHttpServer::Request::query() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

// Header names are put in lower case when they are read, so lowering `name` makes the comparison
// ignore case.
bool StubHttpServer::Request::hasHeader(const QByteArray &name) const
{
    const QByteArray lower = name.toLower();
    for (const auto &[key, value] : headers) {
        if (key == lower)
            return true;
    }
    return false;
}

// The first match wins when a header is repeated. An absent header and an empty one both give an
// empty value; hasHeader() tells them apart.
QByteArray StubHttpServer::Request::header(const QByteArray &name) const
{
    const QByteArray lower = name.toLower();
    for (const auto &[key, value] : headers) {
        if (key == lower)
            return value;
    }
    return QByteArray();
}

StubHttpServer::Answer StubHttpServer::Answer::json(int status, QByteArray body)
{
    return text(status, std::move(body), "application/json");
}

// The content type is an ordinary entry in the header list, so adding another with withHeader()
// sends two such lines.
StubHttpServer::Answer StubHttpServer::Answer::text(int status, QByteArray body, QByteArray contentType)
{
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.headers.append({"content-type", std::move(contentType)});
    return answer;
}

StubHttpServer::Answer StubHttpServer::Answer::neverAnswer()
{
    Answer answer;
    answer.never = true;
    return answer;
}

StubHttpServer::Answer StubHttpServer::Answer::dropConnection()
{
    Answer answer;
    answer.drop = true;
    return answer;
}

// Like after(), cut() and trickled(), this changes a copy and returns it, so calls can be chained
// and an answer kept by the test stays as it was. The header is appended and replaces none.
StubHttpServer::Answer StubHttpServer::Answer::withHeader(QByteArray name, QByteArray value) const
{
    Answer copy = *this;
    copy.headers.append({std::move(name), std::move(value)});
    return copy;
}

StubHttpServer::Answer StubHttpServer::Answer::after(std::chrono::milliseconds wait) const
{
    Answer copy = *this;
    copy.delay = wait;
    return copy;
}

// Zero or more turns cutting on: cut(0) sends the head and no body. The default of -1 means the
// whole body is sent.
StubHttpServer::Answer StubHttpServer::Answer::cut(qsizetype bytes, bool reset) const
{
    Answer copy = *this;
    copy.cutAfter = bytes;
    copy.resetWhenCut = reset;
    return copy;
}

StubHttpServer::Answer StubHttpServer::Answer::trickled(std::chrono::milliseconds every) const
{
    Answer copy = *this;
    copy.trickleEvery = every;
    return copy;
}

StubHttpServer::StubHttpServer(QObject *parent)
    : StubHttpServer(Scheme::Http, parent)
{
}

StubHttpServer::StubHttpServer(Scheme scheme, QObject *parent)
    : QObject(parent)
    , m_scheme(scheme)
    , m_server(serverFor(scheme))
    , m_default(Answer::json(404, R"({"error":"no scripted answer"})"))
{
    // A TLS connection is pending once its handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &StubHttpServer::accept);
    // Port 0 lets the system choose a free port. The call stands outside the assertion because
    // Q_ASSERT does not evaluate its expression in builds that disable it.
    const bool listening = m_server->listen(QHostAddress::LocalHost, 0);
    Q_ASSERT(listening);
    Q_UNUSED(listening);
}

// Stops new connections. Accepted sockets are children of this object and are deleted with it.
StubHttpServer::~StubHttpServer()
{
    m_server->close();
}

void StubHttpServer::trustLoopbackCertificate()
{
    // Starts from the present default, so the authorities already trusted stay trusted. A
    // configuration copied from the default before this call does not gain the certificate.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificate(loopbackCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
}

quint16 StubHttpServer::port() const
{
    return m_server->serverPort();
}

QString StubHttpServer::origin() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme == Scheme::Https ? u"https"_qs : u"http"_qs).arg(port());
}

QUrl StubHttpServer::url(const QString &path) const
{
    return QUrl(origin() + path);
}

// Each queued answer serves one request, while the handler and the default can serve many.
void StubHttpServer::enqueue(Answer answer)
{
    m_queue.push_back(std::move(answer));
}

void StubHttpServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void StubHttpServer::setDefault(Answer answer)
{
    m_default = std::move(answer);
}

// Counts the requests since the last clearRequests(), not since the call, so it returns at once
// when enough have already arrived. qWait() runs the event loop that accept() and the socket
// signals depend on.
bool StubHttpServer::waitForRequests(qsizetype count, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (m_requests.size() < count && timer.elapsed() < timeout.count())
        QTest::qWait(5);
    return m_requests.size() >= count;
}

void StubHttpServer::accept()
{
    // One signal can stand for several waiting connections, so the queue is emptied until it gives
    // null.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // Shared because the lambda may be copied while its buffer has to last from one readyRead
        // to the next.
        auto pending = std::make_shared<Pending>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, pending] {
            pending->buffer += socket->readAll();
            // Nothing is parsed until the blank line that ends the head is there. For "POST /a
            // HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello" headEnd is 35, the body starts at 39,
            // and the request is complete at 44 bytes.
            const qsizetype headEnd = pending->buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QList<QByteArray> lines = pending->buffer.left(headEnd).split('\n');
            Request request;
            // value() gives an empty string for a missing part, so a malformed first line leaves
            // the method or target empty instead of reading out of range.
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                const qsizetype colon = line.indexOf(':');
                // Skips lines without a colon or without a name before it.
                if (colon <= 0)
                    continue;
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                request.headers.append({name, value});
                if (name == "content-length")
                    length = value.toLongLong();
            }
            // The buffer is kept and the head is parsed again on the next readyRead. `request` is
            // local, so its headers are not doubled.
            if (pending->buffer.size() < headEnd + 4 + length)
                return; // the body is still coming
            request.body = pending->buffer.mid(headEnd + 4, length);
            pending->buffer.clear();
            // One request per connection: whatever the client sends after this is not read as
            // another.
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

            Answer answer;
            if (!m_queue.empty()) {
                answer = std::move(m_queue.front());
                m_queue.pop_front();
            } else if (m_handler) {
                answer = m_handler(request);
            } else {
                answer = m_default;
            }
            // Recorded after the answer is chosen and before it is sent. A handler therefore does
            // not find the current request in requests(), and requests that are dropped or never
            // answered are recorded too.
            m_requests.append(std::move(request));
            Q_EMIT requestReceived();

            if (answer.never)
                return;
            if (answer.delay.count() > 0) {
                // The client may leave during the delay, and its socket is then deleted. The
                // guarded pointer becomes null and the answer is dropped.
                QPointer<QTcpSocket> guarded(socket);
                QTimer::singleShot(answer.delay, this, [this, guarded, answer] {
                    if (guarded)
                        respond(guarded, answer);
                });
            } else {
                respond(socket, answer);
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void StubHttpServer::respond(QTcpSocket *socket, const Answer &answer)
{
    if (answer.drop) {
        // abort() closes at once, so the client gets no status line.
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    // The length is that of the full body even when less is sent. With a body of 10 bytes and
    // cut(4), the client is told 10 and receives 4, which is how it can notice the cut.
    head += "content-length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "connection: close\r\n\r\n";
    socket->write(head);
    // Tested before cutAfter, so an answer that is both trickled and cut is trickled in full.
    if (answer.trickleEvery.count() > 0) {
        trickle(socket, answer.body, answer.trickleEvery);
        return;
    }
    if (answer.cutAfter >= 0) {
        socket->write(answer.body.left(answer.cutAfter));
        // abort() discards what is still buffered, so the head and partial body are pushed to the
        // system first. disconnectFromHost() waits for pending writes by itself.
        socket->flush();
        if (answer.resetWhenCut)
            socket->abort();
        else
            socket->disconnectFromHost();
        return;
    }
    socket->write(answer.body);
    socket->disconnectFromHost();
}

// Sends one byte, then schedules itself with the rest. "abc" every 10 ms goes out at about 0, 10
// and 20 ms, and the connection closes at 30. The socket is checked each time because the client
// may have left in between.
void StubHttpServer::trickle(QPointer<QTcpSocket> socket, QByteArray rest, std::chrono::milliseconds every)
{
    if (!socket)
        return;
    if (rest.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(rest.left(1));
    QTimer::singleShot(every, this, [this, socket, rest = rest.mid(1), every] { trickle(socket, rest, every); });
}
