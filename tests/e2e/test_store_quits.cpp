#include "simulator_process.h"
#include "test_main.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

// The program's window closed within 50 ms of a refresh, with the session in the real Secret
// Service and refresh tokens the auth service takes once: the next start is signed in, every
// time. QB_STORE_QUITS sets how many quits (3 unless told); QB_QUIT_NO_WAIT=1 ends the program
// without waiting for the store, as it once did.
class TestStoreQuits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theNextStartIsSignedIn()
    {
        SimulatorProcess sim;
        QVERIFY2(sim.start({QStringLiteral("--no-students"), QStringLiteral("--refresh-reuse"), QStringLiteral("0")}),
                           qPrintable(sim.errorText()));
        const int quits = qEnvironmentVariableIsSet("QB_STORE_QUITS") ? qEnvironmentVariableIntValue("QB_STORE_QUITS") : 3;
        const bool noWait = qEnvironmentVariableIntValue("QB_QUIT_NO_WAIT") == 1;
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int signedIn = 0;
        QStringList failures;
        // One start more than quits: the first signs in, each later one shows what the quit before it left.
        for (int start = 0; start <= quits; ++start) {
            QProcess panel;
            panel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList arguments{sim.origin(),
                                  QStringLiteral("QuillBay Teacher quit tests"), QString::number(random.bounded(51))};
            if (noWait)
                arguments << QStringLiteral("--no-wait");
            panel.start(QStringLiteral(QB_QUITTING_PANEL), arguments);
            QVERIFY(panel.waitForFinished(30'000));
            QCOMPARE(panel.exitCode(), 0);
            const QByteArray said = panel.readAllStandardOutput().trimmed();
            if (start == 0)
                continue;
            if (said == "restored")
                ++signedIn;
            else
                failures << QStringLiteral("start %1: %2").arg(start).arg(QString::fromUtf8(said));
        }
        qInfo().noquote() << QStringLiteral("store quits: seed %1 | quits %2 | signed-in %3 | signed-out %4")
                                                .arg(seed)
                                                .arg(quits)
                                                .arg(signedIn)
                                                .arg(failures.size());
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QB_TEST_MAIN(TestStoreQuits)
#include "test_store_quits.moc"
