#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

// The platform simulator (sim/) in its own process on a free loopback port, for end-to-end
// tests. Stopped when the object goes.
class Simulator
{
public:
    static QString demoAuthKey() { return QStringLiteral("sb_publishable_QuillBaySimulatorDemoKey4780abc"); }
    static QString demoPassword() { return QStringLiteral("quillbay-demo"); }

    // `simDir` holds package.json; `extraArgs` are passed on (e.g. "--no-students").
    explicit Simulator(QString simDir, QStringList extraArgs = {});
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Waits for "listening on http://127.0.0.1:PORT"; false (with `error()`) when it did not start.
    bool start();
    QString error() const { return m_error; }
    // "http://127.0.0.1:PORT"
    QString origin() const { return m_origin; }

    // A control API call; the JSON answer (null when there is none or it is not JSON).
    nlohmann::ordered_json control(const QByteArray &method, const QString &path,
                                   const nlohmann::ordered_json &body = nullptr) const;

private:
    const QString m_simDir;
    const QStringList m_extraArgs;
    QProcess m_process;
    QString m_origin;
    QString m_error;
};
