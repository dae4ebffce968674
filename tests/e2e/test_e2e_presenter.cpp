#include "features/stage/presenter_remote.h"
#include "l10n/l10n.h"
#include "layout_check.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "live/run_pool.h"
#include "shell/services.h"
#include "shell_window.h"
#include "simulator_process.h"
#include "view_actions.h"
#include "window_driver.h"

#include <qpa/qplatformnativeinterface.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using J = nlohmann::ordered_json;

namespace {

// The teacher's screen and the projector, as "1366x768,1920x1080" (QB_SCREENS).
QList<QSize> screenSizes()
{
    QList<QSize> sizes;
    const QString given = qEnvironmentVariable("QB_SCREENS", QStringLiteral("1366x768,1920x1080"));
    for (const QString &each : given.split(QLatin1Char(','))) {
        const QStringList sides = each.split(QLatin1Char('x'));
        sizes << QSize(sides.value(0).toInt(), sides.value(1).toInt());
    }
    return sizes;
}

// The offscreen platform's screens, side by side: the teacher's first, then `count - 1` more.
QJsonObject screensConfig(int count)
{
    QJsonArray screens;
    int x = 0;
    const QList<QSize> sizes = screenSizes();
    for (int i = 0; i < count && i < sizes.size(); ++i) {
        screens.append(
            QJsonObject{{QStringLiteral("name"), QStringLiteral("screen-%1").arg(i)},
                         {QStringLiteral("x"), x},
                          {QStringLiteral("y"), 0},
                           {QStringLiteral("width"), sizes[i].width()}, {QStringLiteral("height"), sizes[i].height()}});
        x += sizes[i].width();
    }
    return QJsonObject{{QStringLiteral("screens"), screens}};
}

// Plugs screens in and out as the offscreen platform lets a program do it.
bool setScreens(int count)
{
    auto *native = QGuiApplication::platformNativeInterface();
    using Set = void (*)(const QJsonObject &, QPlatformNativeInterface *);
    const auto set = reinterpret_cast<Set>(native ? native->nativeResourceForIntegration("setConfiguration") : nullptr);
    if (!set)
        return false;
    set(screensConfig(count), native);
    return true;
}

QString transportLabel(const std::string &wireName)
{
    if (wireName == "ServerSentEvents")
        return QStringLiteral("Server-Sent Events");
    if (wireName == "LongPolling")
        return QStringLiteral("Long polling");
    return QString::fromStdString(wireName);
}

QQuickWindow *stageWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("run.stageWindow"))
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}

} // namespace

// The presenter view against the simulator on two screens: the stage full screen on the
// projector, the teacher's console on the laptop, a whole run hosted from the console, and
// the projector pulled out and plugged in again mid-question. At each step the console shows
// what the hub holds: the simulator's record of the run and of its connections.
class TestE2ePresenter : public QObject
{
    Q_OBJECT

    SimulatorProcess sim;
    ShellWindow shell;
    QString shotSuffix;

    WindowDriver console() const { return WindowDriver{shell.window.get()}; }
    WindowDriver stage() const { return WindowDriver{stageWindow()}; }
    QQuickItem *find(const QString &key) const { return console().find(key); }
    QString textOf(const QString &key) const { return console().textOf(key); }
    void click(const QString &key) const
    {
        QTRY_VERIFY2_WITH_TIMEOUT(find(key) && find(key)->isEnabled(), qPrintable(key), 15000);
        console().click(key);
    }
    RunController *currentRun() const
    {
        const RunArgs args = shell.providers->routerProvider()->current().value.value<RunArgs>();
        return shell.providers->runProvider()->find(args.sessionId);
    }
    J record(const RunController &run) { return sim.control(QStringLiteral("runs/") + run.sessionId()); }

    // Console and stage side by side, at their own sizes, as a teacher sees both screens.
    void screenshot(const QString &step)
    {
        QTest::qWait(400); // the last frame of a fade
        QImage left = shell.window->grabWindow();
        QQuickWindow *projector = stageWindow();
        const QImage right = projector && projector->isVisible() ? projector->grabWindow() : QImage();
        const int gap = right.isNull() ? 0 : 24;
        QImage both(left.width() + gap + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
        both.fill(Qt::black);
        QPainter painter(&both);
        painter.drawImage(0, 0, left);
        if (!right.isNull())
            painter.drawImage(left.width() + gap, 0, right);
        painter.end();
        const QString dir = QStringLiteral(QB_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        QVERIFY(both.save(QStringLiteral("%1/presenter-%2-%3.png").arg(dir, shotSuffix, step)));
        expectReadable(step);
    }

    // Both screens pass the layout check: the console as a teacher's screen, the stage as the
    // class's, wherever it is.
    void expectReadable(const QString &step)
    {
        QQuickWindow *projector = stageWindow();
        const bool split = projector && projector->isVisible();
        const LayoutCheck::Options here = split ? LayoutCheck::Options() : LayoutCheck::onStage(find(QStringLiteral("run.page")));
        const QList<LayoutCheck::Fault> teacher = LayoutCheck::run(shell.window.get(), here);
        QVERIFY2(teacher.isEmpty(), qPrintable(step + QStringLiteral(" console: ") + LayoutCheck::describe(teacher)));
        if (split) {
            // Read from the back of the room: a full-HD projector or larger shows the stage a
            // third larger than a laptop does, and none of the teacher's controls.
            LayoutCheck::Options options = LayoutCheck::onStage(projector->contentItem());
            options.noControls = true;
            if (projector->width() >= 1920 && projector->height() >= 1080)
                options.stageTextFloor = 21;
            const QList<LayoutCheck::Fault> room = LayoutCheck::run(projector, options);
            QVERIFY2(room.isEmpty(), qPrintable(step + QStringLiteral(" stage: ") + LayoutCheck::describe(room)));
        }
    }

    // The stage is in its own window on the projector, full screen; the console is here.
    void expectSplit()
    {
        QTRY_VERIFY_WITH_TIMEOUT(stageWindow() && stageWindow()->isVisible(), 10000);
        QQuickWindow *projector = stageWindow();
        QCOMPARE(projector->screen(), QGuiApplication::screens().value(1));
        QCOMPARE(projector->geometry(), QGuiApplication::screens().value(1)->geometry());
        QTRY_VERIFY(find(QStringLiteral("console")));
        QVERIFY(stage().find(QStringLiteral("run.stage")));
        QVERIFY(!console().find(QStringLiteral("run.stage")));
        // Nothing of the teacher's on the stage.
        for (const char *key : {"stage.menu", "stage.close", "stage.fullScreen", "console", "toast.text"})
            QVERIFY2(!stage().find(QString::fromLatin1(key)), key);
    }

    // The console's figures of the connection are the simulator's own.
    void expectHealth(const RunController &run, int reconnects)
    {
        const J connections = sim.control(QStringLiteral("hub/connections"));
        QString transport;
        for (const J &each : connections) {
            const J &runs = each.at("runs");
            if (std::find(runs.begin(), runs.end(), run.sessionId().toStdString()) != runs.end())
                transport = transportLabel(each.at("transport").get<std::string>());
        }
        QVERIFY(!transport.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("console.health.transport")), transport, 5000);
        // Each connection joins the run as host once: the joins after the first are reconnects.
        int joins = 0;
        for (const J &call : sim.control(QStringLiteral("requests?kind=hub")))
            joins += call.at("target").get<std::string>() == "Host" ? 1 : 0;
        QCOMPARE(joins - 1, reconnects);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("console.health.reconnects")), QString::number(reconnects), 5000);
        QCOMPARE(textOf(QStringLiteral("console.health.online")), QStringLiteral("Online"));
        // The hub pings every second here.
        QTRY_VERIFY_WITH_TIMEOUT(
            find(QStringLiteral("console.health.silence"))->property("text").toString().endsWith(QStringLiteral(" s ago")), 5000);
        const int silence = textOf(QStringLiteral("console.health.silence")).section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY2(silence <= 3, qPrintable(QString::number(silence)));
    }

    // The options the console marks right are the ones the hub holds as right: none before
    // the reveal, which the hub does not tell.
    void expectMarks(RunController &run)
    {
        const J snapshot = record(run).at("snapshot");
        QStringList right;
        if (snapshot.at("revealed").is_object()) {
            for (const J &id : snapshot.at("revealed").at("correctOptionIds"))
                right << QString::fromStdString(id.get<std::string>());
        }
        for (const J &option : snapshot.at("question").at("options")) {
            const QString id = QString::fromStdString(option.at("id").get<std::string>());
            QQuickItem *row = find(QStringLiteral("console.option.") + id);
            QVERIFY2(row, qPrintable(id));
            QCOMPARE(row->property("correct").toBool(), right.contains(id));
        }
        QCOMPARE(textOf(QStringLiteral("console.question")),
                        QString::fromStdString(snapshot.at("question").at("text").get<std::string>()));
    }

    // Who gave no answer, as the hub's reveal names them; before the reveal only how many.
    void expectNotAnswered(RunController &run)
    {
        const J snapshot = record(run).at("snapshot");
        if (!snapshot.at("revealed").is_object()) {
            const J &answered = snapshot.at("answered");
            const int missing = answered.at("of").get<int>() - answered.at("count").get<int>();
            QVERIFY2(textOf(QStringLiteral("console.notAnswered")).startsWith(QString::number(missing) + QLatin1Char(' ')),
                            qPrintable(textOf(QStringLiteral("console.notAnswered"))));
            return;
        }
        QStringList missing;
        for (const J &answer : snapshot.at("revealed").at("answers")) {
            if (answer.value("optionIds", J::array()).empty() && answer.value("numeric", J()).is_null())
                missing << QString::fromStdString(answer.at("name").get<std::string>());
        }
        QVERIFY(!missing.isEmpty());
        for (const QString &name : missing)
            QVERIFY2(find(QStringLiteral("console.missing.") + name), qPrintable(name));
        QCOMPARE(textOf(QStringLiteral("console.notAnswered")),
                        missing.size() == 1 ? QStringLiteral("1 gave no answer")
                                            : QStringLiteral("%1 gave no answer").arg(missing.size()));
    }

    void signIn()
    {
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("login.email")), 15000);
        find(QStringLiteral("login.email"))->setProperty("text", QStringLiteral("asha.verma@quillbay.test"));
        find(QStringLiteral("login.password"))->setProperty("text", SimulatorProcess::demoPassword());
        click(QStringLiteral("login.submit"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("home.test.lt-kinematics")), 15000);
    }

    // Opens the physics test for its three batches; the run's controller once in the lobby.
    RunController *openRun(bool autoReveal = false)
    {
        const auto ready = [this](const QString &key) {
            const bool there = QTest::qWaitFor([&] { return find(key) && find(key)->isEnabled(); }, 15000);
            if (!there)
                qWarning() << "missing:" << key;
            return there;
        };
        if (!ready(QStringLiteral("home.tab.live")))
            return nullptr;
        console().click(QStringLiteral("home.tab.live"));
        if (!ready(QStringLiteral("home.test.lt-kinematics")))
            return nullptr;
        QQuickItem *start
            = ViewActions::findAll(find(QStringLiteral("home.test.lt-kinematics")), QStringLiteral("tile.start")).value(0);
        if (!start)
            return nullptr;
        ViewActions::click(shell.window.get(), start);
        if (!ready(QStringLiteral("audience.batches")))
            return nullptr;
        console().click(QStringLiteral("audience.batches"));
        // Each batch once it is there, scrolled into view, and pressed again if a press was lost.
        int chosen = 0;
        for (const char *batch : {"batch.b-phy-ma", "batch.b-phy-mb", "batch.b-phy-we"}) {
            const QString key = QString::fromLatin1(batch);
            if (!ready(key))
                return nullptr;
            const QString counted = QStringLiteral("%1 batch").arg(++chosen);
            for (int tries = 0; tries < 3 && !textOf(QStringLiteral("audience.summary")).startsWith(counted); ++tries) {
                ViewActions::reveal(find(key));
                QTest::qWait(200);
                console().click(key);
                (void)QTest::qWaitFor([&] { return textOf(QStringLiteral("audience.summary")).startsWith(counted); }, 2000);
            }
        }
        if (!QTest::qWaitFor(
                [this] { return textOf(QStringLiteral("audience.summary")) == QStringLiteral("3 batches · 33 students"); },
                15000)) {
            qWarning() << "chosen:" << textOf(QStringLiteral("audience.summary"));
            return nullptr;
        }
        if (!ready(QStringLiteral("auto.reveal")))
            return nullptr;
        if (find(QStringLiteral("auto.reveal"))->property("checked").toBool() != autoReveal)
            console().click(QStringLiteral("auto.reveal"));
        console().click(QStringLiteral("batches.open"));
        if (!QTest::qWaitFor([this] { return currentRun() && currentRun()->phase() == RunPhase::Lobby; }, 15000))
            return nullptr;
        return currentRun();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        const QList<QSize> sizes = screenSizes();
        shotSuffix = QStringLiteral("%1x%2").arg(sizes[0].width()).arg(sizes[0].height());
        // Questions long enough that none locks by itself while the test presses its buttons.
        QVERIFY2(sim.start({QStringLiteral("--no-students"),
            QStringLiteral("--ping-interval"), QStringLiteral("1000"), QStringLiteral("--time-scale"), QStringLiteral("5")}),
            qPrintable(sim.errorText()));
        // QB_TEXT_SCALE: the teacher's text size, which a small projector must still hold.
        const double textScale = qEnvironmentVariable("QB_TEXT_SCALE", QStringLiteral("1")).toDouble();
        const QString failure = shell.open(sim, AppSettings{.muted = true, .textScale = textScale, .signOutAfterTest = false});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The program's window fills the teacher's screen.
        shell.window->setGeometry(QGuiApplication::screens().first()->geometry());
        signIn();
    }

    void cleanupTestCase()
    {
        shell.close();
        // A run left live by the last test says goodbye to the hub, and the stage's window
        // goes, on the event loop: let both finish before the program ends.
        QTest::qWait(1000);
        sim.stop();
    }

    void aWholeRunHostedFromTheConsole()
    {
        RunController *run = openRun();
        QVERIFY(run);
        const QString id = run->sessionId();
        expectSplit();

        // The lobby: who is in and who is not, and the connection, as the hub has them.
        sim.control(QStringLiteral("runs/%1/join").arg(id), J{{"count", 30}});
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("console.joined")), QStringLiteral("30 of 33 joined"), 15000);
        const J lobby = record(*run).at("snapshot").at("lobby");
        for (const J &name : lobby.at("notJoinedNames"))
            QVERIFY(find(QStringLiteral("console.notJoined.") + QString::fromStdString(name.get<std::string>())));
        QVERIFY(stage().find(QStringLiteral("lobby.count")));
        expectHealth(*run, 0);
        screenshot(QStringLiteral("1-lobby"));

        // A dropped connection comes back by itself, and the console counts it.
        sim.control(QStringLiteral("hub/drop"), J::object());
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("console.reconnecting")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("console.reconnecting")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(run->canAct(), 15000);
        expectHealth(*run, 1);

        // Closed for good by the hub: the panel joins again after a wait, and a start pressed
        // meanwhile sends nothing.
        sim.control(QStringLiteral("hub/close"), J{{"error", "Server restarting"}, {"allowReconnect", false}});
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("console.health.online")), QStringLiteral("Reconnecting…"), 5000);
        QVERIFY(!find(QStringLiteral("console.start"))->isEnabled());
        ViewActions::click(shell.window.get(), find(QStringLiteral("console.start")));
        QTRY_VERIFY_WITH_TIMEOUT(run->canAct(), 15000);
        QCOMPARE(run->phase(), RunPhase::Lobby);
        expectHealth(*run, 2);

        // The screens change places and back; the stage keeps its lobby.
        click(QStringLiteral("console.swap"));
        QTRY_COMPARE_WITH_TIMEOUT(shell.window->screen(), QGuiApplication::screens().value(1), 5000);
        QTRY_COMPARE(stageWindow()->screen(), QGuiApplication::screens().value(0));
        QVERIFY(stageWindow()->isVisible());
        QVERIFY(stage().find(QStringLiteral("lobby.count")));
        click(QStringLiteral("console.swap"));
        QTRY_COMPARE_WITH_TIMEOUT(shell.window->screen(), QGuiApplication::screens().value(0), 5000);
        expectSplit();

        // The stage's window never takes the keyboard from the console (the desktop tests see
        // that on X); a clicker's key that reaches it all the same starts the run.
        QVERIFY(stageWindow()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QTest::qWait(int(PresenterRemote::settleTime.count()));
        QTest::keyClick(stageWindow(), Qt::Key_PageDown);
        const int total = run->total();
        QCOMPARE(total, 6);
        for (int i = 0; i < total; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("console.number")),
                                             QStringLiteral("Question %1 of 6").arg(i + 1), 15000);
            QTRY_COMPARE(stage().textOf(QStringLiteral("question.number")), QStringLiteral("Question %1 of 6").arg(i + 1));
            sim.control(QStringLiteral("runs/%1/answer").arg(id), J{{"count", 14}, {"correct", true}});
            sim.control(QStringLiteral("runs/%1/answer").arg(id), J{{"count", 12 - i}, {"correct", false}});
            QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("console.answered")),
                                             QStringLiteral("Answered %1 / 30").arg(26 - i), 15000);
            expectMarks(*run);
            expectNotAnswered(*run);
            QCOMPARE(textOf(QStringLiteral("console.nextLine")).startsWith(QStringLiteral("Next: ")), true);
            if (i == 0) {
                expectHealth(*run, 2);
                screenshot(QStringLiteral("2-question"));
            }
            click(QStringLiteral("console.lock"));
            QTRY_VERIFY_WITH_TIMEOUT(stage().find(QStringLiteral("question.locked")), 15000);
            click(QStringLiteral("console.reveal"));
            QTRY_VERIFY_WITH_TIMEOUT(stage().find(QStringLiteral("reveal.correct")), 15000);
            QTRY_VERIFY(find(QStringLiteral("console.next")));
            expectMarks(*run);
            expectNotAnswered(*run);
            if (i == 0)
                screenshot(QStringLiteral("3-revealed"));
            if (i == total - 1)
                QCOMPARE(textOf(QStringLiteral("console.nextLine")), QStringLiteral("Next: the results"));
            // The next step takes no press for a moment after the reveal, as the clicker's key.
            QTest::qWait(int(PresenterRemote::settleTime.count()));
            click(QStringLiteral("console.next"));
        }

        // The show plays on the stage; the console holds the results and the way out.
        QTRY_VERIFY_WITH_TIMEOUT(stage().find(QStringLiteral("show.title")), 15000);
        QTRY_VERIFY(find(QStringLiteral("console.results")));
        QCOMPARE(textOf(QStringLiteral("console.results")), QStringLiteral("Results · 30 took part"));
        expectSplit();
        screenshot(QStringLiteral("4-show"));
        // The show on the stage answers the console.
        click(QStringLiteral("console.skip"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("console.playAgain")), 5000);
        screenshot(QStringLiteral("4-show-end"));
        // The full leaderboard opens where the class sees it; the console closes it.
        click(QStringLiteral("console.leaderboard"));
        QTRY_VERIFY(stage().find(QStringLiteral("stage.leaderboard")));
        QVERIFY(!find(QStringLiteral("leaderboard.dialog")));
        screenshot(QStringLiteral("4-show-leaderboard"));
        click(QStringLiteral("console.closeLeaderboard"));
        QTRY_VERIFY(!stage().find(QStringLiteral("stage.leaderboard")));
        QVERIFY(find(QStringLiteral("console.leaderboard")));
        click(QStringLiteral("console.done"));

        // Nothing of the run stays on either screen.
        QTRY_VERIFY_WITH_TIMEOUT(!shell.providers->runProvider()->find(id), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!stageWindow() || !stageWindow()->isVisible(), 5000);
        QTRY_VERIFY(find(QStringLiteral("home.tab.live")));
        QVERIFY(!find(QStringLiteral("console")));
    }

    void theProjectorUnpluggedMidQuestion()
    {
        // A school network that lets no WebSocket through: the console says what is in use.
        sim.control(QStringLiteral("hub/transports"), J{{"webSockets", false}});
        sim.control(QStringLiteral("requests"), std::nullopt, "DELETE");
        // Auto mode reveals by itself here: its strip and its pause are on the console too.
        RunController *run = openRun(true);
        QVERIFY(run);
        const QString id = run->sessionId();
        expectSplit();
        expectHealth(*run, 0);
        QCOMPARE(textOf(QStringLiteral("console.health.transport")), QStringLiteral("Server-Sent Events"));
        sim.control(QStringLiteral("runs/%1/join").arg(id), J{{"count", 20}});
        QTRY_COMPARE_WITH_TIMEOUT(run->joined(), 20, 15000);
        sim.control(QStringLiteral("requests"), std::nullopt, "DELETE");
        click(QStringLiteral("console.start"));
        QTRY_COMPARE_WITH_TIMEOUT(run->phase(), RunPhase::Question, 15000);
        sim.control(QStringLiteral("runs/%1/answer").arg(id), J{{"count", 5}, {"correct", true}});

        // Out: the stage comes back into the program's window, where it was.
        QVERIFY(setScreens(1));
        QTRY_VERIFY_WITH_TIMEOUT(!stageWindow() || !stageWindow()->isVisible(), 5000);
        QTRY_VERIFY(console().find(QStringLiteral("run.stage")));
        QVERIFY(!find(QStringLiteral("console")));
        QCOMPARE(run->phase(), RunPhase::Question);
        QTRY_COMPARE(console().textOf(QStringLiteral("question.number")), QStringLiteral("Question 1 of 6"));
        QTRY_COMPARE(console().textOf(QStringLiteral("question.answered")), QStringLiteral("Answered 5 / 20"));
        screenshot(QStringLiteral("5-unplugged"));

        // In again: offered, not taken until the teacher says so; the toast goes as toasts do
        // and the stage bar keeps the offer.
        QVERIFY(setScreens(2));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("toast.text")), L10n::stageBackOffer(), 5000);
        QVERIFY(console().find(QStringLiteral("run.stage")));
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("toast.text")), 8000);
        QVERIFY(find(QStringLiteral("stage.moveBack")));
        QVERIFY(!stageWindow()->isVisible());
        screenshot(QStringLiteral("6-offer"));
        shell.window->requestActivate();
        QTest::keyClick(shell.window.get(), Qt::Key_S);
        expectSplit();
        QCOMPARE(run->phase(), RunPhase::Question);
        QCOMPARE(textOf(QStringLiteral("console.health.reconnects")), QStringLiteral("0"));
        QCOMPARE(textOf(QStringLiteral("console.health.transport")), QStringLiteral("Server-Sent Events"));
        QTRY_VERIFY(find(QStringLiteral("auto.status")));
        QVERIFY(find(QStringLiteral("auto.pause")));
        screenshot(QStringLiteral("7-back"));

        // The run goes on from the console, and the hub heard each command once.
        sim.control(QStringLiteral("runs/%1/answer").arg(id), J{{"count", 5}, {"correct", false}});
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("console.answered")), QStringLiteral("Answered 10 / 20"), 15000);
        // Pressed twice in a hurry: the hub hears it once, and the second press does not fall
        // through to the next question, whose button has taken the reveal's place.
        click(QStringLiteral("console.reveal"));
        if (QQuickItem *again = find(QStringLiteral("console.reveal")))
            ViewActions::click(shell.window.get(), again);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("console.next")), 15000);
        expectMarks(*run);
        QTest::qWait(int(PresenterRemote::settleTime.count()));
        click(QStringLiteral("console.next"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("console.number")), QStringLiteral("Question 2 of 6"), 15000);
        QStringList sent;
        for (const J &call : sim.control(QStringLiteral("requests?kind=hub")))
            sent << QString::fromStdString(call.at("target").get<std::string>());
        sent.removeAll(QStringLiteral("Host"));
        QCOMPARE(sent, (QStringList{QStringLiteral("ShowQuestion"), QStringLiteral("Reveal"), QStringLiteral("ShowQuestion")}));

        // Cancelled from the console: asked there, never on the stage.
        click(QStringLiteral("console.cancel"));
        QTRY_VERIFY(find(QStringLiteral("confirm.yes")));
        QVERIFY(!stage().find(QStringLiteral("confirm.yes")));
        click(QStringLiteral("confirm.yes"));
        QTRY_COMPARE_WITH_TIMEOUT(run->phase(), RunPhase::Cancelled, 15000);
        // Enter leaves, as on the stage's own cancelled view; the stage shows no way back.
        QTRY_VERIFY(find(QStringLiteral("console.done")));
        QVERIFY(!stage().find(QStringLiteral("cancelled.back")));
        shell.window->requestActivate();
        QTRY_VERIFY(shell.window->isActive());
        QTest::keyClick(shell.window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!shell.providers->runProvider()->find(id), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!stageWindow() || !stageWindow()->isVisible(), 5000);
    }
};

int main(int argc, char **argv)
{
    // Two screens from the start, as a laptop with a projector on an extended desktop.
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QJsonDocument(screensConfig(2)).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    TestE2ePresenter test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_presenter.moc"
