#include "api/live_test_api.h"
#include "auth/session_controller.h"
#include "await_task.h"
#include "core/failures.h"
#include "debug_log.h"
#include "live/run_handle.h"
#include "live/run_pool.h"
#include "memory_key_value_store.h"
#include "raw_messages.h"
#include "shell/services.h"
#include "simulator_process.h"
#include "test_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace std::chrono_literals;
using JsonValue = nlohmann::ordered_json;

// A session with the debug log on: refused and good sign-ins, tokens that expire every 30 s
// (so each request refreshes first), the home lists, a hosted run whose socket drops and comes
// back, and a refused refresh. Afterwards no token, password or key is in the log, nor in any
// message the program raised, so the masking had nothing to do.
class TestDebugLogE2e : public QObject
{
    Q_OBJECT

    SimulatorProcess sim;

private Q_SLOTS:
    void aSessionLeavesNoSecretInTheLog()
    {
        QVERIFY2(sim.start({QStringLiteral("--no-students"), QStringLiteral("--token-lifetime"), QStringLiteral("30")}),
                           qPrintable(sim.errorText()));
        QTemporaryDir folder;
        std::set<QString> secrets{SimulatorProcess::demoPassword(), SimulatorProcess::defaultAuthKey()};
        QString logFile;

        {
            const DebugLog log(folder.path());
            // Installed after the log, so that it keeps the messages before the log masks them.
            const RawMessages raised;
            logFile = log.filePath();
            const AppConfig config{
                .backendBaseUrl = sim.origin(), .authBaseUrl = sim.origin(), .authApiKey = SimulatorProcess::defaultAuthKey()};
            Services providers(config,
                               StartValues{.store = std::make_shared<MemoryKeyValueStore>(), .settings = {}, .session = {}});
            SessionController *session = providers.sessionProvider();
            const auto remember = [&] {
                if (session->value()) {
                    secrets.insert(session->value()->accessToken());
                    secrets.insert(session->value()->refreshToken());
                }
            };

            QVERIFY_THROWS_EXCEPTION(AuthException,
                                     awaitTask(session->signIn(SimulatorProcess::demoTeacher(), QStringLiteral("not-it"))));
            awaitTask(session->signIn(SimulatorProcess::demoTeacher(), SimulatorProcess::demoPassword()));
            remember();
            QVERIFY(!awaitTask(providers.liveTestApiProvider().liveTests()).isEmpty());
            remember();
            awaitTask(providers.liveTestApiProvider().sessions(100));
            remember();

            const JsonValue started
                = sim.control(QStringLiteral("runs"),
                                             JsonValue{{"email", SimulatorProcess::demoTeacher().toStdString()},
                                                       {"testId", "lt-kinematics"},
                                                       {"wholeCourse", true}});
            const QString runId = QString::fromStdString(started.at("id").get<std::string>());
            {
                RunHandle handle(*providers.runProvider(),
                                 RunArgs{.sessionId = runId, .title = {}, .questionCount = 0, .invited = 0});
                RunController *run = handle.controller();
                QTRY_COMPARE_WITH_TIMEOUT(run->state().phase, RunPhase::Lobby, 10000);
                sim.control(QStringLiteral("hub/drop"), JsonValue::object());
                QTRY_VERIFY_WITH_TIMEOUT(!run->state().online, 5000);
                QTRY_VERIFY_WITH_TIMEOUT(run->state().online, 15000);
                remember();
            }

            // The simulator forgets every refresh token: the next refresh is refused.
            sim.control(QStringLiteral("reset"), JsonValue::object());
            try {
                awaitTask(session->refresh());
            } catch (const std::exception &) {
                // refused: the session ends, which is what is checked
            }
            QVERIFY(!session->signedIn());
        }

        QFile file(logFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(file.readAll());
        QVERIFY2(logged.contains(QLatin1String(" debug qb.auth: Auth: token request (password) refused")), qPrintable(logged));
        QVERIFY2(logged.contains(QLatin1String("refresh_token")), "the refused refresh is in the log");
        const QString raw = RawMessages::joined();
        QVERIFY(secrets.size() > 5);
        for (const QString &secret : secrets) {
            QVERIFY2(!logged.contains(secret), qPrintable(QStringLiteral("in the log: ") + secret.left(12)));
            QVERIFY2(!raw.contains(secret), qPrintable(QStringLiteral("raised: ") + secret.left(12)));
        }
        QVERIFY2(!logged.contains(QLatin1String("eyJ")), qPrintable(logged));
        QVERIFY2(!logged.contains(QLatin1String("[redacted]")), qPrintable(logged));
    }
};

QB_TEST_MAIN(TestDebugLogE2e)
#include "test_debug_log_e2e.moc"
