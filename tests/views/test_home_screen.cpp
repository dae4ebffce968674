/*
 * Drives the teacher app's home screen and settings dialog end to end against a stub HTTP server,
 * and saves screenshots along the way. A test builds a backend with scripted replies and a harness
 * over it, may replace replies, then calls show(), clicks items found by key, and checks what is
 * drawn, where the router stands and which requests arrived. Replies must be in place before the
 * click or show() that triggers their request. Effects that arrive through the event loop are
 * polled with QTRY macros, while checks that nothing happens wait a fixed time first.
 */
#include "api/live_test_models.h"
#include "live/run_args.h"
#include "navigation/routes.h"
#include "screen_harness.h"
#include "test_main.h"

#include <QQuickItem>

using Answer = StubHttpServer::Answer;
using J = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

// Builds one test card as the server would send it. The JSON parameters take braced lists, so
// {"phy", "chem"} becomes an array of two strings, and nullptr becomes a JSON null. lastRunAt
// follows from runs: 3 gives a timestamp, 0 gives null.
J test(const char *id, J courseIds, J courseTitles, J subject, int runs)
{
    return J{{"id", id},
             {"title", std::string("Motion in a plane, test ") + id},
             {"courseIds", courseIds},
             {"courseTitles", courseTitles},
             {"subjectTitle", subject},
             {"questionCount", 12},
             {"secondsPerQuestion", 30},
             {"runs", runs},
             {"lastRunAt", runs > 0 ? J("2026-12-14T09:30:00Z") : J()},
             {"autoReveal", false},
             {"autoNext", false},
             {"revealSeconds", 8},
             {"autoStartSeconds", 0}};
}

// Builds one past-run record. The title ends in the id, so "s-run" gives "Kinematics quiz s-run",
// which pastRunTiles compares with what the router hands on. A null average means no score was
// recorded.
J run(const char *id, const char *status, J average, J batchNames)
{
    return J{{"id", id},
             {"testId", "t-phy"},
             {"title", std::string("Kinematics quiz ") + id},
             {"status", status},
             {"startedAt", "2026-12-14T09:30:00Z"},
             {"finishedAt", nullptr},
             {"batchNames", batchNames},
             {"invited", 40},
             {"joined", 35},
             {"averagePercent", average},
             {"questionCount", 12},
             {"secondsPerQuestion", 30},
             {"runNumber", 1},
             {"hostName", "Asha Verma"}};
}

// Each entry covers a case: t-two lists two course ids but one title, so "chem" has no title at
// its position, and t-bio has a null subject and no runs. Filtering by chem must leave t-two
// alone.
const J threeTests = J::array({test("t-phy", {"phy"}, {"JEE Physics 2026"}, "Physics", 3),
                               test("t-two", {"phy", "chem"}, {"JEE Physics 2026"}, "Physics", 1),
                               test("t-bio", {"bio"}, {"NEET Biology"}, nullptr, 0)});
// s-run and s-can carry averages (50 and 40) on purpose: their tiles must hide the average because
// of the status, not because the number is missing. s-noavg is the opposite case, finished but
// with no number.
const J fiveRuns = J::array({run("s-fin", "FINISHED", 72.5, {"Morning A", "Evening B"}),
                             run("s-noavg", "FINISHED", nullptr, J::array()), run("s-run", "RUNNING", 50, {"Morning A"}),
                             run("s-lobby", "LOBBY", nullptr, J::array()), run("s-can", "CANCELLED", 40, J::array())});

// Returns the first coaching for a count of 1 or less, and both for anything higher. The ids c1
// and c2 match the ones the tests pass to teacherSession().
J companies(int count)
{
    J list = J::array({J{{"companyId", "c1"}, {"name", "Sunrise Coaching Centre"}, {"roleName", "Teacher"}, {"isActive", true}}});
    if (count > 1)
        list.push_back(J{{"companyId", "c2"}, {"name", "Lakeview Academy"}, {"roleName", ""}, {"isActive", true}});
    return list;
}

// A harness signed in to coaching c1 over a backend filled with the default lists. Tests change
// replies through the backend member after construction and before show().
struct Home {
    // The comma expression runs setUp() and then yields backend, so the replies are scripted
    // before the harness is constructed with it. This works only because backend is declared
    // before harness and is therefore already built.
    explicit Home(QSize size = {1440, 900}, bool canHost = true, AppSettings settings = {})
        : harness((setUp(), backend), teacherSession(QStringLiteral("c1"), canHost), size, settings)
    {
    }
    // Called from the constructor's initialiser list while harness does not exist yet, so it may
    // touch backend only.
    void setUp()
    {
        backend.setList(QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests", threeTests);
        backend.setList(QStringLiteral("TeacherLiveTestSessions"), "QuillBay_tutorLiveTestSessions", fiveRuns);
        backend.setList(QStringLiteral("TeacherMyCompanies"), "QuillBay_myCompanies", companies(2));
    }
    QQuickItem *find(const QString &key) const { return harness.find(key); }
    // A chip that is not on screen counts as unchecked, so a true result proves both that it
    // exists and that it is selected.
    bool chipChecked(const QString &key) const { return find(key) && find(key)->property("checked").toBool(); }
    void openPast() { harness.click(find("home.tab.past")); }
    RoutePage current() { return harness.providers.routerProvider()->current(); }

    // The order of these two members matters: members are built in declaration order and destroyed
    // in reverse, so the backend exists before the harness and outlives it.
    FakeBackend backend;
    ScreenHarness harness;
};

} // namespace

// The test slots share no fixture: each builds its own backend and harness, so request counts
// start from zero and replies changed in one test do not reach the next.
class TestHomeScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Follows the filter from "all" to one course and back. Three tests over the courses phy, chem
    // and bio give a chip for each course plus "all".
    void liveTestsWithCourseFilter()
    {
        Home home;
        QVERIFY(home.harness.show());
        QTRY_VERIFY(home.find("home.test.t-bio"));
        QVERIFY(home.find("home.filter"));
        QVERIFY(home.chipChecked("home.filter.all"));
        // A course without a title at its position is shown by its id.
        QCOMPARE(ScreenHarness::textOf(home.find("home.filter.chem")), QStringLiteral("chem"));
        QCOMPARE(ScreenHarness::textOf(home.find("home.filter.phy")), QStringLiteral("JEE Physics 2026"));
        QCOMPARE(ScreenHarness::textOf(home.harness.findIn(home.find("home.test.t-bio"), "tile.runs")),
                 QStringLiteral("Not run yet"));
        home.harness.shoot(QStringLiteral("home-live"));

        home.harness.click(home.find("home.filter.chem"));
        // The disappearance of t-bio is polled as the sign that the filter has taken effect; the
        // two checks after it then look at the same filtered list.
        QTRY_VERIFY(!home.find("home.test.t-bio"));
        QVERIFY(home.find("home.test.t-two"));
        QVERIFY(!home.find("home.test.t-phy"));
        QVERIFY(home.chipChecked("home.filter.chem"));
        home.harness.click(home.find("home.filter.chem")); // the selected chip stays selected
        QVERIFY(home.chipChecked("home.filter.chem"));

        // Away and back: all courses again.
        home.openPast();
        QTRY_VERIFY(home.find("home.past"));
        home.harness.click(home.find("home.tab.live"));
        QTRY_VERIFY(home.find("home.test.t-bio"));
        QVERIFY(home.chipChecked("home.filter.all"));
    }

    // Both tests belong to the single course phy, so there is nothing to choose between and the
    // filter row must be absent. The default list is replaced before show(), so the first load
    // already gets this one.
    void oneCourseShowsNoFilterRow()
    {
        Home home(QSize(1024, 640));
        home.backend.setList(
            QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests",
                           J::array({threeTests[0], test("t-phy2", {"phy"}, {"JEE Physics 2026"}, "Physics", 12)}));
        QVERIFY(home.harness.show());
        QTRY_VERIFY(home.find("home.test.t-phy2"));
        QVERIFY(!home.find("home.filter"));
        home.harness.shoot(QStringLiteral("home-live-one-course"));
    }

    // Gives the two tabs different outcomes in one run: the live list answers with an empty array
    // and the past list with HTTP 503, which must show as the general connection message rather
    // than the server's "down".
    void emptyAndErrorPanes()
    {
        Home home;
        home.backend.setList(QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests", J::array());
        home.backend.graphql[QStringLiteral("TeacherLiveTestSessions")] = Answer::json(503, "down");
        QVERIFY(home.harness.show());
        QTRY_VERIFY(home.find("home.live.empty"));
        QCOMPARE(ScreenHarness::textOf(home.harness.findIn(home.find("home.live.empty"), "empty.title")),
                 QStringLiteral("No live tests yet"));
        home.harness.shoot(QStringLiteral("home-live-empty"));

        home.openPast();
        QTRY_VERIFY(home.find("home.past.error"));
        QCOMPARE(ScreenHarness::textOf(home.harness.findIn(home.find("home.past.error"), "error.message")),
                 QStringLiteral("No connection to the server. Check the internet and try again."));
        home.harness.shoot(QStringLiteral("home-past-error"));
        // The reply is swapped before the retry click, so the second request gets an empty list
        // and the error pane must give way to the empty pane.
        home.backend.setList(QStringLiteral("TeacherLiveTestSessions"), "QuillBay_tutorLiveTestSessions", J::array());
        home.harness.click(home.harness.findIn(home.find("home.past.error"), "error.retry"));
        QTRY_VERIFY(home.find("home.past.empty"));
        home.harness.shoot(QStringLiteral("home-past-empty"));
    }

    // The tests are requested twice, once on opening and once on refresh. One request in total is
    // expected for the runs, whose tab this test does not open.
    void refreshReloadsBothLists()
    {
        Home home;
        QVERIFY(home.harness.show());
        QTRY_VERIFY(home.find("home.test.t-bio"));
        QCOMPARE(home.backend.requestsOf(QStringLiteral("TeacherLiveTests")).size(), 1);
        home.harness.click(home.find("home.refresh"));
        QTRY_COMPARE(home.backend.requestsOf(QStringLiteral("TeacherLiveTests")).size(), 2);
        QTRY_COMPARE(home.backend.requestsOf(QStringLiteral("TeacherLiveTestSessions")).size(), 1);
        QVERIFY(home.find("home.test.t-bio")); // shown throughout
    }

    void pastRunTiles()
    {
        Home home;
        // Routing before show() makes the past tab the first one drawn, which also checks that the
        // tab selection follows the route.
        home.harness.providers.routerProvider()->go(Routes::pastResults());
        QVERIFY(home.harness.show());
        QTRY_VERIFY(home.find("home.run.s-can"));
        QTRY_VERIFY(home.find("home.tab.past")->property("checked").toBool());
        // Tells whether a run tile's average is visible. Of the five runs only s-fin is both
        // finished and scored, so it alone is expected to show one among those checked.
        const auto average = [&](const char *id) {
            return ScreenHarness::isShown(home.harness.findIn(home.find(QString::fromLatin1(id)), "run.average"));
        };
        QVERIFY(average("home.run.s-fin"));
        QVERIFY(!average("home.run.s-noavg"));
        QVERIFY(!average("home.run.s-run"));
        QVERIFY(!average("home.run.s-can"));
        QVERIFY(ScreenHarness::textOf(home.harness.findIn(home.find("home.run.s-fin"), "run.average")).startsWith(u"Average "));
        // The chevron of a cancelled run is still in the item tree but fully transparent, so the
        // check reads its opacity rather than testing for absence.
        QCOMPARE(home.harness.findIn(home.find("home.run.s-can"), "run.chevron")->opacity(), 0.0);
        home.harness.shoot(QStringLiteral("home-past"));

        home.harness.click(home.find("home.run.s-can"));
        // A cancelled run must not open. Since nothing is expected to change, there is no
        // condition to poll for; the wait gives a wrong navigation time to happen before the route
        // is checked.
        QTest::qWait(200);
        QCOMPARE(home.current().name, QStringLiteral("HomeScreen"));

        home.harness.click(home.find("home.run.s-run"));
        QTRY_COMPARE(home.current().name, QStringLiteral("RunScreen"));
        // The route carries its arguments as a QVariant. The values checked come from the tile's
        // own record: 12 questions and 40 invited, as run() sets them.
        const RunArgs args = home.current().value.value<RunArgs>();
        QCOMPARE(args.sessionId, QStringLiteral("s-run"));
        QCOMPARE(args.title, QStringLiteral("Kinematics quiz s-run"));
        QCOMPARE(args.questionCount, 12);
        QCOMPARE(args.invited, 40);
        // Going back from a live run asks to cancel it first; refused, the run stays.
        home.harness.providers.routerProvider()->back();
        QTRY_VERIFY(home.find("confirm.no"));
        home.harness.click(home.find("confirm.no"));
        QTRY_VERIFY(!home.find("confirm.no"));
        QCOMPARE(home.current().name, QStringLiteral("RunScreen"));
        // Going straight to a location leaves the run without the question that back() raised, and
        // the tab parameter brings up the past list again.
        home.harness.providers.routerProvider()->go(QStringLiteral("/?tab=past"));

        QTRY_VERIFY(home.find("home.run.s-fin"));
        home.harness.click(home.find("home.run.s-fin"));
        // A finished run leads to its results page, with the session id as the last part of the
        // location, whereas the running one opened the run screen.
        QTRY_COMPARE(home.current().location, QStringLiteral("/results/s-fin"));
    }

    // The banner informs; "Start" still opens the picker with the card handed along.
    void permissionBannerDoesNotBlock()
    {
        // Each size gets a fresh Home, because the first pass ends on the batch picker. The second
        // argument, false, signs in a teacher who may not host.
        for (const QSize size : {QSize(1440, 900), QSize(1024, 640)}) {
            Home home(size, false);
            QVERIFY(home.harness.show());
            QTRY_VERIFY(home.find("home.test.t-phy"));
            QVERIFY(home.find("home.permission"));
            QCOMPARE(ScreenHarness::textOf(home.find("home.permission.text")),
                     QStringLiteral("This account may not run live tests. Ask your admin for the \"Tests\" or \"Live "
                                    "host\" permission."));
            home.harness.shoot(QStringLiteral("home-no-permission"));
            home.harness.click(home.harness.findIn(home.find("home.test.t-phy"), "tile.start"));
            QTRY_COMPARE(home.current().name, QStringLiteral("BatchPickerScreen"));
            QCOMPARE(home.current().value.value<LiveTestCard>().id, QStringLiteral("t-phy"));
        }
    }

    // Opens the dialog with known settings, checks what it shows, then changes them one by one and
    // reads each result back from the settings provider.
    void settingsDialog()
    {
        // The version belongs to the whole application, so it is set before the dialog is opened
        // and stays set for later tests in this process.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0+4"));
        Home home(QSize(1440, 900), true, AppSettings{.muted = false, .textScale = 0.9, .signOutAfterTest = false});
        QVERIFY(home.harness.show());
        QTRY_VERIFY(home.find("home.test.t-phy"));
        QCOMPARE(ScreenHarness::textOf(home.find("account.name")), QStringLiteral("Asha Verma"));
        home.harness.click(home.find("home.account"));
        QTRY_VERIFY(home.find("settings.close"));
        QTRY_COMPARE(ScreenHarness::textOf(home.find("settings.company")), QStringLiteral("Sunrise Coaching Centre"));
        QCOMPARE(ScreenHarness::textOf(home.find("settings.email")), QStringLiteral("asha@school.test"));
        QCOMPARE(ScreenHarness::textOf(home.find("settings.version")), QStringLiteral("QuillBay Teacher 1.0.0+4"));
        QTRY_VERIFY(home.find("settings.switchCoaching"));
        // 0.9 shows 100 % selected and stays 0.9 until a size is chosen.
        QVERIFY(home.find("settings.textSize.100")->property("selected").toBool());
        QCOMPARE(home.harness.providers.settingsProvider()->textScale(), 0.9);
        home.harness.shoot(QStringLiteral("settings"));

        // The switch is the inverse of the stored value: muted = false shows as sounds on, and
        // clicking it must make muted() true.
        QVERIFY(home.find("settings.sounds")->property("checked").toBool());
        home.harness.click(home.find("settings.sounds"));
        QTRY_VERIFY(home.harness.providers.settingsProvider()->muted());
        home.harness.click(home.find("settings.signOutAfterTest"));
        QTRY_VERIFY(home.harness.providers.settingsProvider()->signOutAfterTest());
        // presenterView is not set in the settings above, so this also checks that it is on by
        // default.
        QVERIFY(home.find("settings.presenterView")->property("checked").toBool());
        home.harness.click(home.find("settings.presenterView"));
        QTRY_VERIFY(!home.harness.providers.settingsProvider()->presenterView());
        home.harness.click(home.find("settings.textSize.150"));
        QTRY_COMPARE(home.harness.providers.settingsProvider()->textScale(), 1.5);
        // Looks for the new size in the stored settings text as well, so the change must reach the
        // store and not only the provider in memory.
        QTRY_VERIFY(home.harness.store->values.value(QStringLiteral("qb.teacher.settings")).contains(QStringLiteral("1.5")));
    }

    // With one coaching there is nothing to switch to. The name is awaited before the button's
    // absence is checked, so the check does not run on a dialog that is still filling in.
    void oneCompanyHasNoSwitch()
    {
        Home home;
        home.backend.setList(QStringLiteral("TeacherMyCompanies"), "QuillBay_myCompanies", companies(1));
        QVERIFY(home.harness.show());
        home.harness.click(home.find("home.account"));
        QTRY_COMPARE(ScreenHarness::textOf(home.find("settings.company")), QStringLiteral("Sunrise Coaching Centre"));
        QVERIFY(!home.find("settings.switchCoaching"));
    }

    // Takes three paths through the same dialog in turn: choosing the active coaching, a refused
    // switch and an accepted one. The dialog must remain open after the last two.
    void switchCoaching()
    {
        Home home;
        QVERIFY(home.harness.show());
        QTRY_VERIFY(home.find("home.test.t-phy"));
        home.harness.click(home.find("home.account"));
        QTRY_VERIFY(home.find("settings.switchCoaching"));

        // The active coaching again: nothing is sent.
        home.harness.click(home.find("settings.switchCoaching"));
        QTRY_VERIFY(home.find("company.c1"));
        home.harness.shoot(QStringLiteral("settings-switch"));
        home.harness.click(home.find("company.c1"));
        QTRY_VERIFY(!home.find("company.c1"));
        // Time for a wrong request to arrive; without it a count of zero would prove little, as
        // the click may not have reached the server yet.
        QTest::qWait(200);
        QCOMPARE(home.backend.requestsOf(QStringLiteral("TeacherSetActiveCompany")).size(), 0);

        // A refusal: a toast, and the dialog still shows the old coaching.
        home.backend.graphql[QStringLiteral("TeacherSetActiveCompany")]
                             = Answer::json(200, R"({"errors":[{"message":"You are not a member of this coaching."}]})");
        home.harness.click(home.find("settings.switchCoaching"));
        QTRY_VERIFY(home.find("company.c2"));
        home.harness.click(home.find("company.c2"));
        QTRY_COMPARE(ScreenHarness::textOf(home.find("toast.text")), QStringLiteral("You are not a member of this coaching."));
        QVERIFY(home.find("settings.close"));
        QCOMPARE(ScreenHarness::textOf(home.find("settings.company")), QStringLiteral("Sunrise Coaching Centre"));

        // Accepted: the refreshed session carries the new coaching and the lists load again.
        home.backend.setData(QStringLiteral("TeacherSetActiveCompany"), J{{"QuillBay_setActiveCompany", J{{"companyId", "c2"}}}});
        // The token endpoint must be ready before the click: the next refresh returns an access
        // token made for c2, valid for one hour, and that is how the session learns of its new
        // coaching.
        home.backend.token
            = Answer::json(200,
                           TestTokens::tokenAnswer(teacherSession(QStringLiteral("c2")).accessToken(),
                                                                  QStringLiteral("refresh-2"), TestTokens::epochSecondsIn(1h)));
        home.harness.click(home.find("settings.switchCoaching"));
        QTRY_VERIFY(home.find("company.c2"));
        home.harness.click(home.find("company.c2"));
        QTRY_COMPARE(ScreenHarness::textOf(home.find("settings.company")), QStringLiteral("Lakeview Academy"));
        // The two requests are the first load and the reload after the accepted switch.
        QTRY_COMPARE(home.backend.requestsOf(QStringLiteral("TeacherLiveTests")).size(), 2);
        QVERIFY(home.find("settings.close"));
    }

    // Lakeview's teacher, whose course and test are named in Hindi: the course filter, the
    // tiles and the settings dialog draw them in the bundled Devanagari font (screenshots).
    void coachingNamedInHindi()
    {
        // The backend is built by hand here because Home signs in to c1, while this test needs a
        // session that starts in c2.
        J hindi = test("lt-hindi", {"crs-hin"}, {"हिंदी साहित्य"}, "हिंदी", 2);
        // Overwrites the English title that test() composes from the id, so the tile has Hindi
        // text too.
        hindi["title"] = "हिंदी व्याकरण: संधि";
        J english = test("lt-eng", {"crs-eng"}, {"Spoken English"}, "English", 0);
        english["title"] = "Tenses in daily speech";
        FakeBackend backend;
        backend.setList(QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests", J::array({hindi, english}));
        backend.setList(QStringLiteral("TeacherLiveTestSessions"), "QuillBay_tutorLiveTestSessions", J::array());
        backend.setList(QStringLiteral("TeacherMyCompanies"), "QuillBay_myCompanies", companies(2));
        ScreenHarness harness(backend, teacherSession(QStringLiteral("c2")), QSize(1440, 900));
        QVERIFY(harness.show());
        QTRY_VERIFY(harness.find("home.test.lt-hindi"));
        QQuickItem *chip = harness.find("home.filter.crs-hin");
        QVERIFY(chip);
        QCOMPARE(ScreenHarness::textOf(chip), QStringLiteral("हिंदी साहित्य"));
        const auto drawn = ViewActions::findAll(chip, QString());
        // The chip itself reports the same text, as checked above, so the class test is what picks
        // out the text element that does the drawing and whose font can be read.
        const auto label = std::find_if(drawn.cbegin(), drawn.cend(), [](const QQuickItem *item) {
            return item->inherits("QQuickText") && ScreenHarness::textOf(item) == QStringLiteral("हिंदी साहित्य");
        });
        // Must come before the iterator is dereferenced: QVERIFY returns from the test when no
        // label was found.
        QVERIFY(label != drawn.cend());
        // Compares only the start of the first family name, so a longer name with the same
        // beginning is accepted too.
        QVERIFY(
            (*label)->property("font").value<QFont>().families().constFirst().startsWith(QLatin1String("Noto Sans Devanagari")));
        harness.shoot(QStringLiteral("home-lakeview"));

        harness.click(harness.find("home.account"));
        QTRY_COMPARE(ScreenHarness::textOf(harness.find("settings.company")), QStringLiteral("Lakeview Academy"));
        harness.shoot(QStringLiteral("settings-lakeview"));
    }

    // Signing out from inside the dialog must end on the login page with the dialog gone and the
    // session closed.
    void signOutClosesTheDialogFirst()
    {
        Home home(QSize(1024, 640));
        QVERIFY(home.harness.show());
        home.harness.click(home.find("home.account"));
        QTRY_VERIFY(home.find("settings.signOut"));
        home.harness.shoot(QStringLiteral("settings"));
        // Counted before the click, so that any GraphQL request sent during or after sign-out
        // makes the final comparison fail.
        const int graphqlBefore = home.backend.countOf("/graphql");
        home.harness.click(home.find("settings.signOut"));
        QTRY_VERIFY(home.find("login.email"));
        QTRY_VERIFY(!home.find("settings.close"));
        QVERIFY(!home.harness.providers.sessionProvider()->signedIn());
        // The home page went with the session: nothing asks for its lists any more.
        QTest::qWait(300);
        QCOMPARE(home.backend.countOf("/graphql"), graphqlBefore);
    }

    void loadingScreenshot()
    {
        for (const QSize size : {QSize(1440, 900), QSize(1024, 640)}) {
            Home home(size);
            // A request that never gets an answer holds the list in its loading state, so the
            // screenshot does not depend on how fast a reply would come. It is set before show(),
            // which starts the load.
            home.backend.graphql[QStringLiteral("TeacherLiveTests")] = Answer::neverAnswer();
            QVERIFY(home.harness.show());
            home.harness.shoot(QStringLiteral("home-loading"));
        }
    }

    // Draws both tabs with the default lists at 1024 by 640, waiting for the last entry of each
    // list before the screenshot so that the picture shows loaded tiles.
    void liveAndPastAtTheSmallSize()
    {
        Home home(QSize(1024, 640));
        QVERIFY(home.harness.show());
        QTRY_VERIFY(home.find("home.test.t-bio"));
        home.harness.shoot(QStringLiteral("home-live"));
        home.openPast();
        QTRY_VERIFY(home.find("home.run.s-can"));
        home.harness.shoot(QStringLiteral("home-past"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
QB_TEST_MAIN(TestHomeScreen)
#include "test_home_screen.moc"
