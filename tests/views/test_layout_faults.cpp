/*
 * Pins down single layout and accessibility faults at the window and text size where they showed.
 * Each test brings a Program to one screen by events, routes or clicks, then has faultsOf() run
 * the layout check and expects an empty list, or an empty list after filtering for the kind of
 * fault it is about. Some add direct checks on an item's width, route, text or accessible state,
 * where the layout check alone would not tell what went wrong.
 */
#include "layout_scenes.h"
#include "test_main.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTemporaryDir>

using namespace LayoutScenes;
using LayoutContent::Script;

namespace {

// Goes through the data table as an int and is cast back in screensSeenWhole(), so the enum needs
// no registration with Qt's type system.
enum class Screen { PictureQuestion, SixOptions, NumericRevealed, Lobby, Result, Settings };

// Returns the faults as text, ready to be filtered by item name or by a "[kind]" tag and joined
// into the failure message. An empty list means that the check found nothing.
QStringList faultsOf(Program &program, const LayoutCheck::Options &options = {})
{
    // Lets transitions and late bindings settle. A check in mid-animation would report items that
    // are only passing through.
    QTest::qWait(600);
    QStringList found;
    for (const LayoutCheck::Fault &fault : LayoutCheck::run(program.harness.window.get(), options))
        found << fault.toString();
    return found;
}

// Opens `question` and, when asked, reveals it.
bool showQuestion(Program &program, const LiveQuestion &question, bool reveal)
{
    // Returns false when a wait times out. The QVERIFY family can't be used here, as those macros
    // return without a value, so callers wrap the whole call in QVERIFY.
    program.push(QuestionEvent{question});
    if (!QTest::qWaitFor([&] { return program.text(QStringLiteral("question.text")) == question.text; }))
        return false;
    if (!reveal)
        return true;
    // Goes straight from the open question to the reveal with no locked event between, and waits
    // for the phase because the reveal takes effect through the controller.
    program.push(RevealedEvent{revealOf(question, LayoutContent::namesOf(Script::Latin, 30))});
    return QTest::qWaitFor([&] { return program.controller()->phase() == RunPhase::Revealed; });
}

QAccessibleInterface *accessibleOf(QQuickItem *item)
{
    // A null item gives a null interface instead of a crash inside Qt. Qt's accessibility cache
    // owns the returned interface, so callers must not delete it.
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

} // namespace

// What a whole run against the simulator showed at a small window and at a large text size,
// each checked where it was seen.
class TestLayoutFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.path().toLocal8Bit());
        // No screen reader runs beside a test, and Qt leaves accessibility off until something
        // asks for it, so it is switched on before any window is built.
        QAccessible::setActive(true);
    }

    // The first question's pill used to show its icon alone: its label came after it was sized.
    void firstQuestionNamesItsNumber()
    {
        Program program(Cell{{1440, 900}, 1.0, Script::Latin});
        QVERIFY(program.openRun());
        QVERIFY(showQuestion(program, questionOf(program.texts, 0, {}), false));
        QQuickItem *pill = program.find(QStringLiteral("question.number"));
        // The question was built with index 0, and the pill counts from 1.
        QCOMPARE(pill->property("text").toString(), QStringLiteral("Question 1 of 6"));
        // Only the pill's own faults decide here; the message still prints all of them, which
        // helps when a neighbour is what pushed it. No stage is passed, just the name.
        const QStringList faults = faultsOf(program, LayoutCheck::onStage(nullptr, {QStringLiteral("question.number")}));
        QVERIFY2(faults.filter(QStringLiteral("question.number")).isEmpty(), qPrintable(faults.join(u'\n')));
        // The width must hold the icon and the label, with one pixel allowed for rounding. A pill
        // sized before its label arrived would be narrower than its implicit width.
        QVERIFY(pill->width() >= pill->implicitWidth() - 1);
    }

    // At 175 % a tile's "Start" spilled under the tile below, which took the press.
    void startOpensItsOwnTestAtLargeText()
    {
        // The tests are put in the back end before show(), so the first load brings these three
        // tiles. The long title has to stay long: at 1.75 it takes the extra line that pushes
        // "Start" down.
        Program program(Cell{{1440, 900}, 1.75, Script::Latin});
        // The first tile's title takes two lines; another tile stands below it.
        program.backend.setList(QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests",
            J::array({testCard(
                QStringLiteral("t-1"),
                               QStringLiteral("Kinematics Quick Check: motion in a straight line"), program.texts.course, 12),
                testCard(QStringLiteral("t-2"), QStringLiteral("Fractions & Decimals — Revision"), program.texts.course, 3),
                         testCard(QStringLiteral("t-3"), QStringLiteral("Fractions & Decimals — Revision II"), program.texts.course, 0)}));
        QVERIFY(program.harness.show());
        QTRY_VERIFY(program.find(QStringLiteral("home.test.t-3")));
        // Every tile holds its facts and its button, whole and in reach.
        const QStringList faults = faultsOf(program);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // Each tile has its own item called tile.start, so the search is limited to the first
        // tile. A search over the whole window could return another tile's button.
        QQuickItem *start = program.harness.findIn(program.find(QStringLiteral("home.test.t-1")), QStringLiteral("tile.start"));
        QVERIFY(start);
        program.harness.click(start);
        // The route carries the test's id, so a press taken by the tile below would end at another
        // location and fail here.
        QTRY_COMPARE(program.harness.providers.routerProvider()->current().location, Routes::start(QStringLiteral("t-1")));
    }

    // A window is either small at 100 % or of medium size at 175 %, apart from the lobby, which is
    // also checked at 1440x900 and 100 %. A new screen needs an entry in the enum, a row here and
    // a case in the switch.
    void screensSeenWhole_data()
    {
        QTest::addColumn<int>("screenIndex");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("textScale");
        QTest::newRow("picture question at 175 %") << int(Screen::PictureQuestion) << QSize(1440, 900) << 1.75;
        QTest::newRow("six options in a small window") << int(Screen::SixOptions) << QSize(1024, 640) << 1.0;
        QTest::newRow("numeric answer in a small window") << int(Screen::NumericRevealed) << QSize(1024, 640) << 1.0;
        QTest::newRow("lobby in a small window") << int(Screen::Lobby) << QSize(1024, 640) << 1.0;
        QTest::newRow("lobby names on the panel") << int(Screen::Lobby) << QSize(1440, 900) << 1.0;
        QTest::newRow("result in a small window") << int(Screen::Result) << QSize(1024, 640) << 1.0;
        QTest::newRow("settings in a small window") << int(Screen::Settings) << QSize(1024, 640) << 1.0;
        QTest::newRow("settings at 175 %") << int(Screen::Settings) << QSize(1440, 900) << 1.75;
    }

    // Nothing cut, elided, out of reach or unnamed where the class or the teacher looked.
    void screensSeenWhole()
    {
        QFETCH(int, screenIndex);
        const auto screen = Screen(screenIndex);
        QFETCH(QSize, size);
        QFETCH(double, textScale);
        Program program(Cell{size, textScale, Script::Latin});
        // Stays at its defaults for the result and the settings; the question and lobby cases fill
        // it in, since they are shown on a stage.
        LayoutCheck::Options options;
        switch (screen) {
        case Screen::PictureQuestion:
        case Screen::SixOptions:
        case Screen::NumericRevealed: {
            // The lobby has to be in the snapshot before openRun() reads it.
            program.hub->snapshot.lobby = program.lobbyOf(40, 30);
            QVERIFY(program.openRun());
            // The picture question has 4 options and a picture, the six options have neither
            // picture nor passage, and the numeric question has 0 options because its answer is a
            // number.
            const QuestionShape shape = screen == Screen::PictureQuestion
                ? QuestionShape{QuestionType::Single, 4, false, "/pictures/flight.png", false}
                : screen == Screen::SixOptions ? QuestionShape{QuestionType::Multi, 6, false, nullptr, false}
                                               : QuestionShape{QuestionType::Numeric, 0, false, nullptr, false};
            // The six options are judged while the question is open, and the other two after the
            // reveal, when the answer takes up room as well.
            QVERIFY(showQuestion(program, questionOf(program.texts, 0, shape), screen != Screen::SixOptions));
            options = LayoutCheck::onStage(
                program.stage(),
                {QStringLiteral("question.text"),
                                QStringLiteral("option.*"),
                                               QStringLiteral("question.numeric"), QStringLiteral("question.number")});
            break;
        }
        case Screen::Lobby:
            // 30 of 30 have joined, so the lobby has a full set of names to place.
            program.hub->snapshot.lobby = program.lobbyOf(30, 30);
            QVERIFY(program.openRun());
            options = LayoutCheck::onStage(program.stage(), {QStringLiteral("lobby.count")});
            break;
        case Screen::Result:
            QVERIFY(program.harness.show());
            program.harness.providers.routerProvider()->push(Routes::result(QStringLiteral("s-1")));
            QTRY_VERIFY(program.find(QStringLiteral("result.questions")));
            break;
        case Screen::Settings:
            QVERIFY(program.harness.show());
            QTRY_VERIFY(program.find(QStringLiteral("home.account")));
            program.click(QStringLiteral("home.account"));
            QTRY_VERIFY(program.find(QStringLiteral("settings.signOut")));
            break;
        }
        // The one check for all the cases. Each case must therefore have waited for its screen, or
        // the check would judge whatever came before it.
        const QStringList faults = faultsOf(program, options);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The podium of a small window: blocks that carry their numbers, names the back row reads,
    // and the ranks below the podium beside it.
    void podiumInASmallWindow()
    {
        Program program(Cell{{1024, 640}, 1.0, Script::Latin});
        QVERIFY(program.openRun());
        program.push(FinishedEvent{FinishedInfo::fromJson(J{{"leaderboard", leaderboardOf(Script::Latin, 30)}})});
        QTRY_VERIFY(program.find(QStringLiteral("show.skip")));
        // Skipping leads straight to the end of the show, so this test needs no clock of its own.
        // The replay button appears at that end and serves as the sign for it.
        program.click(QStringLiteral("show.skip"));
        QTRY_VERIFY(program.find(QStringLiteral("show.playAgain")));
        // The podium's blocks still rise in real time after the skip.
        QTest::qWait(1000);
        // The number on a block and the ranks beside the podium are looked up by name, because a
        // layout check can't report an item that was left out for lack of room.
        QVERIFY(program.find(QStringLiteral("show.podium.1.number")));
        QVERIFY(program.find(QStringLiteral("show.podium.2.number")));
        QVERIFY(program.find(QStringLiteral("show.rest")));
        const QStringList faults = faultsOf(program, LayoutCheck::onStage(program.stage(), {QStringLiteral("show.podium.*")}));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // "Report saved: …" stays until dismissed: it must leave the buttons free and show both
    // ends of its path.
    void reportNoticeLeavesTheButtonsFree_data()
    {
        // The notice is shown from two places with different buttons around it: the stage at the
        // end of a show, and the result page.
        QTest::addColumn<bool>("onStage");
        QTest::newRow("results show") << true;
        QTest::newRow("result screen") << false;
    }
    void reportNoticeLeavesTheButtonsFree()
    {
        QFETCH(bool, onStage);
        Program program(Cell{{1024, 640}, 1.0, Script::Latin});
        // Both branches end with a click that saves a report, and the shared part below waits for
        // the notice. On the stage the show is skipped first, because the report button is wanted
        // at its end.
        if (onStage) {
            QVERIFY(program.openRun());
            program.push(FinishedEvent{FinishedInfo::fromJson(J{{"leaderboard", leaderboardOf(Script::Latin, 30)}})});
            QTRY_VERIFY(program.find(QStringLiteral("show.skip")));
            program.click(QStringLiteral("show.skip"));
            QTRY_VERIFY(program.find(QStringLiteral("show.playAgain")));
            program.click(QStringLiteral("show.report"));
        } else {
            QVERIFY(program.harness.show());
            program.harness.providers.routerProvider()->push(Routes::result(QStringLiteral("s-1")));
            QTRY_VERIFY(program.find(QStringLiteral("result.download")));
            program.click(QStringLiteral("result.download"));
        }
        QTRY_VERIFY(program.find(QStringLiteral("toast.dismiss")));
        // Eliding in the middle cuts a long path between its start and its file name. Eliding at
        // the right would hide the name of the file.
        QCOMPARE(program.find(QStringLiteral("toast.text"))->property("elide").toInt(), int(Qt::ElideMiddle));
        const QStringList faults = faultsOf(program);
        // Covered items are checked first, so a notice lying over a button fails on this line and
        // is told apart from the other faults, which the next line catches.
        QVERIFY2(faults.filter(QStringLiteral("[covered]")).isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // What a screen reader says: tiles are buttons, a choice of one is a radio button that
    // says whether it is chosen, and every size and switch has a name.
    void screenReaderRolesAndNames()
    {
        Program program(Cell{{1440, 900}, 1.0, Script::Latin});
        QVERIFY(program.harness.show());
        QTRY_VERIFY(program.find(QStringLiteral("home.test.t-1")));
        QCOMPARE(accessibleOf(program.find(QStringLiteral("home.test.t-1")))->role(), QAccessible::Button);
        program.click(QStringLiteral("home.tab.past"));
        QTRY_VERIFY(program.find(QStringLiteral("home.run.s-1")));
        QCOMPARE(accessibleOf(program.find(QStringLiteral("home.run.s-1")))->role(), QAccessible::Button);

        program.click(QStringLiteral("home.account"));
        QTRY_VERIFY(program.find(QStringLiteral("settings.textSize.175")));
        // The keys are plain C strings because each one doubles as the message when its check
        // fails.
        for (const char *key :
             {"settings.textSize.100", "settings.textSize.175", "settings.sounds", "settings.signOutAfterTest"}) {
            QAccessibleInterface *node = accessibleOf(program.find(QLatin1String(key)));
            QVERIFY2(node && !node->text(QAccessible::Name).isEmpty(), key);
            // The sizes and the switches can both be set, so each has to report itself as
            // checkable; otherwise a screen reader would not say that there is a state.
            QVERIFY2(node->state().checkable, key);
        }
        // The Program was built with a text scale of 1.0, so 100 % is the size in use.
        QVERIFY(accessibleOf(program.find(QStringLiteral("settings.textSize.100")))->state().checked);
        QTest::keyClick(program.harness.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!program.find(QStringLiteral("settings.signOut")));

        const LiveTestCard card
            = LiveTestCard::fromJson(testCard(QStringLiteral("t-1"), program.texts.title, program.texts.course, 1));
        program.harness.providers.routerProvider()->push(Routes::start(card.id), QVariant::fromValue(card));
        QTRY_VERIFY(program.find(QStringLiteral("audience.batches")));
        program.click(QStringLiteral("audience.batches"));
        // The first batch appears only after the choice has taken effect, so the states read below
        // are those after the click.
        QTRY_VERIFY(program.find(QStringLiteral("batch.b0")));
        QAccessibleInterface *batches = accessibleOf(program.find(QStringLiteral("audience.batches")));
        QAccessibleInterface *whole = accessibleOf(program.find(QStringLiteral("audience.whole")));
        QCOMPARE(batches->role(), QAccessible::RadioButton);
        QVERIFY(batches->state().checkable);
        QVERIFY(batches->state().checked);
        // Choosing the batches has to clear the other choice, which is what makes the two a pair
        // of radio buttons.
        QVERIFY(!whole->state().checked);
        // Keeps only faults tagged [unnamed] or [role]. A fault tagged [covered], for instance, is
        // dropped, as layout is left to the other tests.
        const QStringList faults = faultsOf(program).filter(QRegularExpression(QStringLiteral("\\[(unnamed|role)\\]")));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QB_TEST_MAIN(TestLayoutFaults)
#include "test_layout_faults.moc"
