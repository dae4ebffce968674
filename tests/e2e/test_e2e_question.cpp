/*
 * Plays one six-question run in an opened shell window against a simulator process. Calls to
 * sim.control create the run, let students join and send answers, while clicks on items found by
 * key move the host's side on; the checks then wait for the resulting texts and items to appear.
 * The simulator and window are shared by the whole class, so initTestCase has to start the
 * simulator, open the shell on it and sign in before aWholeRun can push the run's route.
 */
#include "await_task.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "memory_key_value_store.h"
#include "navigation/routes.h"
#include "shell/services.h"
#include "shell_window.h"
#include "simulator_process.h"
#include "test_main.h"
#include "view_actions.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using J = nlohmann::ordered_json;

// A whole run of the kinematics test on the panel against the simulator: every question type,
// a passage, pictures (one of them never served), answers arriving, lock, reveal, next, and
// the last question's "Reveal results".
class TestE2eQuestion : public QObject
{
    Q_OBJECT

private:
    SimulatorProcess sim;
    ShellWindow shell;
    // These refer to the owning pointers inside shell, so they can be bound before shell.open runs
    // and still give whatever the pointers hold when used. Shell must stay declared above them.
    std::unique_ptr<Services> &providers = shell.providers;
    std::unique_ptr<QQuickWindow> &window = shell.window;

    QQuickItem *find(const QString &key) const { return ViewActions::findShown(window->contentItem(), key); }
    // A missing item gives an empty string instead of a failure, which lets QTRY_COMPARE keep
    // polling a text whose item has not appeared yet.
    QString textOf(const QString &key) const
    {
        QQuickItem *item = find(key);
        return item ? item->property("text").toString() : QString();
    }
    void click(const QString &key)
    {
        QTRY_VERIFY2(find(key) && find(key)->isEnabled(), qPrintable(key));
        ViewActions::click(window.get(), find(key));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(sim.start(), qPrintable(sim.errorText()));
        const QString failure = shell.open(sim, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = false});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Signing in goes straight to the session provider, without the login form, and is awaited
        // so that the test starts with a teacher signed in.
        awaitTask(
            providers->sessionProvider()->signIn(QStringLiteral("asha.verma@quillbay.test"), SimulatorProcess::demoPassword()));
    }

    void cleanupTestCase()
    {
        shell.close();
        sim.stop();
    }

    void aWholeRun()
    {
        const J session = sim.control(QStringLiteral("runs"), J{{"testId", "lt-kinematics"}, {"batchIds", {"b-phy-we"}}});
        // The id is taken from sessionId, then from id, then left empty. An empty one fails the
        // next check, which prints the whole reply.
        const QString id = QString::fromStdString(session.value("sessionId", session.value("id", std::string())));
        QVERIFY2(!id.isEmpty(), session.dump().c_str());
        // The 6 and 8 are the question and student counts that show up below as "Question 1 of 6"
        // and "6 of 8 joined".
        providers->routerProvider()->push(Routes::run(id),
                                          QVariant::fromValue(RunArgs{id, QStringLiteral("Kinematics Quick Check"), 6, 8}));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("lobby.start")), 15000);
        sim.control(QStringLiteral("runs/%1/join").arg(id), J{{"count", 6}});
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("lobby.joinedOf")), QStringLiteral("6 of 8 joined"), 15000);
        click(QStringLiteral("lobby.start"));

        // type hint, picture key (or none), passage
        struct Step {
            QString hint;
            QString picture;
            bool passage;
        };
        // Entry i belongs to question i + 1, so steps[4], the one with a passage, is checked while
        // "Question 5 of 6" is showing.
        const QList<Step> steps{{{}, {}, false},
                                {QStringLiteral("More than one answer is right"), QStringLiteral("question.image"), false},
                                 {QStringLiteral("Students type a number"), {}, false},
                                  {{}, QStringLiteral("question.image"), false},
                                   {QStringLiteral("Students type a number"), {}, true},
                                    {{}, QStringLiteral("question.image"), false}};
        for (int i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            // Waiting for the new number first keeps the checks below from reading items of the
            // question just left.
            QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("question.number")),
                                             QStringLiteral("Question %1 of 6").arg(i + 1), 15000);
            QTRY_VERIFY(find(QStringLiteral("question.lock")));
            // Checked both ways and without a retry: the passage must be there for question 5 and
            // absent for the others, which relies on the two waits above.
            QCOMPARE(find(QStringLiteral("question.passage")) != nullptr, step.passage);
            // Every picture the simulator's questions name is served and shown.
            if (!step.picture.isEmpty())
                QTRY_VERIFY_WITH_TIMEOUT(find(step.picture) && find(step.picture)->property("ready").toBool(), 15000);

            // Four of the six joined students answer, so the text must read "Answered 4 / 6": the
            // six counts those who joined, not the eight expected in the lobby.
            sim.control(QStringLiteral("runs/%1/answer").arg(id), J{{"count", 4}});
            QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("question.answered")), QStringLiteral("Answered 4 / 6"), 15000);
            window->grabWindow().save(QStringLiteral("%1/e2e-question-%2.png").arg(QStringLiteral(QB_SCREENSHOT_DIR)).arg(i + 1));

            click(QStringLiteral("question.lock"));
            QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("question.locked")), 15000);
            QVERIFY(find(QStringLiteral("question.timer.lock")));
            click(QStringLiteral("question.reveal"));
            QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("reveal.correct")), 15000);
            QVERIFY(find(QStringLiteral("question.who")));
            QTRY_VERIFY(find(QStringLiteral("question.next")));
            // The same button carries both labels: for i from 0 to 4 it says "Next question", and
            // for i = 5 "Reveal results", where the click below ends the run.
            const bool last = i == steps.size() - 1;
            QCOMPARE(textOf(QStringLiteral("question.next")),
                            last ? QStringLiteral("Reveal results") : QStringLiteral("Next question"));
            window->grabWindow().save(
                QStringLiteral("%1/e2e-question-%2-revealed.png").arg(QStringLiteral(QB_SCREENSHOT_DIR)).arg(i + 1));
            click(QStringLiteral("question.next"));
        }
        // The controller is looked up again at each poll, so the run has to remain in the provider
        // after its last question.
        QTRY_COMPARE_WITH_TIMEOUT(providers->runProvider()->find(id)->phase(), RunPhase::Finished, 15000);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output is included here, after the
// class definition it depends on.
QB_TEST_MAIN(TestE2eQuestion)
#include "test_e2e_question.moc"
