/*
 * Launches a node script as a child process, learns its port from the first line it prints, and
 * then sends it JSON requests over HTTP. start() has to succeed before origin() and control() are
 * of use, because both build their URLs from the port it parsed. Once the process is running, a
 * failed start() ends it through stop() and leaves the reason in m_error. The destructor calls
 * stop() as well, so the child does not outlive the object.
 */
#include "simulator_process.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

SimulatorProcess::~SimulatorProcess()
{
    stop();
}

bool SimulatorProcess::start(const QStringList &arguments, std::chrono::milliseconds timeout)
{
    // With port 0 the number is not known beforehand, which is why it has to be read back from the
    // output below.
    QStringList all{QStringLiteral(QB_SIM_MAIN), QStringLiteral("--port"), QStringLiteral("0")};
    all += arguments;
    // Keeps stderr out of readLine(), so a warning from node is not taken for the first line, and
    // leaves it to be quoted in the time-out message.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("node"), all);
    if (!m_process.waitForStarted(int(timeout.count()))) {
        m_error = QStringLiteral("node did not start: ") + m_process.errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("^listening on http://127\\.0\\.0\\.1:(\\d+)$"));
    QDeadlineTimer deadline(timeout);
    while (!deadline.hasExpired()) {
        // A false return means either a time-out or the end of the process. If the process is gone
        // the loop ends at once; otherwise the deadline is checked again.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            if (m_process.state() != QProcess::Running)
                break;
            continue;
        }
        // Output can arrive in pieces. Without this check readLine() could hand over half a line,
        // which would fail the match.
        if (!m_process.canReadLine())
            continue;
        // Trimming removes the line ending, "\n" or "\r\n", so that the anchored pattern can
        // match.
        const QString first = QString::fromUtf8(m_process.readLine()).trimmed();
        const auto match = listening.match(first);
        if (!match.hasMatch()) {
            m_error = QStringLiteral("unexpected first line: ") + first;
            stop();
            return false;
        }
        m_port = quint16(match.captured(1).toUInt());
        return true;
    }
    m_error = QStringLiteral("no port within the time-out; stderr: ") + QString::fromUtf8(m_process.readAllStandardError());
    stop();
    return false;
}

void SimulatorProcess::stop()
{
    // Makes a call before start(), or a second call, do nothing.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks politely first. A process that ignores this for 5 seconds is killed, and the last wait
    // collects it.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QString SimulatorProcess::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

nlohmann::ordered_json SimulatorProcess::control(const QString &path, const std::optional<nlohmann::ordered_json> &body,
                                                 const QByteArray &method)
{
    QNetworkAccessManager http;
    QNetworkRequest request(QUrl(origin() + QStringLiteral("/__control/") + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(10'000);
    // An explicit method wins. Without one, the presence of a body decides between POST and GET.
    const QByteArray verb = !method.isEmpty() ? method : body ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET");
    const QByteArray bytes = body ? QByteArray::fromStdString(body->dump()) : QByteArray();
    QNetworkReply *reply = http.sendCustomRequest(request, verb, bytes);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Runs a nested event loop, so other events of this thread are handled during the wait.
    // finished() also comes after an error or the 10-second transfer time-out, so the loop ends in
    // those cases too.
    loop.exec();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    // Parsing without exceptions gives a discarded value for an empty or malformed answer, which
    // is returned as null. The HTTP status is not looked at: an error answer with a JSON body is
    // returned like any other.
    const auto parsed = nlohmann::ordered_json::parse(answer.toStdString(), nullptr, false);
    return parsed.is_discarded() ? nlohmann::ordered_json() : parsed;
}
