/*
 * Follows a test report from its source to a CSV file on disk: how the file is named, how it is
 * written, and how ReportDownloader ties both to a fetch. The downloader takes two functions, one
 * that fetches the bytes as a coroutine and one that names the folder, and tells the outcome by
 * signals. Most tests feed it bytes from memory; the stall test puts the real API and a stub
 * server behind the same function. Answers that take time arrive through the event loop, so a test
 * has to let it run after download().
 */
#include "api/live_test_api.h"
#include "core/failures.h"
#include "features/resultkit/report_downloader.h"
#include "features/resultkit/report_file.h"
#include "stub_http_server.h"
#include "test_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QCoroTimer>

namespace {

// A file that cannot be opened reads as empty, so a missing report fails the comparison with its
// expected contents.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A report source that answers after a short wait, like the network.
ReportSource answering(QByteArray bytes)
{
    // The bytes belong to the lambda, not to the coroutine's frame, so the function object has to
    // live until its task has ended.
    return [bytes](QString) -> QCoro::Task<QByteArray> {
        QTimer timer;
        timer.start(20);
        co_await timer;
        co_return bytes;
    };
}

using namespace std::chrono_literals;

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A name is built in up to three steps: the cleaned title, then the cleaned run id if nothing
    // is left, then the word "report". In the first row the colon, slash and exclamation mark go,
    // and the two spaces left around the slash become one hyphen.
    void names_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("runId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("punctuation dropped, spaces one hyphen") << "Maths: Week 3 / Quiz!"
                                                                << "r1"
                                                                << "Maths-Week-3-Quiz";
        // Spaces at the ends give no hyphen, while an underscore or hyphen in the title stays.
        QTest::newRow("kept marks") << "  a_b-c  d "
                                    << "r1"
                                    << "a_b-c-d";
        QTest::newRow("non-ASCII dropped") << QStringLiteral("Física 2") << "r1"
                                                                         << "Fsica-2";
        // The run id is cleaned by the same rules as the title, so its space turns into a hyphen.
        QTest::newRow("only punctuation takes the run id") << "?!/:"
                                                           << "run 42"
                                                           << "run-42";
        QTest::newRow("empty takes the run id") << ""
                                                << "abc:def"
                                                << "abcdef";
        QTest::newRow("nothing left of either") << ""
                                                << "///"
                                                << "report";
        // Dots and slashes both go, so the title can add no folder of its own to the path.
        QTest::newRow("path parts cannot escape the folder") << "../../etc/passwd"
                                                             << "r1"
                                                             << "etcpasswd";
    }
    void names()
    {
        QFETCH(QString, title);
        QFETCH(QString, runId);
        QFETCH(QString, expected);
        QCOMPARE(ReportFile::namePart(title, runId), expected);
    }

    void pathAndTimeStamp()
    {
        // The 59 seconds are cut off, not rounded up: 09:30:59 gives 0930. Two reports with one
        // title in the same minute therefore get the same path.
        const QDateTime now(QDate(2024, 3, 5), QTime(9, 30, 59));
        QCOMPARE(ReportFile::timeStamp(now), QStringLiteral("2024-03-05T0930"));
        QCOMPARE(ReportFile::path(QStringLiteral("/home/t/Downloads"), QStringLiteral("Quiz 1"), QStringLiteral("r"), now),
                                                 QStringLiteral("/home/t/Downloads/live-test-Quiz-1-2024-03-05T0930.csv"));
    }

    void writeReplacesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("live-test-a.csv"));
        ReportFile::write(path, "first,run\n");
        // The second text is shorter than the first, so a tail left over from the old file would
        // show.
        ReportFile::write(path, "second\n");
        QCOMPARE(readAll(path), QByteArray("second\n"));
    }

    void aFailedWriteLeavesNothingUnderTheName()
    {
        QTemporaryDir dir;
        const QString blocked = dir.filePath(QStringLiteral("blocked"));
        // Opening creates the file, and the temporary closes it at the end of the statement. The
        // path below then has a plain file for a parent, which no write can get past.
        QVERIFY(QFile(blocked).open(QIODevice::WriteOnly)); // a file where the folder should be
        const QString path = blocked + QStringLiteral("/live-test-a.csv");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ReportFile::write(path, "x"));
        QVERIFY(!QFile::exists(path));
    }

    void downloadSavesAndSays()
    {
        QTemporaryDir dir;
        ReportDownloader downloader(answering("name,points\nAda,900\n"), [&dir] { return dir.path(); });
        QSignalSpy saved(&downloader, &ReportDownloader::saved);
        downloader.download(QStringLiteral("s1"), QStringLiteral("Week 3"));
        // The source waits 20 ms before it answers, so the signal cannot come before this wait
        // begins listening.
        QVERIFY(saved.wait());
        const QString path = saved.at(0).at(0).toString();
        // The signal carries the path twice: first as text with the platform's separators, for
        // people to read, then as a URL, which the test uses to open the file.
        QVERIFY(path.startsWith(QDir::toNativeSeparators(dir.path())));
        // The name ends in the current time, so just the part before it is compared.
        QVERIFY(path.contains(QStringLiteral("live-test-Week-3-")));
        QCOMPARE(readAll(saved.at(0).at(1).toUrl().toLocalFile()), QByteArray("name,points\nAda,900\n"));
    }

    void aFailureIsSaidOnceAndNothingIsWritten()
    {
        QTemporaryDir dir;
        ReportDownloader downloader(
            [](QString) -> QCoro::Task<QByteArray> {
                // The co_return below is not reached, but it makes the lambda a coroutine: the
                // exception is kept in the task and comes out where the task is awaited, not from
                // the call itself.
                throw GraphqlException(QStringLiteral("The report could not be downloaded (HTTP 404)."));
                co_return QByteArray();
            },
            [&dir] { return dir.path(); });
        QSignalSpy failed(&downloader, &ReportDownloader::failed);
        QSignalSpy saved(&downloader, &ReportDownloader::saved);
        downloader.download(QStringLiteral("s1"), QString());
        // This source fails without waiting, so the signal may already have come during
        // download(). A count sees it either way, where a wait for the next signal would miss it.
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("The report could not be downloaded (HTTP 404)."));
        QCOMPARE(saved.count(), 0);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A stalled proxy: the download gives up after its silence and says so, however long a
    // steady trickle takes.
    void aStalledDownloadGivesUpWithinItsSilence_data()
    {
        QTest::addColumn<bool>("stalls");
        QTest::newRow("no answer") << true;
        QTest::newRow("a slow trickle, longer than the silence") << false;
    }
    void aStalledDownloadGivesUpWithinItsSilence()
    {
        QFETCH(bool, stalls);
        // The trickle pauses 40 ms between its pieces, well under the 300 ms of silence, yet takes
        // longer than 300 ms in total. It passes only if the limit is counted from the last piece
        // and not from the start.
        constexpr auto silence = 300ms;
        StubHttpServer server;
        const QByteArray csv = "name,points\nAda,900\n";
        server.setDefault(stalls ? StubHttpServer::Answer::neverAnswer()
                                 : StubHttpServer::Answer::text(200, csv, "text/csv").trickled(40ms));
        QNetworkAccessManager http;
        GraphqlClient graphql(server.url(QStringLiteral("/graphql")), http, {});
        GraphqlLiveTestApi api(
            graphql, http, [&server](const QString &) { return server.url(QStringLiteral("/report.csv")); }, {}, nullptr,
            silence);
        QTemporaryDir dir;
        ReportDownloader downloader([&api](QString sessionId) { return api.reportCsv(std::move(sessionId)); },
                                    [&dir] { return dir.path(); });
        QSignalSpy failed(&downloader, &ReportDownloader::failed);
        QSignalSpy saved(&downloader, &ReportDownloader::saved);
        QElapsedTimer took;
        took.start();
        downloader.download(QStringLiteral("s1"), QStringLiteral("Quiz"));
        // The downloader is busy as soon as download() returns, so the wait below cannot end
        // before the download has begun.
        QVERIFY(downloader.busy());
        QTRY_VERIFY_WITH_TIMEOUT(!downloader.busy(), 5000);
        if (stalls) {
            QCOMPARE(failed.count(), 1);
            QCOMPARE(failed.at(0).at(0).toString(),
                     QStringLiteral("No connection to the server. Check the internet and try again."));
            // The extra 1500 ms leave room for a slow machine and still tell the silence from a
            // much longer timeout.
            QVERIFY2(took.elapsed() < 300 + 1500, QByteArray::number(took.elapsed()));
            QVERIFY(QDir(dir.path()).isEmpty());
        } else {
            QCOMPARE(failed.count(), 0);
            QCOMPARE(saved.count(), 1);
            // Shows that the trickle did outlast the silence; a quicker answer would prove nothing
            // about the limit.
            QVERIFY2(took.elapsed() > 300, QByteArray::number(took.elapsed()));
            QCOMPARE(readAll(saved.at(0).at(1).toUrl().toLocalFile()), csv);
        }
    }

    // A press while a download runs starts no second one; once it has ended, the next does.
    void oneDownloadAtATime()
    {
        QTemporaryDir dir;
        int fetched = 0;
        const ReportSource slow = [&fetched](QString) -> QCoro::Task<QByteArray> {
            ++fetched;
            co_await QCoro::sleepFor(100ms);
            co_return QByteArray("x\n");
        };
        ReportDownloader downloader(slow, [&dir] { return dir.path(); });
        QSignalSpy busy(&downloader, &ReportDownloader::busyChanged);
        QSignalSpy finished(&downloader, &ReportDownloader::finished);
        downloader.download(QStringLiteral("s1"), QStringLiteral("Quiz"));
        // Neither a repeat nor another session gets in while the first runs, and both calls are
        // dropped, not queued.
        downloader.download(QStringLiteral("s1"), QStringLiteral("Quiz"));
        downloader.download(QStringLiteral("s2"), QStringLiteral("Other"));
        QVERIFY(downloader.busy());
        QTRY_COMPARE(finished.count(), 1);
        // A fetch takes 100 ms, so a second one started after the first would have finished within
        // these 150 ms and raised the counts below.
        QTest::qWait(150);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(fetched, 1);
        // One change to busy and one back; the two dropped calls cause none.
        QCOMPARE(busy.count(), 2);
        QVERIFY(!downloader.busy());

        downloader.download(QStringLiteral("s2"), QStringLiteral("Other"));
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(fetched, 2);
    }

    void aViewThatLeftGetsNoNoticeButTheFile()
    {
        QTemporaryDir dir;
        auto *view = new QObject;
        // The view is the downloader's parent, so deleting the view deletes the downloader as
        // well.
        auto *downloader = new ReportDownloader(
            answering("x\n"), [&dir] { return dir.path(); }, view);
        downloader->download(QStringLiteral("s1"), QStringLiteral("Quiz"));
        delete view; // the teacher left before the answer came
        // The answer is still about 20 ms away when the downloader goes, so the rest of the work
        // must not depend on it. With nobody left to signal, the file in the folder is the sign of
        // success.
        QTRY_COMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
};

QB_TEST_GUILESS_MAIN(TestReport)
#include "test_report.moc"
