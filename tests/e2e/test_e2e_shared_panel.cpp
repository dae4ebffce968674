/*
 * Signs in one teacher, loads a run's result and a test's batches, signs out, then signs in a
 * second teacher on the same window and opens the same two pages. The ids are the same both times,
 * so data left in the result or batches provider would show up under the second teacher. The
 * simulator is set to refuse those two queries the second time, which makes a leftover visible as
 * a page where an error belongs.
 */
#include "navigation/routes.h"
#include "shell/services.h"
#include "shell_window.h"
#include "simulator_process.h"
#include "test_main.h"
#include "window_driver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using J = nlohmann::ordered_json;

// A classroom panel is a shared computer: the next lesson's teacher signs in where the last one
// signed out, and sees nothing of the last one's.
class TestE2eSharedPanel : public QObject
{
    Q_OBJECT

private:
    SimulatorProcess sim;
    ShellWindow shell;
    std::unique_ptr<Services> &providers = shell.providers;

    QQuickItem *find(const QString &key) const { return WindowDriver{shell.window.get()}.find(key); }
    QString textOf(const QString &key) const { return WindowDriver{shell.window.get()}.textOf(key); }
    void click(const QString &key) const { WindowDriver{shell.window.get()}.click(key); }

    void signIn(const QString &email)
    {
        // Needs the login page, at first start or after a sign-out. It ends on the lt-kinematics
        // tile, which both teachers have on their home page.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("login.email")), 15000);
        find(QStringLiteral("login.email"))->setProperty("text", email);
        find(QStringLiteral("login.password"))->setProperty("text", SimulatorProcess::demoPassword());
        click(QStringLiteral("login.submit"));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("home.test.lt-kinematics")), 15000);
    }

    // The simulator's requests of one GraphQL operation: who asked.
    QStringList askedBy(const char *operation)
    {
        // One entry for each request, repeats included, so comparing the whole list checks how
        // often an operation was asked as well as by whom.
        QStringList users;
        for (const J &request : sim.control(QStringLiteral("requests?path=/graphql"))) {
            if (request.value("operationName", "") == operation)
                users << QString::fromStdString(request.value("user", ""));
        }
        return users;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(sim.start(), qPrintable(sim.errorText()));
        const QString failure = shell.open(sim);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase()
    {
        shell.close();
        sim.stop();
    }

    void theNextTeacherSeesNothingOfTheLast()
    {
        const QString run = QStringLiteral("ses-seed-01"); // Asha's, in Sunrise, which Karan's school too
        Router *router = providers->routerProvider();

        signIn(QStringLiteral("asha.verma@quillbay.test"));
        router->push(Routes::result(run));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("result.leaderboard")), 15000);
        router->go(Routes::start(QStringLiteral("lt-kinematics")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("batches.page")), 15000);
        // QPointer turns null when its object is destroyed, which lets the test see the entries
        // themselves go and not just their place in the providers.
        const QPointer<DataEntry> ashasResult = providers->resultProvider()->entry(run);
        const QPointer<DataEntry> ashasBatches = providers->batchesProvider()->entry(QStringLiteral("lt-kinematics"));
        QVERIFY(ashasResult->hasValue() && ashasBatches->hasValue());
        // The result page has been left by now, yet its entry is still held. That is what makes
        // the sign-out below a real test: there is something to clear.
        QCOMPARE(providers->resultProvider()->size(), 1);
        QCOMPARE(providers->batchesProvider()->size(), 1);

        router->go(Routes::home());
        providers->sessionProvider()->signOut();
        // Both sizes are read without waiting, so signOut must have emptied the providers by the
        // time it returns. The entry objects may be destroyed a little later, hence the wait for
        // the pointers.
        QCOMPARE(providers->resultProvider()->size(), 0);
        QCOMPARE(providers->batchesProvider()->size(), 0);
        QTRY_VERIFY(!ashasResult && !ashasBatches);

        // The same run and test, as the back end now answers for the next teacher: whatever
        // the panel shows comes from that answer, not from the last teacher's.
        signIn(QStringLiteral("karan.shah@quillbay.test"));
        // Cleared after the sign-in and before the pages open, so the first teacher's requests for
        // the same operations don't appear in the lists compared at the end.
        sim.control(QStringLiteral("requests"), std::nullopt, "DELETE");
        for (const char *operation : {"TeacherLiveTestResult", "TeacherLiveTestBatches"}) {
            // The refusal is a GraphQL one: HTTP status 200 with an errors body. It is tied to the
            // operation name, so other queries are not affected, and it must be in place before
            // the pages are opened.
            sim.control(QStringLiteral("faults"),
                J{{"path", "/graphql"},
                  {"operationName", operation},
                  {"status", 200},
                  {"body", {{"errors", {{{"message", "Live test not found."}, {"extensions", {{"code", "NOT_FOUND"}}}}}}}}});
        }
        router->push(Routes::result(run));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("result.error")), 15000);
        QVERIFY(!find(QStringLiteral("result.leaderboard")));
        router->go(Routes::start(QStringLiteral("lt-kinematics")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("batches.error")), 15000);
        QVERIFY(!find(QStringLiteral("batches.page")));
        // Exactly one request from the second teacher. An empty list would mean the page was
        // filled without asking, and a second entry would mean NOT_FOUND was retried.
        QCOMPARE(askedBy("TeacherLiveTestResult"), QStringList{QStringLiteral("karan.shah@quillbay.test")});
        QCOMPARE(askedBy("TeacherLiveTestBatches"), QStringList{QStringLiteral("karan.shah@quillbay.test")});
    }
};

QB_TEST_MAIN(TestE2eSharedPanel)
#include "test_e2e_shared_panel.moc"
