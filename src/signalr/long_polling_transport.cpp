#include "long_polling_transport.h"

#include <QDateTime>
#include <QNetworkReply>

namespace {

// The server answers an idle poll within 90 s; one that takes longer is asked again.
constexpr std::chrono::milliseconds pollTimeout{100'000};
// How long close() waits for the server to take the DELETE.
constexpr std::chrono::milliseconds deleteTimeout{5'000};

// A fresh address for every poll, so that no cache on the way answers it.
QUrl pollUrl(const QUrl &url)
{
    QUrl fresh = url;
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    query += "&_=" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    fresh.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return fresh;
}

} // namespace

LongPollingTransport::LongPollingTransport(Receiver &receiver, Net::RequestPolicy policy)
    : HttpTransport(receiver, std::move(policy))
{
}

LongPollingTransport::~LongPollingTransport()
{
    forget(m_poll);
    forget(m_finished);
    forget(m_delete);
}

void LongPollingTransport::startReceiving()
{
    poll();
}

QString LongPollingTransport::pollFailure(const QString &why) const
{
    return (isOpened() ? QStringLiteral("Long polling failed: ") : QStringLiteral("Long polling failed to connect: ")) + why;
}

void LongPollingTransport::poll()
{
    Net::HttpRequest get = request(QByteArrayLiteral("GET"), pollUrl(m_address.url));
    get.silence = pollTimeout;
    issue(
        std::move(get),
        [this](Net::Reply reply) {
            if (isClosing())
                return; // the DELETE ends it
            m_poll = std::move(reply);
            watch(m_poll, [this] { onPollEnd(); });
            connect(m_poll.get(), &QNetworkReply::readyRead, this, &LongPollingTransport::onBytes);
        },
        [this](const QString &why) { end(pollFailure(why)); });
}

// A large answer is handed over as it arrives.
void LongPollingTransport::onBytes()
{
    if (m_poll && !isDelivering())
        readPoll();
}

void LongPollingTransport::onPollEnd()
{
    m_finished = std::exchange(m_poll, Net::Reply());
    m_pollFinished = true;
    if (!hasEnded() && !isDelivering())
        readPoll();
}

void LongPollingTransport::readPoll()
{
    while (!hasEnded()) {
        const Net::Reply &reply = m_poll ? m_poll : m_finished;
        if (statusOf(reply) == 200) {
            if (!isOpened() && !reportOpened())
                return;
            const std::string_view bytes = readAvailable(*reply.get());
            if (!bytes.empty()) {
                if (!deliver(bytes))
                    return;
                continue;
            }
        }
        if (m_pollFinished && !m_poll)
            pollEnded();
        return;
    }
}

void LongPollingTransport::pollEnded()
{
    m_pollFinished = false;
    // Kept until this returns: what it says is read below.
    const Net::Reply reply = std::exchange(m_finished, Net::Reply());
    const int status = statusOf(reply);
    if (!isOpened()) {
        end(pollFailure(failureOf(reply)));
        return;
    }
    if (isClosing())
        return; // the DELETE ends it
    if (status == 204) {
        end(QStringLiteral("Long polling ended by the server."));
        return;
    }
    // An answer, an empty one, or our own time-out: ask again.
    const QNetworkReply::NetworkError error = reply ? reply.get()->error() : QNetworkReply::UnknownNetworkError;
    const bool timedOut = reply && status == 0 && reply.cutBy() == Net::Cut::None
        && (error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError);
    if (status == 200 || timedOut) {
        poll();
        return;
    }
    end(pollFailure(failureOf(reply)));
}

void LongPollingTransport::finishClosing()
{
    if (std::exchange(m_deleting, true))
        return;
    Net::HttpRequest deletion = request(QByteArrayLiteral("DELETE"), m_address.url);
    deletion.silence = deleteTimeout;
    // The server ends the poll in flight with 204 once it let go; ours is dropped either way.
    issue(
        std::move(deletion),
        [this](Net::Reply reply) {
            m_delete = std::move(reply);
            watch(m_delete, [this] {
                const Net::Reply done = std::exchange(m_delete, Net::Reply());
                if (!hasEnded())
                    endClosing();
            });
        },
        [this](const QString &) { endClosing(); });
}

void LongPollingTransport::dropReceiving()
{
    forget(m_poll);
    forget(m_delete);
    forget(m_finished);
    m_pollFinished = false;
}
