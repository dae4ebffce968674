#pragma once

#include <nlohmann/json.hpp>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The platform simulator (sim/) as a child process on a free loopback port, for tests that
// run the program against real protocol peers. Stopped when destroyed.
class SimulatorProcess
{
public:
    // The key the simulator accepts unless told otherwise.
    static QString defaultAuthKey() { return QStringLiteral("sb_publishable_QuillBaySimulatorDemoKey4780abc"); }
    // The demo teacher every test signs in as unless it needs another.
    static QString demoTeacher() { return QStringLiteral("asha.verma@quillbay.test"); }
    // The password of every demo account.
    static QString demoPassword() { return QStringLiteral("quillbay-demo"); }

    SimulatorProcess() = default;
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;
    ~SimulatorProcess();

    // Starts it with `arguments` (e.g. "--no-students") and waits for its first line, which
    // names the port. False when it did not come up in time; `errorText` says why.
    bool start(const QStringList &arguments = {QStringLiteral("--no-students")},
                                               std::chrono::milliseconds timeout = std::chrono::seconds(30));
    void stop();

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT".
    QString origin() const;
    QString errorText() const { return m_error; }

    // The control API: GET `path` without a body, POST with one. The answer's JSON; null when
    // there was no readable answer.
    nlohmann::ordered_json control(const QString &path, const std::optional<nlohmann::ordered_json> &body = std::nullopt,
                                   const QByteArray &method = {});

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
