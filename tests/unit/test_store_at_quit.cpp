#include "auth/auth_session.h"
#include "shell/services.h"
#include "shell/store_at_quit.h"
#include "store/store_keys.h"
#include "test_main.h"
#include "test_tokens.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A credential store that answers each write after `delay`, refusing as long as `refuses`.
class LateStore final : public KeyValueStore
{
public:
    std::chrono::milliseconds delay{0};
    bool refuses = false;
    QMap<QString, QString> values;

    QCoro::Task<std::optional<QString>> read(QString key) override { co_return values.value(key); }
    QCoro::Task<bool> write(QString key, std::optional<QString> value) override
    {
        co_await QCoro::sleepFor(delay);
        if (refuses)
            co_return false;
        if (value)
            values.insert(key, *value);
        else
            values.remove(key);
        co_return true;
    }
};

QStringList quitLog;
void keepLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    quitLog << message;
}

} // namespace

// The program's window closed with the session still on its way to the credential store:
// the end waits for it, but never for long.
class TestStoreAtQuit : public QObject
{
    Q_OBJECT

    std::shared_ptr<LateStore> store = std::make_shared<LateStore>();
    std::unique_ptr<Services> app;

    void signedInApp()
    {
        const auto session = AuthSession::fromTokens(TestTokens::forCompany(QStringLiteral("c1"), 3600s), QStringLiteral("r1"));
        store->values.insert(StoreKeys::session(), QString::fromStdString(session.toJson().dump()));
        // The auth service is out of reach: the sign-out's call goes nowhere.
        const AppConfig config{.backendBaseUrl = QStringLiteral("http://127.0.0.1:9"),
                                                                .authBaseUrl = QStringLiteral("http://127.0.0.1:9"),
                                                                                              .authApiKey = QStringLiteral("k")};
        app = std::make_unique<Services>(config, StartValues{.store = store, .settings = {}, .session = session});
    }

private Q_SLOTS:
    void init()
    {
        store = std::make_shared<LateStore>();
        quitLog.clear();
    }
    void cleanup()
    {
        app.reset();
        // A write still on its way ends while its store is there.
        QTest::qWait(20);
    }

    void nothingOnItsWayEndsAtOnce()
    {
        signedInApp();
        QElapsedTimer took;
        took.start();
        QVERIFY(finishStoreWrites(*app));
        QVERIFY(took.elapsed() < 50);
    }

    // The next teacher at a shared panel does not start signed in as this one.
    void aSignOutIsDeletedBeforeTheEnd()
    {
        store->delay = 400ms;
        signedInApp();
        app->sessionProvider()->signOut();
        QElapsedTimer took;
        took.start();
        QVERIFY(finishStoreWrites(*app));
        QVERIFY(!store->values.contains(StoreKeys::session()));
        QVERIFY2(took.elapsed() < 1500, qPrintable(QString::number(took.elapsed())));
    }

    // A store that keeps refusing holds the end for the bound only; the log names what was
    // lost, never its value.
    void aRefusingStoreHoldsTheEndForTheBoundOnly()
    {
        store->refuses = true;
        signedInApp();
        const QString session = store->values.value(StoreKeys::session());
        app->sessionProvider()->signOut();
        const QtMessageHandler previous = qInstallMessageHandler(keepLine);
        QElapsedTimer took;
        took.start();
        const bool finished = finishStoreWrites(*app, 600ms);
        qInstallMessageHandler(previous);
        QVERIFY(!finished);
        QVERIFY2(took.elapsed() >= 550 && took.elapsed() < 1500, qPrintable(QString::number(took.elapsed())));
        QVERIFY2(quitLog.contains(QStringLiteral("Secure store: qb.teacher.session not written before the program ended")),
                                  qPrintable(quitLog.join(QLatin1Char('\n'))));
        for (const QString &line : std::as_const(quitLog))
            QVERIFY(!line.contains(QStringLiteral("r1")) && !line.contains(session));
    }
};

QB_TEST_MAIN(TestStoreAtQuit)
#include "test_store_at_quit.moc"
