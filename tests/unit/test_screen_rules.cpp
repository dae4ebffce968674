/*
 * Checks the rules behind the login, home, settings and test picker screens without building any
 * screen. Most are static functions that turn plain values into a text, a list or a yes or no,
 * tried row by row from tables. LiveTestsFilter and BatchChoice keep state, so their tests replay
 * what a teacher does. For BatchChoice that is giving it the card if there is one, letting it see
 * the batches, choosing an audience and toggling, then reading the summary, the start request or
 * the run arguments. The builders at the top fix the titles and counts that later rows expect.
 */
#include "auth/auth_api.h"
#include "features/home/home_rules.h"
#include "features/home/live_tests_filter.h"
#include "features/home/settings_rules.h"
#include "features/login/login_flow.h"
#include "features/picker/auto_choices.h"
#include "features/picker/batch_choice.h"
#include "live/run_args.h"
#include "test_main.h"

#include <QTest>

namespace {

// The title "Test " plus id and the 12 questions are relied on by pickerRunArgs_data, where card
// t2 must give "Test t2" and 12.
LiveTestCard card(QString id, QStringList courseIds, QStringList courseTitles)
{
    LiveTestCard c;
    c.id = std::move(id);
    // Reads `c.id`, not `id`: the parameter has just been moved from and its content can no longer
    // be relied on.
    c.title = QStringLiteral("Test ") + c.id;
    c.courseIds = std::move(courseIds);
    c.courseTitles = std::move(courseTitles);
    c.questionCount = 12;
    return c;
}

LiveTestBatch batch(QString id, QString courseId, QString courseTitle, int students)
{
    // `id` is copied here, not moved, because the batch name on the next line still needs it.
    return LiveTestBatch{.batchId = id,
                         .batchName = QStringLiteral("Batch ") + id, .courseId = std::move(courseId),
                                                     .courseTitle = std::move(courseTitle), .studentCount = students};
}

// The 7 questions differ on purpose from the 12 of a card, so a test can tell which of the two a
// run's count came from.
LiveTestSession session(QString id, SessionStatus::Value status, int invited = 0)
{
    LiveTestSession s;
    s.id = std::move(id);
    s.title = QStringLiteral("Run ") + s.id;
    s.status = status;
    s.invited = invited;
    s.questionCount = 7;
    return s;
}

QStringList idsOf(const QList<LiveTestCard> &cards)
{
    QStringList ids;
    for (const auto &c : cards)
        ids.append(c.id);
    return ids;
}

// Two courses on one test, a one-course test, a batch list over both courses.
const LiveTestCard twoCourses = card(
    QStringLiteral("t2"), {QStringLiteral("phy"), QStringLiteral("bio")}, {QStringLiteral("Physics"), QStringLiteral("Biology")});
const LiveTestCard oneCourse = card(QStringLiteral("t1"), {QStringLiteral("phy")}, {QStringLiteral("Physics")});
// The student counts make sums that can be told apart: a and b give 21, a and c give 25. Two
// batches share a course, so course texts built from this list must drop the repeat.
const QList<LiveTestBatch> threeBatches
    = {batch(QStringLiteral("a"), QStringLiteral("phy"), QStringLiteral("Physics"), 20),
                            batch(QStringLiteral("b"), QStringLiteral("bio"), QStringLiteral("Biology"), 1),
                                                 batch(QStringLiteral("c"), QStringLiteral("phy"), QStringLiteral("Physics"), 5)};

} // namespace

class TestScreenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blankFields_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("refused");
        // String literals can be streamed into a QString column, as Qt Test converts them. That
        // holds for single strings only; list columns need a QStringList.
        QTest::newRow("both given") << "ann@school.test"
                                    << "secret" << false;
        QTest::newRow("email of spaces") << "   "
                                         << "secret" << true;
        QTest::newRow("empty password") << "ann@school.test"
                                        << "" << true;
        // Spaces count as blank in the email but not in the password, where they may be meant.
        // Only a password without any character is refused.
        QTest::newRow("password of spaces is sent") << "ann@school.test"
                                                    << "   " << false;
        QTest::newRow("email padded with spaces is sent") << "  ann@school.test "
                                                          << "x" << false;
    }
    void blankFields()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, refused);
        const auto message = LoginFlow::blankFieldsMessage(email, password);
        QCOMPARE(message.has_value(), refused);
        // The message is empty for accepted input, so it may be read only in the refused rows.
        if (refused)
            QCOMPARE(*message, QStringLiteral("Enter your email and password."));
    }

    void courseFilter_data()
    {
        QTest::addColumn<QList<LiveTestCard>>("cards");
        QTest::addColumn<QStringList>("courseIds");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("showsRow");
        // Both cards belong to "phy", so there is one course and nothing to choose between. The
        // row of filter chips needs at least two.
        QTest::newRow("one course") << QList{oneCourse, card("x", {"phy"}, {"Physics"})} << QStringList{"phy"}
                                    << QStringList{"Physics"} << false;
        QTest::newRow("two courses in first-seen order")
            << QList{oneCourse, twoCourses} << QStringList{"phy", "bio"} << QStringList{"Physics", "Biology"} << true;
        // Ids and titles are paired by position. With two ids and one title, "chem" has no partner
        // and its id stands in, rather than the course being dropped.
        QTest::newRow("short title list shows the id") << QList{card("x", {"phy", "chem"}, {"Physics"})}
                                                       << QStringList{"phy", "chem"} << QStringList{"Physics", "chem"} << true;
        // "phy" is first seen as "Phy" and later as "Physics". The last title is shown, but the
        // course keeps its place before "bio".
        QTest::newRow("a later title wins, the place stays")
            << QList{card("x", {"phy", "bio"}, {"Phy", "Bio"}), card("y", {"phy"}, {"Physics"})} << QStringList{"phy", "bio"}
            << QStringList{"Physics", "Bio"} << true;
        QTest::newRow("no cards") << QList<LiveTestCard>{} << QStringList{} << QStringList{} << false;
    }
    void courseFilter()
    {
        QFETCH(QList<LiveTestCard>, cards);
        QFETCH(QStringList, courseIds);
        QFETCH(QStringList, titles);
        QFETCH(bool, showsRow);
        // Ids and names are taken apart again so that order and titles fail separately and with a
        // readable difference.
        const QList<CourseOption> courses = LiveTestsFilter::coursesOf(cards);
        QStringList ids, names;
        for (const auto &course : courses) {
            ids.append(course.courseId);
            names.append(course.title);
        }
        QCOMPARE(ids, courseIds);
        QCOMPARE(names, titles);
        QCOMPARE(LiveTestsFilter::showsRowFor(courses), showsRow);
    }

    void filterKeepsOrderAndMayLeaveNothing()
    {
        const QList<LiveTestCard> cards = {twoCourses, oneCourse, card("z", {"bio"}, {"Biology"})};
        // An empty choice lets every card through in the given order. That is different from an id
        // no card has, which leaves nothing instead of falling back to all.
        QCOMPARE(idsOf(LiveTestsFilter::passing(cards, std::nullopt)), (QStringList{"t2", "t1", "z"}));
        QCOMPARE(idsOf(LiveTestsFilter::passing(cards, QStringLiteral("bio"))), (QStringList{"t2", "z"}));
        QCOMPARE(idsOf(LiveTestsFilter::passing(cards, QStringLiteral("gone"))), QStringList{});
    }

    void filterStartsAtAllAndFollowsTheList()
    {
        LiveTestsFilter filter;
        filter.setCards({twoCourses, oneCourse});
        QVERIFY(filter.allCourses());
        filter.choose(QStringLiteral("bio"));
        // Only the two-course card carries "bio".
        QCOMPARE(filter.cardList().size(), 1);
        // After a refresh the chosen course has no tests left: an empty grid, still filtered.
        filter.setCards({oneCourse});
        // The choice outlives the new list. Dropping it silently would show tests of other courses
        // under a filter the teacher still believes in.
        QVERIFY(!filter.allCourses());
        QVERIFY(filter.cardList().isEmpty());
        // One course is left, so the row is hidden although a filter is still set; `chooseAll`
        // then brings the one card back.
        QVERIFY(!filter.showsRow());
        filter.chooseAll();
        QCOMPARE(filter.cardList().size(), 1);
    }

    void initialTab_data()
    {
        QTest::addColumn<QVariantMap>("query");
        QTest::addColumn<int>("tab");
        QTest::newRow("none") << QVariantMap{} << 0;
        QTest::newRow("past") << QVariantMap{{"tab", "past"}} << 1;
        QTest::newRow("other value") << QVariantMap{{"tab", "live"}} << 0;
        // The value is compared exactly. Anything but "past" in lower case opens the first tab,
        // including a missing key.
        QTest::newRow("case matters") << QVariantMap{{"tab", "Past"}} << 0;
    }
    void initialTab()
    {
        QFETCH(QVariantMap, query);
        QFETCH(int, tab);
        QCOMPARE(HomeRules::initialTab(query), tab);
    }

    void pastRunTile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasAverage");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("showsAverage");
        QTest::newRow("finished with average") << int(SessionStatus::Finished) << true << int(HomeRules::OpenResult) << true;
        QTest::newRow("finished without average") << int(SessionStatus::Finished) << false << int(HomeRules::OpenResult) << false;
        // The average is set in this row and still not shown: only a finished run shows one, and
        // only if it has one. Runs in Lobby or Running can be opened again as runs, and cancelled
        // ones lead nowhere.
        QTest::newRow("lobby") << int(SessionStatus::Lobby) << true << int(HomeRules::OpenRun) << false;
        QTest::newRow("running") << int(SessionStatus::Running) << true << int(HomeRules::OpenRun) << false;
        QTest::newRow("cancelled") << int(SessionStatus::Cancelled) << true << int(HomeRules::NoAction) << false;
    }
    void pastRunTile()
    {
        QFETCH(int, status);
        QFETCH(bool, hasAverage);
        QFETCH(int, action);
        QFETCH(bool, showsAverage);
        // The status passes through the table as int and is cast back here, so a row may hold only
        // values of the enum.
        LiveTestSession s = session(QStringLiteral("s1"), SessionStatus::Value(status));
        if (hasAverage)
            s.averagePercent = 71.5;
        QCOMPARE(int(HomeRules::pastRunAction(s)), action);
        QCOMPARE(HomeRules::showsAverage(s), showsAverage);
    }

    void pastRunAudience()
    {
        LiveTestSession s = session(QStringLiteral("s1"), SessionStatus::Finished);
        // No batch names means the run went to everybody, so the text is not left empty.
        QCOMPARE(HomeRules::audienceOf(s), QStringLiteral("All students"));
        s.batchNames = QStringList{QStringLiteral("Morning"), QStringLiteral("Evening")};
        QCOMPARE(HomeRules::audienceOf(s), QStringLiteral("Morning, Evening"));
        QCOMPARE(HomeRules::pastRunDetails(s), QStringLiteral("Morning, Evening"));
        // The whole-course flag wins over batch names that are still present in the session.
        s.wholeCourse = true;
        QCOMPARE(HomeRules::audienceOf(s), QStringLiteral("All students"));

        // The arguments come back inside a QVariant. If it held another type, `value` would return
        // a default RunArgs and the first comparison below would fail.
        const RunArgs args = HomeRules::runArgsOf(session(QStringLiteral("s9"), SessionStatus::Running, 30)).value<RunArgs>();
        QCOMPARE(args.sessionId, QStringLiteral("s9"));
        QCOMPARE(args.title, QStringLiteral("Run s9"));
        QCOMPARE(args.questionCount, 7);
        QCOMPARE(args.invited, 30);
    }

    void textSizes_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("selected");
        QTest::newRow("100") << 1.0 << 1.0;
        QTest::newRow("175") << 1.75 << 1.75;
        // A scale that is not on offer selects 100%, not the nearest size: 2.0 gives 1.0 although
        // 1.75 is closer.
        QTest::newRow("0.9 from an old store shows 100") << 0.9 << 1.0;
        QTest::newRow("2.0 shows 100") << 2.0 << 1.0;
    }
    void textSizes()
    {
        QFETCH(double, scale);
        QFETCH(double, selected);
        QCOMPARE(SettingsRules::selectedTextSize(scale), selected);
        QStringList labels;
        for (const QVariant &size : SettingsRules::textSizes())
            labels.append(SettingsRules::textSizeLabel(size.toDouble()));
        // The offered sizes are the same in each row, whatever scale is stored; an unknown scale
        // is not added to the list.
        QCOMPARE(labels, (QStringList{"100%", "125%", "150%", "175%"}));
    }

    void companies()
    {
        // The rules take the company list as a QVariant holding a QVariantList, so each company
        // has to be wrapped as well.
        const QVariantList one = {QVariant::fromValue(Company{.companyId = "c1", .name = "Sunrise", .roleName = "Teacher"})};
        QVariantList two = one;
        two.append(QVariant::fromValue(Company{.companyId = "c2", .name = "Lakeview", .roleName = ""}));
        QCOMPARE(SettingsRules::activeCompanyName(QVariant(two), "c2"), QStringLiteral("Lakeview"));
        // An id that is not in the list gives an empty name, not the first company's. An invalid
        // QVariant, standing for a list not there yet, does the same and allows no switching.
        QCOMPARE(SettingsRules::activeCompanyName(QVariant(two), "c9"), QString());
        QCOMPARE(SettingsRules::activeCompanyName(QVariant(), "c1"), QString());
        // Switching needs a second company to switch to.
        QVERIFY(!SettingsRules::canSwitch(QVariant(one)));
        QVERIFY(SettingsRules::canSwitch(QVariant(two)));
        QVERIFY(!SettingsRules::canSwitch(QVariant()));
    }

    void autoChips_data()
    {
        QTest::addColumn<int>("revealSeconds");
        QTest::addColumn<int>("startSeconds");
        QTest::addColumn<QList<int>>("pauses");
        QTest::addColumn<QStringList>("startLabels");
        const QStringList standardStarts = {"When I press Start", "By itself after 1 minute", "By itself after 2 minutes",
                                            "By itself after 5 minutes", "By itself after 10 minutes"};
        // Values already on offer are not added twice: pause 8 and start 0 leave both lists as
        // they are. A start of 0 seconds is the choice to start by hand.
        QTest::newRow("standard values") << 8 << 0 << QList<int>{5, 8, 10, 15, 20, 30} << standardStarts;
        // A stored value outside the standard list gets a chip of its own, in sorted place, so the
        // current setting can be shown as selected. The start of 60 here is a standard value and
        // adds none.
        QTest::newRow("reveal 12 sits between 10 and 15") << 12 << 60 << QList<int>{5, 8, 10, 12, 15, 20, 30} << standardStarts;
        // 90 s is not a whole number of minutes, so the label stays in seconds. It is sorted by
        // its value, between 60 and 120.
        QTest::newRow("start 90 shows in seconds")
            << 8 << 90 << QList<int>{5, 8, 10, 15, 20, 30}
            << QStringList{"When I press Start",        "By itself after 1 minute",  "90 s",
                           "By itself after 2 minutes", "By itself after 5 minutes", "By itself after 10 minutes"};
        // 180 s is exactly 3 minutes and is written like the standard chips, between 2 and 5
        // minutes.
        QTest::newRow("start 180 shows in minutes")
            << 8 << 180 << QList<int>{5, 8, 10, 15, 20, 30}
            << QStringList{"When I press Start",        "By itself after 1 minute",  "By itself after 2 minutes",
                           "By itself after 3 minutes", "By itself after 5 minutes", "By itself after 10 minutes"};
    }
    void autoChips()
    {
        QFETCH(int, revealSeconds);
        QFETCH(int, startSeconds);
        QFETCH(QList<int>, pauses);
        QFETCH(QStringList, startLabels);
        QCOMPARE(AutoChoices::pauseSeconds(revealSeconds), pauses);
        QStringList labels;
        // Labels are built from the list the rule returns, so one comparison covers the inserted
        // value, its place and its wording.
        for (const int seconds : AutoChoices::startSeconds(startSeconds))
            labels.append(AutoChoices::startLabel(seconds));
        QCOMPARE(labels, startLabels);
    }

    void autoRunsAlone_data()
    {
        QTest::addColumn<bool>("reveal");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("alone");
        // A run goes by itself only if all three parts do. The rows below switch off one at a
        // time, and each is enough to make the answer false; for the start, 0 seconds is the off
        // value.
        QTest::newRow("all on, timed start") << true << true << 60 << true;
        QTest::newRow("start by hand") << true << true << 0 << false;
        QTest::newRow("reveal by hand") << false << true << 60 << false;
        QTest::newRow("next by hand") << true << false << 60 << false;
    }
    void autoRunsAlone()
    {
        QFETCH(bool, reveal);
        QFETCH(bool, next);
        QFETCH(int, start);
        QFETCH(bool, alone);
        const AutoSettings settings{.autoReveal = reveal, .autoNext = next, .revealSeconds = 8, .autoStartSeconds = start};
        QCOMPARE(AutoChoices::runsAlone(settings), alone);
    }

    void autoNextOffKeepsThePause()
    {
        const AutoSettings on{.autoReveal = false, .autoNext = true, .revealSeconds = 12, .autoStartSeconds = 0};
        // Switching off returns changed settings and keeps the 12 seconds, so switching on again
        // can offer the same pause.
        const AutoSettings off = AutoChoices::withAutoNext(on, false);
        QVERIFY(!off.autoNext);
        QCOMPARE(off.revealSeconds, 12);
        QCOMPARE(AutoChoices::withRevealSeconds(on, 12), on); // choosing the selected chip keeps it
    }

    // The first batch list decides the opening state, once.
    void pickerFirstData_data()
    {
        QTest::addColumn<QList<LiveTestBatch>>("batches");
        QTest::addColumn<bool>("wholeCourseChosen");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<bool>("ready");
        // Without batches the whole course is the only audience possible, so it is chosen at once
        // and the teacher can start.
        QTest::newRow("no batches: whole course, ready") << QList<LiveTestBatch>{} << true << QStringList{} << true;
        // A single batch is ticked ahead, but the audience stays open: a tick alone does not make
        // the choice ready, the teacher still has to say who gets the test.
        QTest::newRow("one batch: ticked, not chosen")
            << QList{batch("a", "phy", "Physics", 20)} << false << QStringList{"a"} << false;
        QTest::newRow("several: nothing") << threeBatches << false << QStringList{} << false;
    }
    void pickerFirstData()
    {
        QFETCH(QList<LiveTestBatch>, batches);
        QFETCH(bool, wholeCourseChosen);
        QFETCH(QStringList, ticked);
        QFETCH(bool, ready);
        BatchChoice choice(QStringLiteral("t1"));
        choice.setCard(oneCourse);
        choice.seeBatches(batches);
        // `audience()` is empty until chosen, and an empty optional compares unequal to
        // WholeCourse, so unchosen rows give false here.
        QCOMPARE(choice.audience() == Audience::WholeCourse, wholeCourseChosen);
        QCOMPARE(choice.selectedBatchIds(), ticked);
        QCOMPARE(choice.ready(), ready);
        // A re-fetch does not apply the rule again.
        choice.seeBatches({});
        // The second list is empty, which as a first list would have chosen the whole course. The
        // audience staying open shows the rule ran only once, and a ticked batch also stays
        // although the new list lacks it.
        QCOMPARE(choice.selectedBatchIds(), ticked);
        // In the row without batches the audience was already set by the first call, so this check
        // would not hold there.
        if (!batches.isEmpty())
            QVERIFY(!choice.audience());
    }

    void pickerOneBatchThenBatches()
    {
        BatchChoice choice(QStringLiteral("t1"));
        choice.setCard(oneCourse);
        choice.seeBatches({batch("a", "phy", "Physics", 20)});
        QCOMPARE(choice.summary(), QStringLiteral("Who gets it?"));
        // The tick set when the list arrived counts as soon as batches are chosen, with no further
        // press. The summary also pins the singular "1 batch".
        choice.choose(Audience::Batches);
        QVERIFY(choice.ready());
        QCOMPARE(choice.summary(), QStringLiteral("1 batch · 20 students"));
    }

    // Summary and readiness for each audience.
    void pickerSummary_data()
    {
        QTest::addColumn<bool>("withCard");
        // -1 means `choose` is not called at all. As three batches decide nothing by themselves,
        // the audience then stays empty.
        QTest::addColumn<int>("audience"); // -1 none, 0 whole course, 1 batches
        QTest::addColumn<QStringList>("untickCourses");
        QTest::addColumn<QStringList>("tickBatches");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("ready");
        QTest::newRow("unchosen") << true << -1 << QStringList{} << QStringList{} << "Who gets it?" << false;
        QTest::newRow("whole, both courses")
            << true << 0 << QStringList{} << QStringList{} << "All students of Physics, Biology" << true;
        QTest::newRow("whole, one course left")
            << true << 0 << QStringList{"phy"} << QStringList{} << "All students of Biology" << true;
        // Courses start ticked, so toggling both leaves none. The audience is chosen but the
        // choice is not ready, and the text says what is missing.
        QTest::newRow("whole, no course left")
            << true << 0 << QStringList{"phy", "bio"} << QStringList{} << "Pick at least one course" << false;
        // Choosing batches without a tick reads the same as no choice at all and is not ready
        // either.
        QTest::newRow("batches, none ticked") << true << 1 << QStringList{} << QStringList{} << "Who gets it?" << false;
        // Batch a has 20 students and b has 1, which makes 21.
        QTest::newRow("batches, two ticked")
            << true << 1 << QStringList{} << QStringList{"a", "b"} << "2 batches · 21 students" << true;
        // Without a card the course titles are gathered from the batches. Physics occurs twice
        // there and is named once.
        QTest::newRow("no card: course text from batches")
            << false << 0 << QStringList{} << QStringList{} << "All students of Physics, Biology" << true;
    }
    void pickerSummary()
    {
        QFETCH(bool, withCard);
        QFETCH(int, audience);
        QFETCH(QStringList, untickCourses);
        QFETCH(QStringList, tickBatches);
        QFETCH(QString, summary);
        QFETCH(bool, ready);
        BatchChoice choice(QStringLiteral("t2"));
        if (withCard)
            choice.setCard(twoCourses);
        choice.seeBatches(threeBatches);
        // The audience is chosen after the batches are seen, as on the screen, and before the
        // toggles that refine it.
        if (audience >= 0)
            choice.choose(audience == 0 ? Audience::WholeCourse : Audience::Batches);
        for (const QString &course : untickCourses)
            choice.toggleCourse(course);
        for (const QString &id : tickBatches)
            choice.toggleBatch(id);
        QCOMPARE(choice.summary(), summary);
        QCOMPARE(choice.ready(), ready);
        // A start request exists exactly when the choice is ready. Code that sends one can depend
        // on this instead of checking the selection again.
        QCOMPARE(choice.startRequest().has_value(), ready);
    }

    void pickerGroups()
    {
        // Same title, two course ids: one group. Empty title: grouped by id.
        BatchChoice choice(QStringLiteral("t"));
        // Batches a and c meet under "Physics" despite different course ids; b and d have no title
        // and meet under their id "bio". Groups follow the order in which they are first seen.
        choice.seeBatches({batch("a", "phy", "Physics", 3), batch("b", "bio", "", 4), batch("c", "phy2", "Physics", 5),
                           batch("d", "bio", "", 1)});
        const QList<BatchGroup> groups = choice.groups();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].key, QStringLiteral("Physics"));
        QCOMPARE(groups[0].batches.size(), 2);
        QCOMPARE(groups[1].key, QStringLiteral("bio"));

        choice.toggleBatch(QStringLiteral("c"));
        choice.toggleBatch(QStringLiteral("b"));
        // Only c of the Physics group is ticked, a is not.
        QVERIFY(!choice.groupAllTicked(QStringLiteral("Physics")));
        choice.toggleGroup(QStringLiteral("Physics")); // "Select all" ticks the rest
        // The missing batch a is added at the end. Ticks made earlier keep their order, and b,
        // which is in the other group, stays between them.
        QCOMPARE(choice.selectedBatchIds(), (QStringList{"c", "b", "a"}));
        QVERIFY(choice.groupAllTicked(QStringLiteral("Physics")));
        choice.toggleGroup(QStringLiteral("Physics")); // "Clear" leaves the other group alone
        // With the whole group ticked, the same call takes c and a out again and leaves b.
        QCOMPARE(choice.selectedBatchIds(), QStringList{"b"});
    }

    void pickerStartRequest_data()
    {
        QTest::addColumn<LiveTestCard>("testCard");
        QTest::addColumn<int>("audience");
        QTest::addColumn<QStringList>("toggles"); // course ids for whole course, batch ids for batches
        QTest::addColumn<bool>("wholeCourse");
        QTest::addColumn<QStringList>("courseIds");
        QTest::addColumn<QStringList>("batchIds");
        // With one course there is nothing to narrow down, so the list stays empty and the
        // whole-course flag says enough.
        QTest::newRow("single course sends no course ids")
            << oneCourse << 0 << QStringList{} << true << QStringList{} << QStringList{};
        // Toggling "phy" twice unticks and ticks it again. If ids were sent in ticking order the
        // result would be bio, phy; the expected phy, bio is the order of the card.
        QTest::newRow("several courses in the test's order")
            << twoCourses << 0 << QStringList{"phy", "phy"} << true << QStringList{"phy", "bio"} << QStringList{};
        QTest::newRow("one of two courses") << twoCourses << 0 << QStringList{"phy"} << true << QStringList{"bio"}
                                            << QStringList{};
        // Batches work the other way round: they go out in the order of ticking, c before a,
        // although the list has a first.
        QTest::newRow("batches in ticking order")
            << twoCourses << 1 << QStringList{"c", "a"} << false << QStringList{} << QStringList{"c", "a"};
    }
    void pickerStartRequest()
    {
        QFETCH(LiveTestCard, testCard);
        QFETCH(int, audience);
        QFETCH(QStringList, toggles);
        QFETCH(bool, wholeCourse);
        QFETCH(QStringList, courseIds);
        QFETCH(QStringList, batchIds);
        BatchChoice choice(testCard.id);
        choice.setCard(testCard);
        choice.seeBatches(threeBatches);
        choice.choose(audience == 0 ? Audience::WholeCourse : Audience::Batches);
        // The same column holds course ids or batch ids, so the audience decides which toggle
        // receives them.
        for (const QString &id : toggles)
            audience == 0 ? choice.toggleCourse(id) : choice.toggleBatch(id);
        const auto request = choice.startRequest();
        // Must hold before the request is read below. A row that is not ready belongs in
        // pickerSummary_data instead.
        QVERIFY(request);
        QCOMPARE(request->testId, testCard.id);
        QCOMPARE(request->wholeCourse, wholeCourse);
        QCOMPARE(request->courseIds, courseIds);
        QCOMPARE(request->batchIds, batchIds);
    }

    // Three sources, the later one winning: the defaults while there is no card, then the settings
    // saved with the card, then what the teacher sets for this run.
    void pickerAutoSettings()
    {
        BatchChoice choice(QStringLiteral("t"));
        QCOMPARE(choice.effectiveAuto(), AutoSettings());
        // A copy, because `oneCourse` is shared by the other tests.
        LiveTestCard saved = oneCourse;
        saved.autoSettings = AutoSettings{.autoReveal = true, .autoNext = false, .revealSeconds = 10, .autoStartSeconds = 0};
        choice.setCard(saved);
        QCOMPARE(choice.effectiveAuto(), saved.autoSettings);
        const AutoSettings chosen{.autoReveal = true, .autoNext = true, .revealSeconds = 15, .autoStartSeconds = 60};
        choice.setAutoOverride(chosen);
        QCOMPARE(choice.effectiveAuto(), chosen);
        // The empty list makes the whole course the audience and so the choice ready; without it
        // there would be no start request to read.
        choice.seeBatches({});
        QCOMPARE(choice.startRequest()->autoSettings, chosen);
    }

    void pickerRunArgs_data()
    {
        QTest::addColumn<bool>("withCard");
        QTest::addColumn<int>("audience");
        QTest::addColumn<QString>("sessionTitle");
        QTest::addColumn<int>("invited");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("questionCount");
        QTest::addColumn<int>("expectedInvited");
        // A title and an invited count given by the session are used as they are. The number of
        // questions comes from the card, 12, not from the session's own 7.
        QTest::newRow("back end's values") << true << 1 << "Run" << 40 << "Run" << 12 << 40;
        QTest::newRow("no title: the card's") << true << 0 << "" << 40 << "Test t2" << 12 << 40;
        // 0 invited is replaced by the ticked students, 20 in a plus 5 in c. For the whole course
        // the 0 stays, as the next row shows, because ticks say nothing about that audience.
        QTest::newRow("0 invited for batches: ticked students") << true << 1 << "Run" << 0 << "Run" << 12 << 25;
        QTest::newRow("0 invited for the course stays") << true << 0 << "Run" << 0 << "Run" << 12 << 0;
        // Without a card there is nothing to fill the gaps from: the title stays empty and the
        // question count is 0.
        QTest::newRow("no card") << false << 0 << "" << 9 << "" << 0 << 9;
    }
    void pickerRunArgs()
    {
        QFETCH(bool, withCard);
        QFETCH(int, audience);
        QFETCH(QString, sessionTitle);
        QFETCH(int, invited);
        QFETCH(QString, title);
        QFETCH(int, questionCount);
        QFETCH(int, expectedInvited);
        BatchChoice choice(QStringLiteral("t2"));
        if (withCard)
            choice.setCard(twoCourses);
        choice.seeBatches(threeBatches);
        choice.choose(audience == 0 ? Audience::WholeCourse : Audience::Batches);
        // Both batches are ticked in every row, also for the whole course, where they must not
        // affect the invited count.
        choice.toggleBatch(QStringLiteral("a"));
        choice.toggleBatch(QStringLiteral("c"));
        LiveTestSession started = session(QStringLiteral("ses-1"), SessionStatus::Lobby, invited);
        started.title = sessionTitle;
        const RunArgs args = choice.runArgsOf(started);
        QCOMPARE(args.sessionId, QStringLiteral("ses-1"));
        QCOMPARE(args.title, title);
        QCOMPARE(args.questionCount, questionCount);
        QCOMPARE(args.invited, expectedInvited);
    }

    // The picker must stay usable when the card is not known: the title is a general question, and
    // the whole course can still be started.
    void pickerWithoutCard()
    {
        BatchChoice choice(QStringLiteral("t"));
        choice.seeBatches(threeBatches);
        QCOMPARE(choice.title(), QStringLiteral("Who takes this test?"));
        QVERIFY(!choice.severalCourses());
        choice.choose(Audience::WholeCourse);
        choice.toggleCourse(QStringLiteral("phy")); // nothing to untick without a card
        QVERIFY(choice.ready());
        // An empty list together with the whole-course audience; "phy" from the toggle above must
        // not end up in the request.
        QCOMPARE(choice.startRequest()->courseIds, QStringList{});
    }
};

QB_TEST_GUILESS_MAIN(TestScreenRules)
#include "test_screen_rules.moc"
