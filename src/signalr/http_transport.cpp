/*
 * Sends a hub connection's outgoing text as POSTs and gives the receiving side, left to derived
 * classes, the means to issue, follow, read and drop its own requests. Text passed to send()
 * gathers in m_queued; postQueued() takes all of it as one body, and onPosted() starts the next
 * once a 2xx status is back. open() comes first, as requests are built from the address it stores.
 * Closing an opened transport lets queued text go out before m_ended is set, and from then on the
 * receiver hears at most the end itself.
 */
#include "http_transport.h"

#include <QMetaEnum>
#include <QNetworkReply>
#include <QTimer>

namespace {

// A send the server has not taken in this long counts as a lost connection.
constexpr std::chrono::milliseconds sendTimeout{30'000};

QString networkErrorText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("host not found");
    case QNetworkReply::TimeoutError:
    // Qt reports an aborted request as OperationCanceledError, and a transfer timeout aborts too,
    // so both read as a timeout here.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("timed out");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("TLS handshake failed");
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return QStringLiteral("the network is down");
    default:
        if (const char *key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error))
            return QString::fromLatin1(key);
        return QStringLiteral("network error %1").arg(int(error));
    }
}

} // namespace

HttpTransport::HttpTransport(Receiver &receiver, Net::RequestPolicy policy)
    : HubTransport(receiver)
    , m_policy(std::move(policy))
{
}

HttpTransport::~HttpTransport()
{
    // The receiving side is not dropped here: dropReceiving() is pure virtual and the derived part
    // is already gone.
    forget(m_post);
}

void HttpTransport::open(const Address &address)
{
    m_address = address;
    startReceiving();
}

Net::HttpRequest HttpTransport::request(const QByteArray &verb, const QUrl &url) const
{
    Net::HttpRequest request{.request = QNetworkRequest(url), .verb = verb, .token = m_address.accessToken};
    request.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.request.setRawHeader("Cache-Control", "no-cache");
    request.request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    return request;
}

void HttpTransport::issue(Net::HttpRequest request, std::function<void(Net::Reply)> sent,
                          std::function<void(const QString &)> failed)
{
    request.scope = &m_scope;
    m_policy.start(
        std::move(request),
        [this, sent = std::move(sent)](Net::Reply reply) {
            if (!m_ended)
                sent(std::move(reply));
        },
        // The token may have been at hand: this can be inside open() or send().
        [this, failed = std::move(failed)](const QString &why) {
            // With `this` as the timer's context the call is dropped if the transport is destroyed
            // first; m_ended is read when it fires, as end() or abort() may come in between.
            QTimer::singleShot(0, this, [this, failed, why] {
                if (!m_ended)
                    failed(why);
            });
        });
}

void HttpTransport::endSoon(const QString &error)
{
    QTimer::singleShot(0, this, [this, error] { end(error); });
}

void HttpTransport::watch(const Net::Reply &reply, std::function<void()> onEnd)
{
    QNetworkReply *raw = reply.get();
    // Shared because each connect() copies the lambda: a reply that finishes and is destroyed
    // later fires both, and the second finds the flag set.
    auto ended = std::make_shared<bool>(false);
    auto once = [ended, onEnd = std::move(onEnd)] {
        if (!std::exchange(*ended, true))
            onEnd();
    };
    connect(raw, &QNetworkReply::finished, this, once);
    // The manager deletes its replies when it goes.
    connect(raw, &QObject::destroyed, this, once);
}

void HttpTransport::forget(Net::Reply &reply)
{
    // Disconnected before it is let go, or its destroyed signal could reach watch()'s callback as
    // if the request had ended by itself.
    if (QNetworkReply *dropped = reply.get())
        dropped->disconnect(this);
    reply = Net::Reply();
}

std::string_view HttpTransport::readAvailable(QNetworkReply &reply)
{
    const qint64 available = reply.bytesAvailable();
    if (available <= 0)
        return {};
    // Grown, never shrunk: no allocation per read once it holds the largest one.
    if (m_readBuffer.size() < std::size_t(available))
        m_readBuffer.resize(std::size_t(available));
    // The view points into m_readBuffer and holds until the next call. With 300 bytes waiting
    // after a read of 1000, the buffer keeps its 1000 and the view covers the 300; a failed read
    // gives -1 and an empty view.
    const qint64 got = reply.read(m_readBuffer.data(), available);
    return got > 0 ? std::string_view(m_readBuffer.data(), std::size_t(got)) : std::string_view();
}

// Zero means no reply or one without an HTTP status, whose invalid QVariant converts to 0.
int HttpTransport::statusOf(const Net::Reply &reply)
{
    return reply ? reply.get()->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

QString HttpTransport::failureOf(const Net::Reply &reply)
{
    QNetworkReply *raw = reply.get();
    if (!raw)
        return QStringLiteral("the network went away.");
    // Asked before the status, since a reply cut at a redirect can carry a 3xx status that would
    // hide the reason.
    if (reply.cutBy() == Net::Cut::Redirect)
        return QStringLiteral("a redirect to another server was refused");
    if (const int status = statusOf(reply)) {
        const QString phrase = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return QStringLiteral("HTTP status %1 (%2)").arg(status).arg(phrase.isEmpty() ? QStringLiteral("no reason given")
                                                                                      : phrase);
    }
    return networkErrorText(raw->error());
}

bool HttpTransport::reportOpened()
{
    if (m_ended || m_opened)
        return !m_ended;
    m_opened = true;
    const QPointer self(this);
    m_receiver.transportOpened();
    return self && !m_ended;
}

bool HttpTransport::deliver(std::string_view chunk)
{
    if (m_ended)
        return false;
    if (chunk.empty())
        return true;
    const QPointer self(this);
    m_delivering = true;
    m_receiver.transportReceived(chunk);
    if (!self)
        return false;
    m_delivering = false;
    return !m_ended;
}

void HttpTransport::send(const std::string &text)
{
    if (m_ended || m_closing)
        return;
    m_queued += text;
    if (!m_posting)
        postQueued();
}

void HttpTransport::postQueued()
{
    if (m_queued.empty()) {
        if (m_closing && !m_ended)
            finishClosing();
        return;
    }
    Net::HttpRequest post = request(QByteArrayLiteral("POST"), m_address.url);
    post.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain;charset=UTF-8"));
    post.silence = sendTimeout;
    // The queue is emptied and m_posting set before issue(), so text sent meanwhile gathers for
    // the next POST.
    post.body = QByteArray(m_queued.data(), qsizetype(m_queued.size()));
    m_queued.clear();
    m_posting = true;
    issue(
        std::move(post),
        [this](Net::Reply reply) {
            m_post = std::move(reply);
            watch(m_post, [this] { onPosted(); });
        },
        [this](const QString &why) { end(QStringLiteral("Sending to the hub failed: ") + why); });
}

void HttpTransport::onPosted()
{
    // Kept until this returns: its status is read below.
    const Net::Reply posted = std::exchange(m_post, Net::Reply());
    m_posting = false;
    if (m_ended)
        return;
    const int status = statusOf(posted);
    // A reply without a status counts as 0 and lands here too. While closing, the failure is not
    // reported and the text still queued is given up.
    if (status < 200 || status >= 300) {
        if (m_closing)
            finishClosing();
        else
            end(QStringLiteral("Sending to the hub failed: ") + failureOf(posted));
        return;
    }
    postQueued();
}

void HttpTransport::close()
{
    if (m_ended || m_closing)
        return;
    m_closing = true;
    if (!m_opened) {
        dropReceiving();
        // Heard from the event loop, never from inside close().
        endSoon(QString());
        return;
    }
    // With no POST out the queue is empty too, since send() posts at once when idle. Otherwise
    // onPosted() gets to finishClosing() through postQueued().
    if (!m_posting)
        QTimer::singleShot(0, this, [this] {
            if (!m_ended && !m_posting)
                finishClosing();
        });
}

void HttpTransport::endClosing()
{
    dropReceiving();
    end(QString());
}

void HttpTransport::abort()
{
    m_ended = true;
    forget(m_post);
    m_posting = false;
    dropReceiving();
}

void HttpTransport::end(const QString &error)
{
    if (m_ended)
        return;
    m_ended = true;
    forget(m_post);
    m_posting = false;
    dropReceiving();
    // Last, as the receiver may delete the transport in this call.
    m_receiver.transportEnded(error);
}
