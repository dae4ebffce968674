#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

// An HTTP/1.1 server on a free loopback port inside the test process, plain or over TLS. Every
// answer is scripted: status, headers, body, a delay before it is sent, or no answer at all.
// It records every request it received. One request per connection ("connection: close").
class StubHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query, as sent
        QList<QPair<QByteArray, QByteArray>> headers; // names in lower case, in order
        QByteArray body;

        QByteArray path() const;
        QByteArray query() const;
        bool hasHeader(const QByteArray &name) const;
        QByteArray header(const QByteArray &name) const;
    };

    struct Answer {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        std::chrono::milliseconds delay{0};
        bool never = false; // keep the connection open and never answer
        bool drop = false; // close the connection without answering
        // Send the head at once, then the body one byte per interval (a slow server).
        std::chrono::milliseconds trickleEvery{0};
        // Send the head with the whole body's length but only this many bytes of it, then close
        // the connection (or reset it): an answer cut off on its way.
        qsizetype cutAfter = -1;
        bool resetWhenCut = false;

        // A JSON answer with "content-type: application/json".
        static Answer json(int status, QByteArray body);
        static Answer text(int status, QByteArray body, QByteArray contentType = "text/plain");
        static Answer neverAnswer();
        static Answer dropConnection();
        Answer withHeader(QByteArray name, QByteArray value) const;
        Answer after(std::chrono::milliseconds wait) const;
        Answer trickled(std::chrono::milliseconds every) const;
        Answer cut(qsizetype bytes, bool reset = false) const;
    };

    using Handler = std::function<Answer(const Request &)>;

    enum class Scheme { Http, Https };

    explicit StubHttpServer(QObject *parent = nullptr);
    // Https serves with the certificate for 127.0.0.1 in tests/support/tls, which the process
    // trusts once trustLoopbackCertificate() was called.
    explicit StubHttpServer(Scheme scheme, QObject *parent = nullptr);
    ~StubHttpServer() override;

    // Every request of this process without a TLS configuration of its own trusts the
    // loopback certificate.
    static void trustLoopbackCertificate();

    quint16 port() const;
    // "http(s)://127.0.0.1:<port>" followed by `path`.
    QUrl url(const QString &path = QString()) const;
    QString origin() const;

    // Answers in order of arrival: queued answers first, then the handler, then the default.
    void enqueue(Answer answer);
    void setHandler(Handler handler);
    void setDefault(Answer answer);

    const QList<Request> &requests() const { return m_requests; }
    qsizetype requestCount() const { return m_requests.size(); }
    // Waits (running the event loop) until `count` requests have arrived.
    bool waitForRequests(qsizetype count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    void requestReceived();

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Answer &answer);
    void trickle(QPointer<QTcpSocket> socket, QByteArray rest, std::chrono::milliseconds every);

    const Scheme m_scheme;
    std::unique_ptr<QTcpServer> m_server;
    std::deque<Answer> m_queue;
    Handler m_handler;
    Answer m_default;
    QList<Request> m_requests;
};
