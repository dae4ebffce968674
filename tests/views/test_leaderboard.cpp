/*
 * Checks the leaderboard table, its dialog and the report download by loading small QML snippets
 * into a ViewHarness. The snippets name their items' functions and properties so that the test can
 * call them with invokeMethod() and read the outcome back as a property. The download tests run
 * against a server that can't be reached or one that stays silent, which makes the failure and the
 * busy state last long enough to be seen.
 */
#include "stub_http_server.h"
#include "test_main.h"
#include "view_harness.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

class TestLeaderboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows()
    {
        ViewHarness view;
        // The three entries are chosen for their edges: ranks 1, 2 and 4 leave a gap, the badges
        // 0, 1 and 3 include one without a medal, and 9999 ms lies just below a round number of
        // seconds.
        QQuickItem *table = view.load(
            "import QtQuick\nimport QuillBay.Teacher.ResultKit\nLeaderboardTable {\n entries: [\n"
            "  { rank: 1, studentId: 's7', name: 'Ada Lovelace', points: 980, correct: 9, answered: 10, totalMs: 23400, badge: 0 "
            "},\n"
            "  { rank: 2, studentId: 's3', name: 'Mia', points: 870, correct: 8, answered: 10, totalMs: 9999, badge: 1 },\n"
            "  { rank: 4, studentId: 's9', name: 'Jo van Dijk', points: 400, correct: 4, answered: 9, totalMs: 41000, badge: 3 "
            "}\n"
            " ]\n}\n");
        QVERIFY(table);
        QVERIFY(view.show());
        const QString keys[]
            = {QStringLiteral("leaderboard.s7"), QStringLiteral("leaderboard.s3"), QStringLiteral("leaderboard.s9")};
        // Only the middle row has a visible fill; the other two are fully transparent, so the test
        // compares the alpha and not a particular colour.
        const bool tinted[] = {false, true, false};
        for (int i = 0; i < 3; ++i) {
            QQuickItem *row = nullptr;
            // The search is repeated inside the macro because the rows are created some time after
            // the window is shown. The assignment keeps the row that was found for the next line.
            QTRY_VERIFY((row = view.find<QQuickItem>(keys[i])));
            QCOMPARE(row->property("color").value<QColor>().alpha() > 0, tinted[i]);
        }
        // A badge shows the medal with the rank; no badge shows the rank as a number.
        QVERIFY(view.find<QQuickItem>("leaderboard.s7.medal")->isVisible());
        QCOMPARE(view.find("leaderboard.s7.medal")->property("number").toInt(), 1);
        QVERIFY(!view.find<QQuickItem>("leaderboard.s7.rank")->isVisible());
        QVERIFY(!view.find<QQuickItem>("leaderboard.s9.medal")->isVisible());
        QVERIFY(view.find<QQuickItem>("leaderboard.s9.rank")->isVisible());
        // The number is the entry's rank, not the row's position: Jo stands in the third row and
        // still shows 4.
        QCOMPARE(view.find("leaderboard.s9.rank")->property("text").toString(), QStringLiteral("4"));
        // 9999 ms is 9.999 s, which one decimal rounds up to 10.0.
        QCOMPARE(view.find<QQuickItem>("leaderboard.s3")->property("time").toString(), QStringLiteral("10.0 s"));
        QCOMPARE(view.find<QQuickItem>("leaderboard.s3")->property("correct").toString(), QStringLiteral("8 / 10"));
        // Badge 3 has no label, while badge 0 is the gold one. Zero is thus a real badge and must
        // not be taken for "none".
        QCOMPARE(view.find<QQuickItem>("leaderboard.s9")->property("badgeLabel").toString(), QString());
        QCOMPARE(view.find<QQuickItem>("leaderboard.s7")->property("badgeLabel").toString(), QStringLiteral("Gold"));
    }

    void dialogClosesWithItsButton()
    {
        ViewHarness view;
        // The callback given to the dialog sets `closed` on the page, so the test can see that
        // closing is reported and not just that the dialog has gone.
        QQuickItem *page = view.load(
            "import QtQuick\nimport QuillBay.Teacher.ResultKit\nimport QuillBay.Teacher.Shell\n"
            "Item { id: page\n property bool closed: false\n ResultActions { id: results; archive: Services.reports }\n"
            " function open() { results.showLeaderboardDialog(page, [{ rank: 1, studentId: 'a', name: 'A', badge: 0 }], "
            "function () { closed = true }) } }\n");
        QVERIFY(view.show());
        QMetaObject::invokeMethod(page, "open");
        QQuickItem *close = nullptr;
        QTRY_VERIFY((close = view.find<QQuickItem>("leaderboard.close")));
        // Waits for the dialog's content as well, so the button is not pressed before the entries
        // are laid out.
        QTRY_VERIFY(view.find<QQuickItem>("leaderboard.a"));
        QTest::qWait(300); // opening transition
        view.click(close);
        QTRY_VERIFY(page->property("closed").toBool());
    }

    // The saved case is covered by the downloader's own tests; here the whole road from the
    // view through the live test API to the toast, with a back end that cannot be reached.
    void reportDownloadFailureIsToasted()
    {
        ViewHarness view(QSize(1200, 800),
                         AppConfig{.backendBaseUrl = QStringLiteral("http://127.0.0.1:9"), .authBaseUrl = {}, .authApiKey = {}});
        QQuickItem *page = view.load("import QtQuick\nimport QuillBay.Teacher.ResultKit\nimport QuillBay.Teacher.Shell\n"
                                     "Item { id: page\n ResultActions { id: results; archive: Services.reports }\n"
                                     " function save() { results.downloadReport(page, 'run/1', 'Week 3: Quiz') } }\n");
        QVERIFY(view.show());
        QMetaObject::invokeMethod(page, "save");
        QQuickItem *toast = nullptr;
        // Allows 15 s, longer than the macro's usual five, for the request to fail. The assignment
        // comes first so that a toast not yet created counts as "not yet" and is not dereferenced.
        QTRY_VERIFY_WITH_TIMEOUT((toast = view.find<QQuickItem>("toast")) && toast->isVisible(), 15000);
        QCOMPARE(view.find("toast.text")->property("text").toString(),
                 QStringLiteral("No connection to the server. Check the internet and try again."));
        // With no file saved, the toast has nothing to offer, so its action stays hidden.
        QVERIFY(!view.find<QQuickItem>("toast.action")->isVisible());
    }

    // A press while a download runs starts no second one; the actions say that one runs, for
    // the report's button to wait.
    void oneReportDownloadAtATime()
    {
        StubHttpServer server;
        // The server takes the request and stays silent, which keeps the first download running
        // for the rest of the test.
        server.setDefault(StubHttpServer::Answer::neverAnswer());
        ViewHarness view(QSize(1200, 800), AppConfig{.backendBaseUrl = server.origin(), .authBaseUrl = {}, .authApiKey = {}});
        QQuickItem *page = view.load("import QtQuick\nimport QuillBay.Teacher.ResultKit\nimport QuillBay.Teacher.Shell\n"
                                     "Item { id: page\n ResultActions { id: results; archive: Services.reports }\n"
                                     " readonly property bool downloading: results.downloading\n"
                                     " function save() { results.downloadReport(page, 'run/1', 'Week 3: Quiz') } }\n");
        QVERIFY(view.show());
        QVERIFY(!page->property("downloading").toBool());
        QMetaObject::invokeMethod(page, "save");
        // Checked without a wait on purpose: the flag has to be set before the call returns, or a
        // quick second press could slip in.
        QVERIFY(page->property("downloading").toBool());
        QVERIFY(server.waitForRequests(1));
        QMetaObject::invokeMethod(page, "save");
        // Gives a second request time to arrive. Counting at once would pass even if one were on
        // its way.
        QTest::qWait(300);
        QCOMPARE(server.requestCount(), 1);
        QVERIFY(page->property("downloading").toBool());
    }
};

QB_TEST_MAIN(TestLeaderboard)
#include "test_leaderboard.moc"
