/*
 * Receives over one long GET whose answer is an event stream. The headers, or failing that the
 * first bytes or the end, lead to checkAnswer, which opens the transport; readStream then feeds
 * the bytes to the parser and hands each event's data to the receiver. When the request finishes,
 * its reply moves from m_stream to m_finished, so that what is left is read before streamEnded
 * reports the end.
 */
#include "server_sent_events_transport.h"

#include <QNetworkReply>

namespace {

QString eventStreamFailure(const QString &why)
{
    return QStringLiteral("Server-Sent Events failed to connect: ") + why;
}

} // namespace

ServerSentEventsTransport::ServerSentEventsTransport(Receiver &receiver, Net::RequestPolicy policy)
    : HttpTransport(receiver, std::move(policy))
{
}

ServerSentEventsTransport::~ServerSentEventsTransport()
{
    forget(m_stream);
    forget(m_finished);
}

void ServerSentEventsTransport::startReceiving()
{
    Net::HttpRequest get = request(QByteArrayLiteral("GET"), m_address.url);
    get.request.setRawHeader("Accept", "text/event-stream");
    issue(
        std::move(get),
        [this](Net::Reply reply) {
            // Closing may have begun before the request was issued; the reply is then not kept and
            // nothing is connected to it.
            if (isClosing())
                return;
            m_stream = std::move(reply);
            QNetworkReply *stream = m_stream.get();
            watch(m_stream, [this] { onStreamEnd(); });
            connect(stream, &QNetworkReply::metaDataChanged, this, &ServerSentEventsTransport::onHeaders);
            connect(stream, &QNetworkReply::readyRead, this, &ServerSentEventsTransport::onBytes);
        },
        [this](const QString &why) { end(eventStreamFailure(why)); });
}

// True means that data may be read. False means wait or stop: a redirect is under way, a failed
// answer is not complete yet, or the end has already been reported.
bool ServerSentEventsTransport::checkAnswer(const Net::Reply &reply)
{
    if (isOpened())
        return true;
    const int status = statusOf(reply);
    if (status >= 300 && status < 400)
        return false; // a redirect being followed
    const QString type = reply.get()->header(QNetworkRequest::ContentTypeHeader).toString();
    // Compares the beginning only, so that parameters after the type, such as a charset, do no
    // harm.
    if (status == 200 && type.startsWith(QLatin1String("text/event-stream"), Qt::CaseInsensitive))
        return reportOpened();
    // Anything else is a failure, told once the answer is complete: an abort now would race
    // the reply's own error.
    if (reply.get()->isFinished())
        end(eventStreamFailure(status == 200 ? QStringLiteral("the answer is not an event stream.") : failureOf(reply)));
    return false;
}

void ServerSentEventsTransport::onHeaders()
{
    if (m_stream && statusOf(m_stream))
        checkAnswer(m_stream);
}

void ServerSentEventsTransport::onBytes()
{
    // Bytes that arrive during a delivery are left to the readStream loop already running, which
    // reads again until nothing is left. Going in here would nest deliveries.
    if (!m_stream || isDelivering() || !checkAnswer(m_stream))
        return;
    readStream();
}

void ServerSentEventsTransport::onStreamEnd()
{
    m_finished = std::exchange(m_stream, Net::Reply());
    // Needed besides m_finished, which may be empty itself if the reply is gone.
    m_streamFinished = true;
    if (hasEnded() || isDelivering())
        return;
    // A short answer can be complete before it was ever checked, so it may still open the
    // transport here and have its bytes read.
    if (!isOpened() && (!m_finished || !checkAnswer(m_finished))) {
        // checkAnswer may have reported the failure itself; this covers what it left open, a
        // missing reply or a final 3xx.
        if (!hasEnded())
            end(eventStreamFailure(failureOf(m_finished)));
        return;
    }
    readStream();
}

void ServerSentEventsTransport::readStream()
{
    while (!hasEnded()) {
        // Chosen anew on each pass, because a delivery can let the stream finish and move to
        // m_finished meanwhile.
        const Net::Reply &reply = m_stream ? m_stream : m_finished;
        const std::string_view bytes = reply ? readAvailable(*reply.get()) : std::string_view();
        if (!bytes.empty()) {
            bool more = true;
            m_parser.feed(bytes, [this, &more](std::string_view data) { return more = deliver(data); });
            if (!more)
                return;
            continue;
        }
        if (m_streamFinished && !m_stream)
            streamEnded();
        return;
    }
}

void ServerSentEventsTransport::streamEnded()
{
    // Cleared first, so that one end of the stream is handled once.
    m_streamFinished = false;
    // Kept until this returns: what it says is read below.
    const Net::Reply reply = std::exchange(m_finished, Net::Reply());
    // While closing, the end of the stream completes the close and is not told as a failure.
    if (isClosing()) {
        endClosing();
        return;
    }
    if (!reply)
        end(QStringLiteral("Server-Sent Events stream ended: the network went away."));
    else if (reply.get()->error() == QNetworkReply::NoError)
        end(QStringLiteral("Server-Sent Events stream ended by the server."));
    else
        end(QStringLiteral("Server-Sent Events stream ended: ") + failureOf(reply));
}

void ServerSentEventsTransport::finishClosing()
{
    // The server lets go when the stream's request goes; there is nothing to say to it.
    endClosing();
}

void ServerSentEventsTransport::dropReceiving()
{
    forget(m_stream);
    forget(m_finished);
    // Keeps a readStream still running further up the stack from going on to streamEnded.
    m_streamFinished = false;
}
