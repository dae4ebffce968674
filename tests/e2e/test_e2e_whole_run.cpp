#include "auth/session_controller.h"
#include "await_task.h"
#include "debug_log.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "live/run_pool.h"
#include "raw_messages.h"
#include "run_record.h"
#include "shell/services.h"
#include "shell_window.h"
#include "simulator_process.h"
#include "store/secure_key_value_store.h"
#include "store/store_keys.h"
#include "test_main.h"
#include "view_actions.h"
#include "window_driver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <set>

using J = nlohmann::ordered_json;

namespace {

// The files under `folder` whose bytes hold `secret`.
QStringList filesHolding(const QString &folder, const QByteArray &secret)
{
    QStringList holding;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret))
            holding << file.fileName();
    }
    return holding;
}

} // namespace

// Whole runs driven as a teacher drives them, against the simulator: every step through the
// window, a screenshot of each under the build folder, and the panel's end state checked
// against the simulator's own record of the run. The whole time the debug log is on, the
// session is kept in the system's credential store, and tokens live 65 s, so they are
// refreshed along the way: afterwards no secret is in the log or anywhere in the home folder.
class TestE2eWholeRun : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    std::optional<RawMessages> raised;
    std::optional<DebugLog> log;
    const std::shared_ptr<SecureKeyValueStore> keychain = std::make_shared<SecureKeyValueStore>();
    SimulatorProcess sim;
    ShellWindow shell;
    int shots = 0;
    std::set<QString> secrets{SimulatorProcess::demoPassword(), SimulatorProcess::defaultAuthKey()};

    void rememberTokens()
    {
        if (const std::optional<AuthSession> &session = shell.providers->sessionProvider()->value()) {
            secrets.insert(session->accessToken());
            secrets.insert(session->refreshToken());
        }
    }

    WindowDriver driver() const { return WindowDriver{shell.window.get()}; }
    QQuickItem *find(const QString &key) const { return driver().find(key); }
    QString textOf(const QString &key) const { return driver().textOf(key); }
    void click(const QString &key) const
    {
        QTRY_VERIFY2_WITH_TIMEOUT(find(key) && find(key)->isEnabled(), qPrintable(key), 15000);
        driver().click(key);
    }
    void clickIn(const QString &parent, const QString &key) const
    {
        QTRY_VERIFY2_WITH_TIMEOUT(find(parent), qPrintable(parent), 15000);
        QQuickItem *item = ViewActions::findAll(find(parent), key).value(0);
        QVERIFY2(item, qPrintable(key));
        ViewActions::click(shell.window.get(), item);
    }
    void setSwitch(const QString &key, bool on) const
    {
        QTRY_VERIFY2(find(key), qPrintable(key));
        if (find(key)->property("checked").toBool() != on)
            click(key);
        QTRY_COMPARE(find(key)->property("checked").toBool(), on);
    }
    void screenshot(const QString &step)
    {
        QTest::qWait(150); // the last frame of a fade
        const QString dir = QStringLiteral(QB_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        QVERIFY(shell.window->grabWindow().save(
            QStringLiteral("%1/e2e-whole-%2-%3.png").arg(dir).arg(++shots, 2, 10, QLatin1Char('0')).arg(step)));
    }
    RunController *currentRun() const
    {
        const RunArgs args = shell.providers->routerProvider()->current().value.value<RunArgs>();
        return shell.providers->runProvider()->find(args.sessionId);
    }
    void expectRecordHeld(const RunController &run)
    {
        const J record = sim.control(QStringLiteral("runs/") + run.sessionId());
        const QStringList differ = RunRecord::differences(run.state(), record);
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QLatin1Char(' '))));
    }
    // Opens a test's batch picker from its tile on the home screen.
    void openPicker(const QString &testId)
    {
        click(QStringLiteral("home.tab.live"));
        clickIn(QStringLiteral("home.test.") + testId, QStringLiteral("tile.start"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("batches.page")), 15000);
        click(QStringLiteral("audience.batches"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The report lands in this test's own Downloads folder.
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Downloads")));
        QVERIFY2(sim.start({QStringLiteral("--no-students"), QStringLiteral("--token-lifetime"), QStringLiteral("65")}),
                           qPrintable(sim.errorText()));
        const QString failure
            = shell.open(sim, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = false}, keychain);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        connect(shell.providers->sessionProvider(), &SessionController::valueChanged, this, &TestE2eWholeRun::rememberTokens);
        shell.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(shell.window.get()));
    }

    void cleanupTestCase()
    {
        shell.close();
        sim.stop();
        raised.reset();
        log.reset();
    }

    void aTeacherRunsTheWholeTest()
    {
        log.emplace(home.path() + QStringLiteral("/logs"), DebugLogLimits{.maxBytes = 64 * 1024 * 1024, .keptFiles = 3});
        // After the log, so that it keeps the messages before the log masks them.
        raised.emplace();
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("login.email")), 15000);
        find(QStringLiteral("login.email"))->setProperty("text", QStringLiteral("asha.verma@quillbay.test"));
        find(QStringLiteral("login.password"))->setProperty("text", SimulatorProcess::demoPassword());
        screenshot(QStringLiteral("sign-in"));
        click(QStringLiteral("login.submit"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("home.test.lt-kinematics")), 15000);
        screenshot(QStringLiteral("home"));

        // The three batches of the physics course, auto reveal as a safety net.
        openPicker(QStringLiteral("lt-kinematics"));
        for (const char *batch : {"batch.b-phy-ma", "batch.b-phy-mb", "batch.b-phy-we"})
            click(QString::fromLatin1(batch));
        QTRY_COMPARE(textOf(QStringLiteral("audience.summary")), QStringLiteral("3 batches · 33 students"));
        setSwitch(QStringLiteral("auto.reveal"), true);
        setSwitch(QStringLiteral("auto.next"), false);
        screenshot(QStringLiteral("batches"));
        click(QStringLiteral("batches.open"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("lobby.start")), 15000);
        RunController *run = currentRun();
        QVERIFY(run);
        const QString id = run->sessionId();
        const J started = sim.control(QStringLiteral("runs/") + id);
        QCOMPARE(started.at("auto").at("autoReveal").get<bool>(), true);
        QCOMPARE(started.at("auto").at("autoNext").get<bool>(), false);

        // Thirty students join from their phones.
        QCOMPARE(sim.control(QStringLiteral("runs/%1/join").arg(id), J{{"count", 30}})["joined"].size(), std::size_t(30));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("lobby.joinedOf")), QStringLiteral("30 of 33 joined"), 15000);
        screenshot(QStringLiteral("lobby"));
        click(QStringLiteral("lobby.start"));

        // Single, multi with a picture, numeric, true/false, numeric with a passage, single.
        const int total = run->total();
        QCOMPARE(total, 6);
        for (int i = 0; i < total; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("question.number")),
                                             QStringLiteral("Question %1 of 6").arg(i + 1), 15000);
            // Some answer right, some wrong, a few not at all.
            sim.control(QStringLiteral("runs/%1/answer").arg(id), J{{"count", 14}, {"correct", true}});
            sim.control(QStringLiteral("runs/%1/answer").arg(id), J{{"count", 12 - i}, {"correct", false}});
            QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("question.answered")),
                                             QStringLiteral("Answered %1 / 30").arg(26 - i), 15000);
            screenshot(QStringLiteral("question-%1").arg(i + 1));
            click(QStringLiteral("question.lock"));
            QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("question.locked")), 15000);
            click(QStringLiteral("question.reveal"));
            QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("reveal.correct")), 15000);
            QCOMPARE(run->revealInfo().correctCount, 14);
            QTRY_VERIFY(find(QStringLiteral("question.next")));
            screenshot(QStringLiteral("question-%1-revealed").arg(i + 1));
            expectRecordHeld(*run);
            click(QStringLiteral("question.next"));
        }

        // The results show plays to its end by itself.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("show.skip")), 15000);
        QCOMPARE(textOf(QStringLiteral("show.tookPart")), QStringLiteral("30 took part"));
        expectRecordHeld(*run);
        screenshot(QStringLiteral("show"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("show.playAgain")), 30000);
        screenshot(QStringLiteral("show-end"));

        // The report is saved whole: the very bytes the back end serves.
        click(QStringLiteral("show.report"));
        QTRY_VERIFY_WITH_TIMEOUT(textOf(QStringLiteral("toast.text")).startsWith(QStringLiteral("Report saved: ")), 15000);
        const QStringList saved = QDir(home.path() + QStringLiteral("/Downloads")).entryList({QStringLiteral("*.csv")});
        QCOMPARE(saved.size(), 1);
        QFile file(home.path() + QStringLiteral("/Downloads/") + saved.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const J report = sim.control(QStringLiteral("runs/%1/report").arg(id));
        QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString(),
                 report.at("sha256").get<std::string>());
        screenshot(QStringLiteral("report-saved"));
        click(QStringLiteral("toast.dismiss"));
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("toast.text")), 5000);

        // Past results: the run, its result, and the show once more.
        click(QStringLiteral("show.close"));
        QTRY_VERIFY_WITH_TIMEOUT(!shell.providers->runProvider()->find(id), 15000);
        click(QStringLiteral("home.tab.past"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("home.run.") + id), 15000);
        screenshot(QStringLiteral("past-results"));
        click(QStringLiteral("home.run.") + id);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("result.body")), 15000);
        QCOMPARE(textOf(QStringLiteral("result.title")), QStringLiteral("Kinematics Quick Check"));
        screenshot(QStringLiteral("result"));
        click(QStringLiteral("result.playShow"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("show.skip")), 15000);
        QCOMPARE(textOf(QStringLiteral("show.tookPart")), QStringLiteral("30 took part"));
        screenshot(QStringLiteral("replay"));
        click(QStringLiteral("show.skip"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("show.playAgain")), 15000);
        screenshot(QStringLiteral("replay-end"));
        click(QStringLiteral("show.close"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("result.body")), 15000);
        click(QStringLiteral("result.back"));
    }

    void fullAutoWithNobodyAtThePanel()
    {
        // Students of their own, and a clock twenty times as fast.
        sim.control(QStringLiteral("options"), J{{"students", true}, {"timeScale", 0.05}});
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("home.tab.live")), 15000);
        openPicker(QStringLiteral("lt-kinematics"));
        click(QStringLiteral("batch.b-phy-ma"));
        click(QStringLiteral("batch.b-phy-mb"));
        setSwitch(QStringLiteral("auto.reveal"), true);
        setSwitch(QStringLiteral("auto.next"), true);
        click(QStringLiteral("auto.pause.5"));
        click(QStringLiteral("auto.start.60"));
        QTRY_VERIFY(find(QStringLiteral("auto.alone")));
        screenshot(QStringLiteral("auto-settings"));
        click(QStringLiteral("batches.open"));
        QTRY_VERIFY_WITH_TIMEOUT(currentRun(), 15000);
        RunController *run = currentRun();

        // From here on nobody touches the panel.
        QTRY_VERIFY_WITH_TIMEOUT(run->phase() == RunPhase::Question, 20000);
        screenshot(QStringLiteral("auto-question"));
        QTRY_VERIFY_WITH_TIMEOUT(run->phase() == RunPhase::Revealed, 20000);
        screenshot(QStringLiteral("auto-revealed"));
        QTRY_COMPARE_WITH_TIMEOUT(run->phase(), RunPhase::Finished, 40000);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("show.skip")), 15000);
        QVERIFY(run->results().leaderboard.size() > 0);
        expectRecordHeld(*run);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("show.playAgain")), 30000);
        screenshot(QStringLiteral("auto-show-end"));
        QCOMPARE(sim.control(QStringLiteral("runs/") + run->sessionId()).at("status").get<std::string>(), "FINISHED");
    }

    void noSecretLeftBehind()
    {
        // Two hosted runs at 65 s a token: signed in once, refreshed along the way.
        QVERIFY2(secrets.size() >= 5, qPrintable(QString::number(secrets.size())));

        // The session is in the credential store, as the panel holds it now. (One store reads it
        // back: the keychain library takes jobs from one thread at a time.)
        const AuthSession current = *shell.providers->sessionProvider()->value();
        QTRY_VERIFY_WITH_TIMEOUT(
            awaitTask(keychain->read(StoreKeys::session())).value_or(QString()).contains(current.refreshToken()), 10000);
        shell.close();

        const QString logFolder = log->filePath().section(QLatin1Char('/'), 0, -2);
        raised.reset();
        log.reset();
        QStringList logged;
        for (const QFileInfo &file : QDir(logFolder).entryInfoList(QDir::Files)) {
            QFile content(file.filePath());
            QVERIFY(content.open(QIODevice::ReadOnly));
            logged << QString::fromUtf8(content.readAll());
        }
        const QString whole = logged.join(QString());
        for (const char *line : {" debug qb.net: HTTP POST ", " debug qb.hub: Hub: sent Host", " debug qb.hub: Hub: received "})
            QVERIFY2(whole.contains(QLatin1String(line)), line);

        // Not in the log, nor in any message raised, nor in any file of the home folder
        // (the report, caches, settings) or the folder the keyring keeps its files in.
        const QString raw = RawMessages::joined();
        const QString keyringFolder = qEnvironmentVariable("XDG_DATA_HOME");
        for (const QString &secret : secrets) {
            const QString shown = secret.left(12);
            QVERIFY2(!raw.contains(secret), qPrintable(QStringLiteral("raised: ") + shown));
            const QStringList holding = filesHolding(home.path(), secret.toUtf8())
                + (keyringFolder.isEmpty() ? QStringList() : filesHolding(keyringFolder, secret.toUtf8()));
            QVERIFY2(holding.isEmpty(), qPrintable(shown + QStringLiteral(" in ") + holding.join(QLatin1Char(' '))));
        }
    }
};

QB_TEST_MAIN(TestE2eWholeRun)
#include "test_e2e_whole_run.moc"
