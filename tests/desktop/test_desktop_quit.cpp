#include "simulator_process.h"
#include "test_main.h"
#include "x_desktop.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>

using J = nlohmann::ordered_json;

namespace {

enum class Before { Nothing, Unplug, UnplugAndPlugIn, CloseStage };

constexpr std::chrono::milliseconds endsWithin{2000};

} // namespace

Q_DECLARE_METATYPE(Before)

// Closing the program's window on a real desktop ends the program, wherever the stage is:
// the window closed as a teacher closes it (Alt+F4, which the window manager turns into a
// close request), the process watched from outside.
class TestDesktopQuit : public QObject
{
    Q_OBJECT

    SimulatorProcess sim;
    QProcess panel;
    QStringList said;

    // The next line the panel says that starts with `prefix`.
    QString waitForLine(const QString &prefix, int timeout = 30'000)
    {
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                while (panel.canReadLine()) {
                    const QString line = QString::fromLocal8Bit(panel.readLine()).trimmed();
                    said << line;
                    if (line.startsWith(prefix)) {
                        found = line;
                        return true;
                    }
                }
                return panel.state() != QProcess::Running;
            },
            timeout);
        return found;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(sim.start(), qPrintable(sim.errorText())); }

    void cleanup()
    {
        if (panel.state() != QProcess::NotRunning) {
            panel.kill();
            panel.waitForFinished();
        }
        XDesktop::plugInProjector();
        said.clear();
    }

    void closingTheWindowEndsTheProgram_data()
    {
        QTest::addColumn<Before>("before");
        QTest::newRow("stage on the projector") << Before::Nothing;
        QTest::newRow("projector unplugged") << Before::Unplug;
        QTest::newRow("projector unplugged and plugged in again") << Before::UnplugAndPlugIn;
        QTest::newRow("stage window closed first") << Before::CloseStage;
    }

    void closingTheWindowEndsTheProgram()
    {
        QFETCH(const Before, before);
        const J made = sim.control(QStringLiteral("runs"), J{{"testId", "lt-kinematics"}, {"batchIds", {"b-phy-we"}}});
        const QString id = QString::fromStdString(made.value("id", std::string()));
        QVERIFY(!id.isEmpty());
        sim.control(QStringLiteral("runs/%1/join").arg(id), J{{"count", 5}});
        sim.control(QStringLiteral("requests"), std::nullopt, "DELETE");

        panel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        panel.start(QStringLiteral(QB_DESKTOP_PANEL), {sim.origin(), id});
        QVERIFY(panel.waitForStarted());
        const QStringList split = waitForLine(QStringLiteral("stage ")).split(QLatin1Char(' '));
        QCOMPARE(split.value(1), QStringLiteral("split"));
        const WId console = split.value(2).toULongLong();
        const WId stage = split.value(3).toULongLong();
        QTRY_VERIFY_WITH_TIMEOUT(XDesktop::fullScreen(stage), 5000);

        switch (before) {
        case Before::Nothing:
            break;
        case Before::Unplug:
        case Before::UnplugAndPlugIn:
            QVERIFY(XDesktop::unplugProjector());
            QCOMPARE(waitForLine(QStringLiteral("stage ")), QStringLiteral("stage in window"));
            if (before == Before::UnplugAndPlugIn) {
                QVERIFY(XDesktop::plugInProjector());
                QTest::qWait(1000);
            }
            break;
        case Before::CloseStage:
            // Closed alone on the projector: the stage comes back and the run goes on.
            QVERIFY(XDesktop::close(stage));
            QCOMPARE(waitForLine(QStringLiteral("stage ")), QStringLiteral("stage in window"));
            QTest::qWait(1000);
            QCOMPARE(panel.state(), QProcess::Running);
            QVERIFY(XDesktop::geometry(stage).isNull());
            break;
        }

        // The teacher's window has the keyboard (the presenter test sees to that it keeps it).
        XDesktop::activate(console);
        QTRY_COMPARE_WITH_TIMEOUT(XDesktop::focusWindow(), console, 5000);
        // Now and then (once in some eighty closes) openbox lets an Alt+F4 sent through XTest
        // go by without closing anything; the program never hears of it, so it is pressed
        // again. What is timed is from the press that reached the window.
        QElapsedTimer closing;
        for (int press = 1;; ++press) {
            closing.start();
            QVERIFY(XDesktop::key(QStringLiteral("alt+F4")));
            if (waitForLine(QStringLiteral("closing"), 3000) == QStringLiteral("closing"))
                break;
            QVERIFY2(press < 3 && panel.state() == QProcess::Running, qPrintable(said.join(u'|')));
            qWarning("Alt+F4 did not reach the window; pressed again");
        }
        QTRY_VERIFY_WITH_TIMEOUT(panel.state() == QProcess::NotRunning, 10'000);
        const qint64 took = closing.elapsed();
        qInfo().noquote() << QStringLiteral("ended %1 ms after Alt+F4").arg(took);
        QVERIFY2(took <= endsWithin.count(), qPrintable(QStringLiteral("%1 ms").arg(took)));
        QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(panel.exitCode(), 0);
        QVERIFY2(waitForLine(QStringLiteral("ended"), 1000) == QStringLiteral("ended"), qPrintable(said.join(u'|')));

        // The run is left as it is on the hub, for the teacher to take up again.
        for (const J &call : sim.control(QStringLiteral("requests?kind=hub"))) {
            const QString target = QString::fromStdString(call.at("target").get<std::string>());
            QVERIFY2(target == QStringLiteral("Host"), qPrintable(target));
        }
        QCOMPARE(sim.control(QStringLiteral("runs/") + id).at("snapshot").at("status").get<std::string>(), std::string("LOBBY"));
    }
};

QB_TEST_MAIN(TestDesktopQuit)
#include "test_desktop_quit.moc"
