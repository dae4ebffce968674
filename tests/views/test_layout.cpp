/*
 * Walks the teacher's and the class's screens at several window sizes, text sizes and scripts, and
 * checks the layout at each stop. A test slot takes a Cell from its data function, builds a
 * Program for it, and steers that by clicks, routes and pushed events. One Inspector per slot
 * collects the faults of the whole walk and the slot fails on them only in its last line, so a
 * single run lists the faults of all the screens it reached. Steps wait for a named item or a
 * controller state before they inspect, because a look taken too early would judge the screen
 * before.
 */
#include "layout_scenes.h"
#include "test_main.h"

#include <QQuickItem>
#include <QTemporaryDir>

using namespace LayoutScenes;
using LayoutContent::Script;

namespace {

// CTest runs the smallest and the largest window at 100 and 175 %, each in another script;
// QB_LAYOUT_MATRIX=full (scripts/layout-matrix) runs every size, text size and script.
QList<Cell> cells()
{
    // An unset variable reads as an empty array, so a plain run takes the four cells below. The
    // full matrix is 3 scripts x 6 sizes x 4 text sizes = 72 cells, and each of the four test
    // slots goes through all of them.
    if (qgetenv("QB_LAYOUT_MATRIX") == "full") {
        // Script by script, so that a run stopped early has still seen every size and text size.
        QList<Cell> all;
        // The order of the loops is the order of the rows: the first 24 cells are all Latin, and
        // within them the four text sizes of 1024x640 come first.
        for (const Script script : {Script::Latin, Script::Devanagari, Script::Tamil})
            for (const QSize size :
                 {QSize(1024, 640), QSize(1024, 768), QSize(1280, 720), QSize(1366, 768), QSize(1440, 900), QSize(1920, 1080)})
                for (const double scale : {1.0, 1.25, 1.5, 1.75})
                    all << Cell{size, scale, script};
        return all;
    }
    // Tamil is paired with the tightest case, the small window at 175 %, while Devanagari gets the
    // large window at 100 %. A change here alters which script meets which size in every slot.
    return {Cell{{1024, 640}, 1.0, Script::Latin}, Cell{{1024, 640}, 1.75, Script::Tamil},
            Cell{{1920, 1080}, 1.0, Script::Devanagari}, Cell{{1920, 1080}, 1.75, Script::Latin}};
}

// The names handed to LayoutCheck::onStage() for all question shapes. A question has either
// options or a numeric answer, so on a given screen some of these names match nothing; "option.*"
// is a pattern that stands for however many options there are.
const QStringList questionWhole{QStringLiteral("question.text"), QStringLiteral("option.*"), QStringLiteral("question.numeric"), QStringLiteral("question.number")};

} // namespace

// Each slot runs once per cell and builds its own Program, so a wait that times out ends that row
// alone and the next cell starts afresh. The temporary home lasts as long as the test object and
// is removed with it.
class TestLayout : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    void addCells()
    {
        // The four data functions share this table, so a new cell reaches all the slots at once.
        // The row is named after the cell, which is what tells a failure in one size or script
        // from another.
        QTest::addColumn<Cell>("cell");
        for (const Cell &cell : cells())
            QTest::newRow(qPrintable(cell.name())) << cell;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Saved reports land in a Downloads folder of the test's own.
        qputenv("HOME", m_home.path().toLocal8Bit());
        // Qt looks up the Downloads folder through the user's directory settings under
        // XDG_CONFIG_HOME. With HOME changed alone, a value inherited from the session could still
        // lead to the real folder.
        qputenv("XDG_CONFIG_HOME", m_home.path().toLocal8Bit());
    }

    void teacherScreens_data() { addCells(); }
    void teacherScreens()
    {
        QFETCH(Cell, cell);
        // Declared outside the block below because it has to outlive both programs: the login
        // screen's faults count in the same final check as the rest.
        Inspector inspect(cell);
        {
            // The second argument brings the program up at the login screen. The block destroys
            // this program before the one for the other screens is built.
            Program login(cell, false);
            QVERIFY(login.harness.show());
            QTRY_VERIFY(login.find(QStringLiteral("login.submit")));
            // Nothing has been typed, so pressing the button is enough to bring up the error box,
            // and the form is inspected with that box in it.
            login.click(QStringLiteral("login.submit"));
            QTRY_VERIFY(login.find(QStringLiteral("login.error")));
            inspect(login, QStringLiteral("login"));
        }
        Program program(cell);
        QVERIFY(program.harness.show());
        // Waits for a tile rather than for the page, since the page can stand there before its
        // list has been loaded.
        QTRY_VERIFY(program.find(QStringLiteral("home.test.t-3")));
        inspect(program, QStringLiteral("home-live"));
        program.click(QStringLiteral("home.tab.past"));
        QTRY_VERIFY(program.find(QStringLiteral("home.run.s-3")));
        inspect(program, QStringLiteral("home-past"));

        program.click(QStringLiteral("home.account"));
        QTRY_VERIFY(program.find(QStringLiteral("settings.switchCoaching")));
        inspect(program, QStringLiteral("settings"));
        program.click(QStringLiteral("settings.switchCoaching"));
        QTRY_VERIFY(program.find(QStringLiteral("company.c2")));
        inspect(program, QStringLiteral("settings-coaching"));
        // Two layers are open, the coaching list above the settings. Each Escape closes one, and
        // the wait between them makes sure that the second key press goes to the settings and not
        // to a list still closing.
        QTest::keyClick(program.harness.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!program.find(QStringLiteral("company.c2")));
        QTest::keyClick(program.harness.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!program.find(QStringLiteral("settings.signOut")));

        const LiveTestCard card
            = LiveTestCard::fromJson(testCard(QStringLiteral("t-1"), program.texts.title, program.texts.course, 12));
        // The card travels with the route as its extra value. It is kept in a variable because the
        // same start page is opened again further down, then with the report notice showing.
        program.harness.providers.routerProvider()->push(Routes::start(card.id), QVariant::fromValue(card));
        QTRY_VERIFY(program.find(QStringLiteral("batches.page")));
        inspect(program, QStringLiteral("picker"));
        // The audience choices reshape the picker, so it is inspected three times: before a
        // choice, with the courses and with the batches.
        program.click(QStringLiteral("audience.whole"));
        QTRY_VERIFY(program.find(QStringLiteral("audience.courses")));
        inspect(program, QStringLiteral("picker-courses"));
        program.click(QStringLiteral("audience.batches"));
        QTRY_VERIFY(program.find(QStringLiteral("batch.b5")));
        inspect(program, QStringLiteral("picker-batches"));

        program.harness.providers.routerProvider()->go(Routes::result(QStringLiteral("s-1")));
        QTRY_VERIFY(program.find(QStringLiteral("result.questions")));
        inspect(program, QStringLiteral("result"));
        // Saves a report into the temporary home set in initTestCase(), and its notice turns up as
        // a toast.
        program.click(QStringLiteral("result.download"));
        QTRY_VERIFY(program.find(QStringLiteral("toast.dismiss")));
        inspect(program, QStringLiteral("result-report-saved"));
        // The notice stays until dismissed: the pages and dialogs after it keep clear of it.
        program.harness.providers.routerProvider()->go(Routes::home());
        QTRY_VERIFY(program.find(QStringLiteral("home.account")));
        program.click(QStringLiteral("home.account"));
        QTRY_VERIFY(program.find(QStringLiteral("settings.signOut")));
        inspect(program, QStringLiteral("settings-report-saved"));
        QTest::keyClick(program.harness.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!program.find(QStringLiteral("settings.signOut")));
        program.harness.providers.routerProvider()->push(Routes::start(card.id), QVariant::fromValue(card));
        QTRY_VERIFY(program.find(QStringLiteral("audience.whole")));
        // Chosen without a press (the choice may stand under the bottom bar): a button that
        // can be pressed is one the check looks under.
        QMetaObject::invokeMethod(program.find(QStringLiteral("audience.whole")), "clicked");
        QTRY_VERIFY(program.find(QStringLiteral("batches.open"))->isEnabled());
        inspect(program, QStringLiteral("picker-report-saved"));
        // Proves that the notice outlasted the route changes. Had it gone earlier, the
        // "-report-saved" stops above would have passed without anything to keep clear of.
        QVERIFY(program.find(QStringLiteral("toast.dismiss")));
        program.click(QStringLiteral("toast.dismiss"));

        program.harness.providers.routerProvider()->go(QStringLiteral("/nowhere"));
        // A fixed wait, as the step names no item of this page to wait for.
        QTest::qWait(200);
        inspect(program, QStringLiteral("not-found"));
        // The only place where layout faults fail this slot. A return before it, from a wait that
        // timed out, leaves the faults found so far in the log alone.
        QVERIFY2(inspect.faults().isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(inspect.faults().size())));
    }

    void lobby_data() { addCells(); }
    void lobby()
    {
        QFETCH(Cell, cell);
        Inspector inspect(cell);
        Program program(cell);
        QVERIFY(program.openRun());
        // Built after openRun(), because it needs the stage of the open run. The stops on the
        // lobby itself use it, while the dialog and the menu are inspected with the default
        // options.
        LayoutCheck::Options options
            = LayoutCheck::onStage(program.stage(), {QStringLiteral("lobby.count"), QStringLiteral("lobby.joinedOf")});
        inspect(program, QStringLiteral("lobby-0"), options);
        program.click(QStringLiteral("lobby.start"));
        QTRY_VERIFY(program.find(QStringLiteral("confirm.no")));
        inspect(program, QStringLiteral("lobby-confirm-start"));
        // Answering no keeps the run in its lobby, which the larger lobbies below depend on.
        program.click(QStringLiteral("confirm.no"));
        QTRY_VERIFY(!program.find(QStringLiteral("confirm.no")));

        // Each lobby replaces the one before. Waiting for the controller's count, 30 here and 990
        // later, shows that the event has been taken in before the screen is judged.
        program.push(LobbyEvent{program.lobbyOf(40, 30)});
        QTRY_COMPARE(program.controller()->joined(), 30);
        inspect(program, QStringLiteral("lobby-40"), options);
        program.click(QStringLiteral("stage.menu"));
        QTRY_VERIFY(program.find(QStringLiteral("stage.cancel")));
        inspect(program, QStringLiteral("lobby-menu"));
        QTest::keyClick(program.harness.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!program.find(QStringLiteral("stage.cancel")));

        program.push(LobbyEvent{program.lobbyOf(1000, 990)});
        QTRY_COMPARE(program.controller()->joined(), 990);
        // The connection drops while the lobby is at its fullest, so the reconnecting notice has
        // to find room beside 990 joined students.
        program.push(ConnectionEvent{false});
        QTRY_VERIFY(program.find(QStringLiteral("stage.reconnecting")));
        inspect(program, QStringLiteral("lobby-1000-reconnecting"), options);
        QVERIFY2(inspect.faults().isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(inspect.faults().size())));
    }

    void questions_data() { addCells(); }
    void questions()
    {
        QFETCH(Cell, cell);
        Inspector inspect(cell);
        Program program(cell);
        // Set before openRun(), since the run starts from this snapshot: the 30 who have joined
        // match the 30 names and the "17 of 30" used below.
        program.hub->snapshot.lobby = program.lobbyOf(40, 30);
        QVERIFY(program.openRun());
        const LayoutCheck::Options options = LayoutCheck::onStage(program.stage(), questionWhole);
        // Each shape gives the type, the number of options, whether there is a passage, the
        // picture's path or null, and whether the texts are long. A numeric question has 0
        // options. The first part of each entry becomes the start of the three stop names, such as
        // "single-open", "single-locked" and "single-revealed".
        const QList<QPair<QString, QuestionShape>> shapes{
            {QStringLiteral("single"), {QuestionType::Single, 4, false, nullptr, false}},
             {QStringLiteral("multi-six-passage-picture"), {QuestionType::Multi, 6, true, "/pictures/flight.png", false}},
              {QStringLiteral("truefalse-picture"), {QuestionType::TrueFalse, 2, false, "/pictures/tall.png", false}},
               {QStringLiteral("numeric-passage"), {QuestionType::Numeric, 0, true, nullptr, false}},
                {QStringLiteral("numeric-picture"), {QuestionType::Numeric, 0, false, "/pictures/flight.png", false}},
                 {QStringLiteral("long-texts"), {QuestionType::Single, 4, false, nullptr, true}},
                };
        const QStringList names = LayoutContent::namesOf(cell.script, 30);
        for (int i = 0; i < shapes.size(); ++i) {
            const LiveQuestion question = questionOf(program.texts, i, shapes[i].second);
            program.push(QuestionEvent{question});
            QTRY_COMPARE(program.controller()->phase(), RunPhase::Question);
            QTRY_VERIFY(program.find(QStringLiteral("question.text")));
            // From the second shape on, an item called question.text is already there from the
            // question before, so finding it proves nothing. Only the text itself shows that the
            // new question has arrived, which is why the wait ends with it.
            QTRY_COMPARE(program.text(QStringLiteral("question.text")), question.text);
            program.push(AnsweredEvent{AnsweredCount{.count = 17, .of = 30, .questionId = {}}});
            inspect(program, shapes[i].first + QStringLiteral("-open"), options);
            // The events go in the order of a run: open, locked, revealed. Each phase is awaited
            // before its inspection, so a stop can't be judged under the wrong name.
            program.push(LockedEvent{question.id});
            QTRY_COMPARE(program.controller()->phase(), RunPhase::Locked);
            inspect(program, shapes[i].first + QStringLiteral("-locked"), options);
            program.push(RevealedEvent{revealOf(question, names)});
            QTRY_COMPARE(program.controller()->phase(), RunPhase::Revealed);
            inspect(program, shapes[i].first + QStringLiteral("-revealed"), options);
        }
        program.click(QStringLiteral("stage.menu"));
        QTRY_VERIFY(program.find(QStringLiteral("stage.endNow")));
        inspect(program, QStringLiteral("question-menu"));
        program.click(QStringLiteral("stage.endNow"));
        QTRY_VERIFY(program.find(QStringLiteral("confirm.no")));
        inspect(program, QStringLiteral("question-confirm-end"));
        program.click(QStringLiteral("confirm.no"));
        QTRY_VERIFY(!program.find(QStringLiteral("confirm.no")));
        // The dialog was answered with no, so the run still stands. The cancelled page is reached
        // by an event, as when the run is ended from elsewhere.
        program.push(CancelledEvent{});
        QTRY_VERIFY(program.find(QStringLiteral("cancelled.back")));
        inspect(program, QStringLiteral("cancelled"), LayoutCheck::onStage(program.stage()));
        QVERIFY2(inspect.faults().isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(inspect.faults().size())));
    }

    void show_data() { addCells(); }
    void show()
    {
        QFETCH(Cell, cell);
        Inspector inspect(cell);
        Program program(cell);
        QVERIFY(program.openRun());
        program.push(FinishedEvent{FinishedInfo::fromJson(
            J{{"leaderboard", leaderboardOf(cell.script, 30)}, {"awards", awardsOf(cell.script)}, {"averagePercent", 64.5}})});
        QTRY_VERIFY(program.find(QStringLiteral("show.close")));
        // Puts the show on a clock that moves only when the test says so. Without it the states
        // below would depend on how fast the machine is.
        ShowController *show = program.showOnTestClock();
        QVERIFY(show);
        const LayoutCheck::Options options = LayoutCheck::onStage(program.stage(), {QStringLiteral("show.podium.*")});
        // Four rows in, the podium's first place up, the winner under confetti, the end.
        for (const auto &[at, state] : {std::pair(900 + 4 * 650, "show-rows"), std::pair(900 + 7 * 650 + 2800 + 10, "show-third"),
                                        std::pair(900 + 7 * 650 + 2800 + 2410, "show-winner"), std::pair(20'000, "show-done")}) {
            program.showClock.advanceTo(at);
            // The wait runs in real time although the show's clock stands still, because the item
            // animations don't follow the test clock.
            QTest::qWait(900); // the blocks rise
            inspect(program, QString::fromLatin1(state), options);
        }
        program.click(QStringLiteral("show.leaderboard"));
        QTRY_VERIFY(program.find(QStringLiteral("leaderboard.close")));
        inspect(program, QStringLiteral("show-leaderboard"));
        program.click(QStringLiteral("leaderboard.close"));
        QTRY_VERIFY(!program.find(QStringLiteral("leaderboard.close")));
        program.click(QStringLiteral("show.report"));
        QTRY_VERIFY(program.find(QStringLiteral("toast.dismiss")));
        // The notice is now on the stage itself, so the stage options apply again, this time
        // without any listed names.
        inspect(program, QStringLiteral("show-report-saved"), LayoutCheck::onStage(program.stage()));
        QVERIFY2(inspect.faults().isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(inspect.faults().size())));
    }
};

QB_TEST_MAIN(TestLayout)
#include "test_layout.moc"
