#include "auth/auth_session.h"
#include "await_task.h"
#include "shell/startup.h"
#include "store/secure_key_value_store.h"
#include "store/store_keys.h"
#include "test_main.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

const QString killService = QStringLiteral("QuillBay Teacher kill tests");

// The number in the stored session's refresh token "r<n>"; 0 when nothing is stored, none
// when what is stored does not parse. One reader for the whole test: the Secret Service
// client library keeps its connection on the thread that first used it.
std::optional<qint64> storedNumber(SecureKeyValueStore &store)
{
    if (!awaitTask(store.read(StoreKeys::session())))
        return 0;
    const std::optional<AuthSession> session = awaitTask(loadSession(store));
    if (!session || !session->refreshToken().startsWith(QLatin1Char('r')))
        return std::nullopt;
    bool ok = false;
    const qint64 n = session->refreshToken().mid(1).toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

} // namespace

// A process storing sessions into the real Secret Service, killed (SIGKILL) at random moments:
// after each kill a fresh reader finds a session that parses and is the one whose write began
// last or the one before it. QB_STORE_KILLS sets how many kills (20 unless told).
class TestStoreKills : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aKilledWriterLeavesAWholeSession()
    {
        const int kills = qEnvironmentVariableIsSet("QB_STORE_KILLS") ? qEnvironmentVariableIntValue("QB_STORE_KILLS") : 20;
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int parsed = 0;
        int equalLast = 0;
        int equalPrevious = 0;
        QStringList failures;
        qint64 next = 1;
        SecureKeyValueStore reader(killService);
        for (int kill = 1; kill <= kills; ++kill) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer.start(QStringLiteral(QB_STORE_WRITER), {killService, QString::number(next)});
            QVERIFY2(writer.waitForReadyRead(10'000), "the writer said nothing");
            QTest::qSleep(random.bounded(400));
            writer.kill();
            QVERIFY(writer.waitForFinished(5000));
            const QList<QByteArray> begun = writer.readAllStandardOutput().trimmed().split('\n');
            const qint64 last = begun.constLast().toLongLong();

            const std::optional<qint64> found = storedNumber(reader);
            if (found)
                ++parsed;
            if (found == last)
                ++equalLast;
            else if (found == last - 1)
                ++equalPrevious;
            else
                failures << QStringLiteral("kill %1: found %2, writes begun up to %3") .arg(kill).arg(
                    found ? QString::number(*found) : QStringLiteral("nothing that parses")).arg(last);
            next = found.value_or(last) + 1;
        }
        qInfo().noquote() << QStringLiteral("store kills: seed %1 | kills %2 | parsed %3 | equal-last %4 | equal-previous %5 | failures %6")
                .arg(seed)
                .arg(kills)
                .arg(parsed)
                .arg(equalLast)
                .arg(equalPrevious)
                .arg(failures.size());
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QB_TEST_GUILESS_MAIN(TestStoreKills)
#include "test_store_kills.moc"
