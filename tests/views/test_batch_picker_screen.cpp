/*
 * Drives the screen where a teacher picks who gets a live test, from the choice of audience to the
 * start request and the page that follows. Picker scripts a working back end, builds the shell
 * over it and opens the screen through the router. A test that needs other data changes the
 * answers before open(), then clicks by key and compares the summary line, the variables of the
 * start request and the current route. Results that depend on bindings or network replies are
 * awaited with the QTRY macros.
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

// The four auto fields are the card's defaults. They come back unchanged in the start request when
// a test leaves auto mode alone, as severalCourses() expects.
J test(const char *id, J courseIds, J courseTitles)
{
    return J{{"id", id},
             {"title", std::string("Kinematics, test ") + id},
             {"courseIds", courseIds},
             {"courseTitles", courseTitles},
             {"subjectTitle", "Physics"},
             {"questionCount", 12},
             {"secondsPerQuestion", 30},
             {"runs", 0},
             {"lastRunAt", nullptr},
             {"autoReveal", false},
             {"autoNext", false},
             {"revealSeconds", 8},
             {"autoStartSeconds", 0}};
}

J batch(const char *id, const char *courseId, const char *courseTitle, int students)
{
    return J{{"batchId", id},
             {"batchName", std::string("Batch ") + id},
             {"courseId", courseId},
             {"courseTitle", courseTitle},
             {"studentCount", students}};
}

// Tests are opened by index: 0 has two courses, 1 has one, and 2 has a course that none of the
// default batches belongs to.
const J tests = J::array({test("t-two", {"phy", "bio"}, {"JEE Physics 2026", "NEET Biology"}),
                          test("t-one", {"phy"}, {"JEE Physics 2026"}), test("t-none", {"eng"}, {"Spoken English"})});

// The title is empty on purpose of the checks below: the run page then has to take its title from
// the card. With `invited` at 0, the number of students has to come from the ticked batches.
J startedRun(int invited)
{
    return J{{"QuillBay_tutorStartLiveTest",
              J{{"id", "ses-new"},
                {"testId", "t"},
                {"title", ""},
                {"status", "LOBBY"},
                {"startedAt", nullptr},
                {"finishedAt", nullptr},
                {"batchNames", J::array()},
                {"invited", invited},
                {"joined", 0},
                {"averagePercent", nullptr},
                {"questionCount", 12},
                {"secondsPerQuestion", 30},
                {"runNumber", 1},
                {"hostName", nullptr}}}};
}

struct Picker {
    // The comma expression runs setUp() before the harness is built and then passes on the back
    // end, so the answers are in place before the shell can ask for anything. It relies on
    // `backend` being declared before `harness`.
    explicit Picker(QSize size = {1440, 900})
        : harness((setUp(), backend), teacherSession(), size)
    {
    }
    // Also called in the middle of a test to turn a failing back end into a working one: it
    // overwrites the scripted answers for these four operations.
    void setUp()
    {
        backend.setList(QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests", tests);
        backend.setList(QStringLiteral("TeacherLiveTestSessions"), "QuillBay_tutorLiveTestSessions", J::array());
        setBatches(J::array({batch("a", "phy", "JEE Physics 2026", 20), batch("b", "bio", "NEET Biology", 12),
                             batch("c", "phy", "JEE Physics 2026", 8)}));
        backend.setData(QStringLiteral("TeacherStartLiveTest"), startedRun(32));
    }
    void setBatches(const J &list)
    {
        backend.setList(QStringLiteral("TeacherLiveTestBatches"), "QuillBay_tutorLiveTestBatches", list);
    }
    // Opens the picker as the home tile does: with the card handed along.
    bool open(int testIndex)
    {
        if (!harness.show())
            return false;
        // The card travels as the route's value, so the picker knows the title, courses and
        // defaults without waiting for the list of tests. cardMissingAndListNotLoaded() takes the
        // path without it.
        const LiveTestCard card = LiveTestCard::fromJson(tests[testIndex]);
        harness.providers.routerProvider()->push(Routes::start(card.id), QVariant::fromValue(card));
        // False when the page does not show up within qWaitFor's default of five seconds, so
        // callers wrap open() in QVERIFY.
        return QTest::qWaitFor([this] { return find("batches.page") != nullptr; });
    }
    QQuickItem *find(const QString &key) const { return harness.find(key); }
    // The key has to be on screen, because find() gives null for a hidden or absent item and the
    // result is used directly. Wait for a key that appears after a click before calling this or
    // checked().
    bool selected(const QString &key) const { return find(key)->property("selected").toBool(); }
    bool checked(const QString &key) const { return find(key)->property("checked").toBool(); }
    QString summary() const { return ScreenHarness::textOf(find("audience.summary")); }
    bool canStart() const { return find("batches.open")->isEnabled(); }
    // Null JSON when no start request has arrived yet. With several starts, the latest one counts.
    J lastStart() const
    {
        const auto starts = backend.requestsOf(QStringLiteral("TeacherStartLiveTest"));
        return starts.isEmpty() ? J() : starts.last()["variables"];
    }
    // The variables of the last start request as text, for comparing with what is expected.
    QString lastStartText() const { return QString::fromStdString(lastStart().dump()); }
    // Both sides of a comparison go through the same compact dump, and ordered JSON keeps its keys
    // in the order they were written. Expected variables therefore have to list their keys in the
    // order the request sends them: testId, then the ids, then auto.
    static QString text(const J &json) { return QString::fromStdString(json.dump()); }
    RoutePage current() { return harness.providers.routerProvider()->current(); }
    void clickKey(const QString &key) { harness.click(find(key)); }

    // Declared before the harness so that it is built first and destroyed last: the shell has gone
    // by the time its server does.
    FakeBackend backend;
    ScreenHarness harness;
};

} // namespace

class TestBatchPickerScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noBatchesStartsWithTheWholeCourse()
    {
        Picker picker;
        // Replaced before open(), so that the picker's request for batches gets the empty list.
        picker.setBatches(J::array());
        QVERIFY(picker.open(2));
        // With nothing to choose between, the whole course is selected without a click and the
        // test can start at once.
        QVERIFY(picker.selected("audience.whole"));
        QVERIFY(!picker.find("audience.batches")->isEnabled());
        QCOMPARE(ScreenHarness::textOf(picker.find("audience.batches.subtitle")), QStringLiteral("No batches in this course"));
        QVERIFY(picker.canStart());
        QCOMPARE(picker.summary(), QStringLiteral("All students of Spoken English"));
        picker.harness.shoot(QStringLiteral("picker-no-batches"));
    }

    void oneBatchIsTickedButNotChosen()
    {
        Picker picker;
        picker.setBatches(J::array({batch("a", "phy", "JEE Physics 2026", 20)}));
        QVERIFY(picker.open(1));
        // The single batch is ticked in advance, but the audience itself is still open, so
        // starting stays blocked until the teacher chooses. One click on the batches option is
        // then enough, because the tick is already there.
        QVERIFY(!picker.selected("audience.whole"));
        QVERIFY(!picker.selected("audience.batches"));
        QVERIFY(!picker.canStart());
        QCOMPARE(picker.summary(), QStringLiteral("Who gets it?"));
        picker.harness.shoot(QStringLiteral("picker-unchosen"));
        picker.clickKey("audience.batches");
        QTRY_VERIFY(picker.find("batch.a"));
        QVERIFY(picker.checked("batch.a"));
        QVERIFY(picker.canStart());
        QCOMPARE(picker.summary(), QStringLiteral("1 batch · 20 students"));
    }

    // Several courses: all ticked at first; none ticked cannot start.
    void severalCourses()
    {
        Picker picker;
        QVERIFY(picker.open(0));
        QCOMPARE(picker.find("audience.whole")->property("title").toString(), QStringLiteral("All students of the courses"));
        // The course ticks belong to the whole-course choice and appear after it is made.
        QVERIFY(!picker.find("audience.courses"));
        picker.clickKey("audience.whole");
        QTRY_VERIFY(picker.find("audience.courses"));
        QVERIFY(picker.checked("course.phy"));
        QVERIFY(picker.checked("course.bio"));
        QCOMPARE(picker.summary(), QStringLiteral("All students of JEE Physics 2026, NEET Biology"));
        picker.harness.shoot(QStringLiteral("picker-courses"));
        // Both courses start ticked, so these clicks untick them. With none left the summary turns
        // into a request and starting is blocked; ticking bio again opens it.
        picker.clickKey("course.phy");
        picker.clickKey("course.bio");
        QTRY_COMPARE(picker.summary(), QStringLiteral("Pick at least one course"));
        QVERIFY(!picker.canStart());
        picker.clickKey("course.bio");
        QTRY_VERIFY(picker.canStart());
        picker.clickKey("batches.open");
        QTRY_COMPARE(picker.current().name, QStringLiteral("RunScreen"));
        // Only the course still ticked is sent, and the auto settings are the card's own defaults.
        QCOMPARE(picker.lastStartText(),
                 Picker::text(
                     J{{"testId", "t-two"},
                       {"courseIds", {"bio"}},
                       {"auto", {{"autoReveal", false}, {"autoNext", false}, {"revealSeconds", 8}, {"autoStartSeconds", 0}}}}));
    }

    // One course: the whole course is sent without course ids; the picker gives way to the
    // run, and back from the run leads home.
    void singleCourseSendsNoCourseIds()
    {
        Picker picker;
        QVERIFY(picker.open(1));
        QCOMPARE(picker.find("audience.whole")->property("title").toString(), QStringLiteral("All students of the course"));
        picker.clickKey("audience.whole");
        QTRY_VERIFY(picker.canStart());
        // With one course there is nothing to tick, so the list of courses stays away even after
        // the choice.
        QVERIFY(!picker.find("audience.courses"));
        picker.clickKey("batches.open");
        QTRY_COMPARE(picker.current().name, QStringLiteral("RunScreen"));
        const J sent = picker.lastStart();
        QVERIFY(!sent.contains("courseIds"));
        QVERIFY(!sent.contains("batchIds"));
        // The flag is looked for in the query text, since the variables carry neither course nor
        // batch ids that would tell the audience.
        QVERIFY(picker.backend.requestsOf(
            QStringLiteral("TeacherStartLiveTest")).last()["query"].get<std::string>().find("wholeCourse: true")
            != std::string::npos);
        const RunArgs args = picker.current().value.value<RunArgs>();
        QCOMPARE(args.sessionId, QStringLiteral("ses-new"));
        QCOMPARE(args.title, QStringLiteral("Kinematics, test t-one")); // the run came without a title
        QCOMPARE(args.questionCount, 12);
        QCOMPARE(args.invited, 32);
        // Home and the run make two. Had the picker stayed in between, the depth would be 3 and
        // back would lead to it.
        QCOMPARE(picker.harness.providers.routerProvider()->depth(), 2);
        // The run count changed: the live tests load again.
        QTRY_COMPARE(picker.backend.requestsOf(QStringLiteral("TeacherLiveTests")).size(), 2);
    }

    void batchesWithGroupsAndAutoMode()
    {
        Picker picker;
        picker.backend.setData(QStringLiteral("TeacherStartLiveTest"), startedRun(0));
        QVERIFY(picker.open(0));
        picker.clickKey("audience.batches");
        QTRY_VERIFY(picker.find("group.JEE Physics 2026"));
        QCOMPARE(ScreenHarness::textOf(picker.find("group.JEE Physics 2026.all")), QStringLiteral("Select all"));
        // Of several batches none is ticked at first, so this click ticks c and leaves 8 students.
        // In the one-batch case the tick is there from the start.
        picker.clickKey("batch.c");
        QTRY_COMPARE(picker.summary(), QStringLiteral("1 batch · 8 students"));
        // The group holds a with 20 students and c with 8. Selecting all adds a and keeps c, and
        // with b's 12 the sum is 40.
        picker.clickKey("group.JEE Physics 2026.all");
        QTRY_COMPARE(ScreenHarness::textOf(picker.find("group.JEE Physics 2026.all")), QStringLiteral("Clear"));
        picker.clickKey("batch.b");
        QTRY_COMPARE(picker.summary(), QStringLiteral("3 batches · 40 students"));
        // The same button now clears its own group and leaves b, from the other group, ticked: 12
        // students.
        picker.clickKey("group.JEE Physics 2026.all");
        QTRY_COMPARE(picker.summary(), QStringLiteral("1 batch · 12 students"));
        QVERIFY(picker.checked("batch.b"));
        // After the clearing b is the oldest tick, followed by c and a. That order is seen again
        // in the request.
        picker.clickKey("batch.c");
        picker.clickKey("batch.a");
        QTRY_COMPARE(picker.summary(), QStringLiteral("3 batches · 40 students"));

        // Auto mode: both steps by themselves, 15 s on the answer, start after a minute.
        picker.clickKey("auto.reveal");
        picker.clickKey("auto.next");
        // The pause choices are not there until the clicks on the two steps have taken effect, so
        // they are awaited before one is pressed.
        QTRY_VERIFY(picker.find("auto.pause.15"));
        picker.clickKey("auto.pause.15");
        picker.clickKey("auto.start.60");
        QTRY_VERIFY(picker.find("auto.alone"));
        picker.harness.shoot(QStringLiteral("picker-batches"));
        auto *flick = picker.find("batches.page");
        // Scrolls to the very end, content height less visible height, so that the second picture
        // shows the lower part of the page.
        flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
        picker.harness.shoot(QStringLiteral("picker-auto"));

        picker.clickKey("batches.open");
        QTRY_COMPARE(picker.current().name, QStringLiteral("RunScreen"));
        // The batch ids go out in the order they were ticked, b, c, a, and not in the order of the
        // list.
        QCOMPARE(picker.lastStartText(),
                 Picker::text(
                     J{{"testId", "t-two"},
                       {"batchIds", {"b", "c", "a"}},
                       {"auto", {{"autoReveal", true}, {"autoNext", true}, {"revealSeconds", 15}, {"autoStartSeconds", 60}}}}));
        // The back end said 0 invited: the ticked batches' students instead.
        QCOMPARE(picker.current().value.value<RunArgs>().invited, 40);
    }

    void startFailureShowsTheMessage()
    {
        Picker picker;
        // A GraphQL failure arrives with status 200, so it has to be recognised by its "errors"
        // entry. The message is shown word for word.
        picker.backend.graphql[QStringLiteral("TeacherStartLiveTest")]
                               = Answer::json(200, R"({"errors":[{"message":"This test is not published."}]})");
        QVERIFY(picker.open(1));
        picker.clickKey("audience.whole");
        picker.clickKey("batches.open");
        QTRY_COMPARE(ScreenHarness::textOf(picker.find("audience.errorText")), QStringLiteral("This test is not published."));
        // A refused start leaves the picker open with its choice intact, so the teacher can press
        // the button again.
        QVERIFY(picker.canStart());
        QCOMPARE(picker.current().name, QStringLiteral("BatchPickerScreen"));
        picker.harness.shoot(QStringLiteral("picker-error"));
        // A change of audience clears it.
        picker.clickKey("audience.batches");
        QTRY_VERIFY(!picker.find("audience.errorText"));
    }

    // The teacher went back while the start was under way: they stay where they went, and
    // no run page opens for the run that was started.
    void leavingDuringTheStartOpensNothing()
    {
        Picker picker;
        // The answer is held back for 400 ms, which leaves time to go back while the start is
        // still pending.
        picker.backend.graphql[QStringLiteral("TeacherStartLiveTest")]
                               = Answer::json(200, QByteArray::fromStdString(J{{"data", startedRun(32)}}.dump())).after(400ms);
        QVERIFY(picker.open(1));
        picker.clickKey("audience.whole");
        QTRY_VERIFY(picker.canStart());
        picker.clickKey("batches.open");
        // Waits until the server has the request. Going back earlier could mean that no start was
        // under way, and the test would prove nothing.
        QTRY_COMPARE(picker.backend.requestsOf(QStringLiteral("TeacherStartLiveTest")).size(), 1);
        picker.harness.providers.routerProvider()->back();
        QTRY_VERIFY(!picker.find("batches.page"));
        // Twice the delay of the answer, so it has arrived by the time the checks below look for a
        // page or a run it might have opened.
        QTest::qWait(800);
        QCOMPARE(picker.current().name, QStringLiteral("HomeScreen"));
        QCOMPARE(picker.harness.providers.routerProvider()->depth(), 1);
        QVERIFY(!picker.harness.providers.runProvider()->find(QStringLiteral("ses-new")));
    }

    void cardMissingAndListNotLoaded()
    {
        Picker picker;
        // The list of tests never arrives and no card is handed along, so the picker has nothing
        // but the id from the route.
        picker.backend.graphql[QStringLiteral("TeacherLiveTests")] = Answer::neverAnswer();
        QVERIFY(picker.harness.show());
        picker.harness.providers.routerProvider()->push(Routes::start(QStringLiteral("t-two")));
        QTRY_VERIFY(picker.find("batches.page"));
        QCOMPARE(ScreenHarness::textOf(picker.find("batches.title")), QStringLiteral("Who takes this test?"));
        QVERIFY(!picker.find("batches.facts"));
        picker.clickKey("audience.whole");
        QTRY_VERIFY(picker.canStart());
        picker.clickKey("batches.open");
        QTRY_COMPARE(picker.current().name, QStringLiteral("RunScreen"));
        // The answer to the start says 12 questions, yet the run page gets 0: this number is taken
        // from the card, which is unknown here.
        QCOMPARE(picker.current().value.value<RunArgs>().questionCount, 0);
    }

    void batchListFailureAndRetry()
    {
        // Run at both sizes to get a picture of the error at each; a fresh Picker per round keeps
        // them independent.
        for (const QSize size : {QSize(1440, 900), QSize(1024, 640)}) {
            Picker picker(size);
            picker.backend.graphql[QStringLiteral("TeacherLiveTestBatches")] = Answer::json(503, "down");
            QVERIFY(picker.harness.show());
            const LiveTestCard card = LiveTestCard::fromJson(tests[0]);
            picker.harness.providers.routerProvider()->push(Routes::start(card.id), QVariant::fromValue(card));
            QTRY_VERIFY(picker.find("batches.error"));
            // The title comes from the card, so it is there although the batches failed to load.
            QCOMPARE(ScreenHarness::textOf(picker.find("batches.title")), QStringLiteral("Kinematics, test t-two"));
            picker.harness.shoot(QStringLiteral("picker-load-error"));
            picker.setUp();
            // The back end was mended by setUp() just before, so this press loads the batches. The
            // button is searched for inside the picker's error, which keeps a button with the same
            // key elsewhere out of the way.
            picker.harness.click(picker.harness.findIn(picker.find("batches.error"), "error.retry"));
            QTRY_VERIFY(picker.find("batches.page"));
        }
    }

    // Mostly for the pictures at 1024 by 640. The waits make sure that the part to be shown has
    // appeared before it is taken.
    void smallWindowScreenshots()
    {
        Picker picker(QSize(1024, 640));
        QVERIFY(picker.open(0));
        picker.harness.shoot(QStringLiteral("picker-unchosen"));
        picker.clickKey("audience.batches");
        QTRY_VERIFY(picker.find("batch.a"));
        picker.clickKey("batch.a");
        picker.harness.shoot(QStringLiteral("picker-batches"));
        picker.clickKey("audience.whole");
        QTRY_VERIFY(picker.find("audience.courses"));
        picker.harness.shoot(QStringLiteral("picker-courses"));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QB_TEST_MAIN(TestBatchPickerScreen)
#include "test_batch_picker_screen.moc"
