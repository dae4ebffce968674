/*
 * Runs the simulator as a node child process and talks to it over HTTP. start() learns the address
 * from the line the process prints, and control() builds its requests on that address, so start()
 * must have succeeded first.
 */
#include "simulator.h"

#include "await_task.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

Simulator::Simulator(QString simDir, QStringList extraArgs)
    : m_simDir(std::move(simDir))
    , m_extraArgs(std::move(extraArgs))
{
}

Simulator::~Simulator()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Asked to stop first, killed if still running after 3 seconds; the destructor can thus
        // block for about 6.
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

bool Simulator::start()
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        m_error = QStringLiteral("node is not installed");
        return false;
    }
    m_process.setWorkingDirectory(m_simDir);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0 lets the system choose, so the real port is known only from the output read below.
    m_process.start(node, QStringList{QStringLiteral("src/main.mjs"), QStringLiteral("--port"), QStringLiteral("0")}
                              + m_extraArgs);
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("^listening on (http://127\\.0\\.0\\.1:\\d+)$"));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15000) {
        // Lines already buffered are taken before waiting, as no new data may follow them. Silence
        // for 200 ms just tries again until 15 seconds are over, but a process that has ended
        // stops the wait early.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(200)) {
            if (m_process.state() == QProcess::NotRunning)
                break;
            continue;
        }
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        const auto match = listening.match(line);
        if (match.hasMatch()) {
            m_origin = match.captured(1);
            return true;
        }
    }
    m_error = QStringLiteral("the simulator did not start: ") + QString::fromUtf8(m_process.readAllStandardError());
    return false;
}

namespace {
QCoro::Task<QByteArray> send(QNetworkAccessManager &http, QNetworkRequest request, QByteArray method, QByteArray body)
{
    QNetworkReply *reply = http.sendCustomRequest(request, method, body);
    co_await reply;
    const QByteArray answer = reply->readAll();
    // The reply is ours to delete; its bytes were copied out above.
    reply->deleteLater();
    co_return answer;
}
} // namespace

nlohmann::ordered_json Simulator::control(const QByteArray &method, const QString &path,
                                          const nlohmann::ordered_json &body) const
{
    QNetworkAccessManager http;
    QNetworkRequest request(QUrl(m_origin + path));
    request.setRawHeader("content-type", "application/json");
    // A null body sends no bytes rather than the text "null".
    const QByteArray bytes = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    const QByteArray answer = awaitTask(send(http, request, method, bytes));
    // Parsing without exceptions: text that is not JSON gives a value whose is_discarded() is
    // true.
    return nlohmann::ordered_json::parse(answer.toStdString(), nullptr, false);
}
