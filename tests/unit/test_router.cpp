/*
 * Checks how locations are built, matched to pages and moved through. Routes turns ids into
 * encoded paths, and AppRoutes::table() matches a path to a page name with its decoded parameters,
 * its query and an optional value handed over by the caller. Router keeps a stack of such pages
 * and chooses between the login page and the others by whether the user is signed in. The matching
 * tests use the table alone, and the later ones go through a Router built on it.
 */
#include "api/live_test_models.h"
#include "live/run_args.h"
#include "navigation/router.h"
#include "navigation/routes.h"
#include "shell/app_routes.h"
#include "test_main.h"

#include <QSignalSpy>
#include <QTest>

class TestRouter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builders_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start") << Routes::start(QStringLiteral("t-1")) << "/start/t-1";
        // The slash inside the id must become %2F, or the path would gain a segment and no longer
        // match the run page.
        QTest::newRow("run with a slash") << Routes::run(QStringLiteral("a/b")) << "/run/a%2Fb";
        QTest::newRow("result with a space") << Routes::result(QStringLiteral("a b")) << "/results/a%20b";
        QTest::newRow("show") << Routes::show(QStringLiteral("s9")) << "/results/s9/show";
        // These marks are legal in a path segment and stay as they are, so the builder must not
        // escape more than it needs to.
        QTest::newRow("kept marks") << Routes::start(QStringLiteral("x-_.!~*'()")) << "/start/x-_.!~*'()";
        // Non-ASCII text is escaped byte by byte from its UTF-8 form, and é is the two bytes C3
        // A9.
        QTest::newRow("non-ASCII") << Routes::run(QStringLiteral("é")) << "/run/%C3%A9";
    }
    void builders()
    {
        QFETCH(QString, location);
        QFETCH(QString, expected);
        QCOMPARE(location, expected);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("value");
        QTest::newRow("login") << "/login"
                               << "LoginScreen"
                               << ""
                               << "";
        QTest::newRow("home") << "/"
                              << "HomeScreen"
                              << ""
                              << "";
        // The path has to be split before it is decoded. "/run/a%2Fb%20c" then has a single
        // segment after "run", which decodes to "a/b c"; decoding first would produce two.
        QTest::newRow("encoded slash is one parameter") << Routes::run(QStringLiteral("a/b c")) << "RunScreen"
                                                                                                << "sessionId"
                                                                                                << "a/b c";
        QTest::newRow("start") << Routes::start(QStringLiteral("t/1")) << "BatchPickerScreen"
                                                                       << "testId"
                                                                       << "t/1";
        QTest::newRow("result") << Routes::result(QStringLiteral("s1")) << "ResultScreen"
                                                                        << "sessionId"
                                                                        << "s1";
        // A percent sign followed by a digit could be taken for an escape or for a QString::arg
        // placeholder. It must come back unchanged after building and matching.
        QTest::newRow("show") << Routes::show(QStringLiteral("s%1")) << "PastResultsShowScreen"
                                                                     << "sessionId"
                                                                     << "s%1";
        QTest::newRow("unknown") << "/nowhere"
                                 << "NotFound"
                                 << ""
                                 << "";
        // A path that begins like a known one but has segments left over is not matched by its
        // beginning.
        QTest::newRow("too deep") << "/results/a/b/c"
                                  << "NotFound"
                                  << ""
                                  << "";
    }
    void matching()
    {
        QFETCH(QString, location);
        const RoutePage matched = AppRoutes::table().match(location);
        QFETCH(QString, page);
        QCOMPARE(matched.name, page);
        QFETCH(QString, param);
        QFETCH(QString, value);
        // Rows for pages without parameters leave the name empty and check the page alone.
        if (!param.isEmpty())
            QCOMPARE(matched.params.value(param).toString(), value);
    }

    void query()
    {
        // The past results are the home page with a query, so the query must be taken off before
        // the path is matched and must still reach the page.
        QCOMPARE(AppRoutes::table()
                     .match(Routes::pastResults())
                     .query.value(QStringLiteral("tab")).toString(), QStringLiteral("past"));
        QCOMPARE(AppRoutes::table().match(Routes::pastResults()).name, QStringLiteral("HomeScreen"));
    }

    // A handed value is kept only if it has the type that the matched page takes. The card fits
    // the start page, a text does not, and the same card is dropped on the result page. Such a
    // mismatch does not stop the page from matching.
    void handedValueOnlyOfThePageType()
    {
        const QVariant card = QVariant::fromValue(LiveTestCard{});
        QVERIFY(AppRoutes::table().match(Routes::start(QStringLiteral("t1")), card).value.isValid());
        QVERIFY(!AppRoutes::table().match(Routes::start(QStringLiteral("t1")), QStringLiteral("a text")).value.isValid());
        QVERIFY(!AppRoutes::table().match(Routes::result(QStringLiteral("s1")), card).value.isValid());
    }

    // The run page gets a RunArgs whatever the caller hands over. A fitting value is passed on
    // whole; otherwise one is made with the session id from the location and the other fields left
    // empty or zero.
    void runPageAlwaysHasItsArguments()
    {
        const RunArgs handed{QStringLiteral("a/b"), QStringLiteral("Week 3"), 12, 30};
        const RunArgs got
            = AppRoutes::table().match(Routes::run(handed.sessionId), QVariant::fromValue(handed)).value.value<RunArgs>();
        QCOMPARE(got.title, QStringLiteral("Week 3"));
        QCOMPARE(got.questionCount, 12);
        QCOMPARE(got.invited, 30);

        // The cases are nothing handed over, a value meant for another page, and plain text.
        for (const QVariant &other : {QVariant(), QVariant::fromValue(LiveTestCard{}), QVariant(QStringLiteral("x"))}) {
            const RoutePage page = AppRoutes::table().match(Routes::run(QStringLiteral("a/b")), other);
            // The stored type is checked first because value() returns a default RunArgs when the
            // type differs, which would look much like the fallback.
            QCOMPARE(page.value.metaType(), QMetaType::fromType<RunArgs>());
            const RunArgs fallback = page.value.value<RunArgs>();
            // The id comes from the path in its decoded form, not as "a%2Fb".
            QCOMPARE(fallback.sessionId, QStringLiteral("a/b"));
            QCOMPARE(fallback.title, QString());
            QCOMPARE(fallback.questionCount, 0);
            QCOMPARE(fallback.invited, 0);
        }
    }

    void redirect_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        QTest::newRow("signed out, home") << false << "/"
                                          << "LoginScreen";
        QTest::newRow("signed out, run") << false << "/run/s1"
                                         << "LoginScreen";
        // The sign-in check comes before the not-found page, so a signed-out user sees the login
        // page even for an unknown path.
        QTest::newRow("signed out, unknown") << false << "/nowhere"
                                             << "LoginScreen";
        QTest::newRow("signed out, login") << false << "/login"
                                           << "LoginScreen";
        // The redirect works the other way too: a signed-in user who asks for the login page gets
        // home.
        QTest::newRow("signed in, login") << true << "/login"
                                          << "HomeScreen";
        QTest::newRow("signed in, result") << true << "/results/s1"
                                           << "ResultScreen";
        QTest::newRow("signed in, unknown") << true << "/nowhere"
                                            << "NotFound";
    }
    void redirect()
    {
        QFETCH(bool, signedIn);
        Router router(AppRoutes::table(), signedIn);
        QFETCH(QString, location);
        router.push(location);
        QFETCH(QString, page);
        QCOMPARE(router.current().name, page);
    }

    void firstPageFollowsTheSession()
    {
        // No navigation is needed here: the constructor already puts the right first page on the
        // stack.
        QCOMPARE(Router(AppRoutes::table(), false).current().name, QStringLiteral("LoginScreen"));
        QCOMPARE(Router(AppRoutes::table(), true).current().name, QStringLiteral("HomeScreen"));
    }

    void signingInAndOutResetsTheStack()
    {
        Router router(AppRoutes::table(), false);
        QSignalSpy navigated(&router, &Router::navigated);
        router.setSignedIn(true);
        QCOMPARE(router.current().name, QStringLiteral("HomeScreen"));
        // Signing in leads to plain home without a tab, and a missing query key reads as an
        // invalid QVariant.
        QCOMPARE(router.current().query.value(QStringLiteral("tab")), QVariant());
        router.push(Routes::result(QStringLiteral("s1")));
        router.push(Routes::show(QStringLiteral("s1")));
        // Home, the result and its show make three pages.
        QCOMPARE(router.depth(), 3);

        navigated.clear();
        router.setSignedIn(true); // a token refresh: no change, no navigation
        QCOMPARE(navigated.count(), 0);

        router.setSignedIn(false);
        QCOMPARE(router.depth(), 1);
        QCOMPARE(router.current().name, QStringLiteral("LoginScreen"));
        // Signing out drops all three pages in one step, so views hear of a single change, marked
        // as a reset rather than as several steps back.
        QCOMPARE(navigated.count(), 1);
        QCOMPARE(navigated.at(0).at(0).value<Router::Change>(), Router::Change::Reset);
    }

    void pushReplaceBackGo()
    {
        Router router(AppRoutes::table(), true);
        router.push(Routes::start(QStringLiteral("t1")));
        // Replace swaps the top page and leaves the depth at 2. Back from the run therefore leads
        // home and not to the start page again.
        router.replace(Routes::run(QStringLiteral("s1")));
        QCOMPARE(router.depth(), 2);
        QCOMPARE(router.current().name, QStringLiteral("RunScreen"));
        QVERIFY(router.canGoBack());
        router.back();
        QCOMPARE(router.current().name, QStringLiteral("HomeScreen"));
        QVERIFY(!router.canGoBack());
        router.back(); // nothing below home
        QCOMPARE(router.depth(), 1);
        router.push(Routes::result(QStringLiteral("s1")));
        // Unlike push, go discards the whole stack: from home and a result, depth 2, it leaves
        // only the target. The location keeps its query.
        router.go(Routes::pastResults());
        QCOMPARE(router.depth(), 1);
        QCOMPARE(router.current().location, Routes::pastResults());
    }
};

QB_TEST_GUILESS_MAIN(TestRouter)
#include "test_router.moc"
