/*
 * Puts the program into a chosen state at one window size, text scale and script, and checks the
 * layout of what it shows. Program fills a fake back end and a fake hub from the texts of its Cell
 * and builds the screen harness over them; openRun then brings it to the lobby of a run, and push
 * feeds it later hub events. questionOf and revealOf build question and answer data in the same
 * script. Once a state is on screen, the test calls its Inspector, which collects the faults of
 * all states for the test to read at the end.
 */
#pragma once

#include "api/live_test_models.h"
#include "core/server_clock.h"
#include "fake_host_hub.h"
#include "features/show/show_controller.h"
#include "layout_check.h"
#include "layout_content.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "navigation/routes.h"
#include "screen_harness.h"
#include "test_show_clock.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextStream>

// The whole program at one window size, text size and script, over a fake back end and a
// fake hub: the content of every screen is the class's own.
namespace LayoutScenes {

using J = nlohmann::ordered_json;
using LayoutContent::Script;

// One combination of the test matrix. A textScale of 1 is the normal text size.
struct Cell {
    QSize size;
    double textScale = 1;
    Script script = Script::Latin;

    // Used as a folder name and as the first column of the report, so it must differ between
    // cells. A 1366 × 768 window at scale 1.25 in Tamil gives "1366x768-125-tamil"; scales that
    // round to the same percentage would share a name.
    QString name() const
    {
        return QStringLiteral("%1x%2-%3-%4")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(qRound(textScale * 100))
                                  .arg(LayoutContent::scriptName(script));
    }
};

// A new QImage has undefined pixels, so the fill is needed to get the same picture each time.
inline QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x1B9BC0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A test with no runs gets a null lastRunAt, as J() is JSON null. The course ids match those of
// the batches in Program::setUp.
inline J testCard(const QString &id, const QString &title, const QString &course, int runs)
{
    return J{{"id", id.toStdString()},
             {"title", title.toStdString()},
             {"courseIds", {"phy", "chem"}},
             {"courseTitles", {course.toStdString(), "JEE Chemistry 2026"}},
             {"subjectTitle", "Physics"},
             {"questionCount", 6},
             {"secondsPerQuestion", 20},
             {"runs", runs},
             {"lastRunAt", runs > 0 ? J("2026-12-14T09:30:00Z") : J()},
             {"autoReveal", true},
             {"autoNext", true},
             {"revealSeconds", 8},
             {"autoStartSeconds", 60}};
}

// `average` is JSON rather than a number so that a run without a result can pass null.
inline J pastRun(const QString &id, const char *status, const QString &title, J average)
{
    return J{{"id", id.toStdString()},
             {"testId", "t-1"},
             {"title", title.toStdString()},
             {"status", status},
             {"startedAt", "2026-12-14T09:30:00Z"},
             {"finishedAt", nullptr},
             {"batchNames", {"Class 11 A — Morning", "Class 11 B — Evening", "Droppers 2026"}},
             {"invited", 1000},
             {"joined", 987},
             {"averagePercent", average},
             {"questionCount", 6},
             {"secondsPerQuestion", 20},
             {"runNumber", 1},
             {"hostName", "Asha Verma"}};
}

// Rows come out already ranked: points fall by 70 per place, from 9800 to 7770 at place 30.
// `correct` cycles from 6 down to 1, so it never exceeds the 6 answered. The first three places
// get a badge.
inline J leaderboardOf(Script script, int count)
{
    static const char *const badges[] = {"GOLD", "SILVER", "BRONZE"};
    const QStringList names = LayoutContent::namesOf(script, count);
    J board = J::array();
    for (int i = 0; i < count; ++i)
        board.push_back({{"rank", i + 1},
                         {"studentId", "s" + std::to_string(i + 1)},
                         {"name", names[i].toStdString()},
                         {"points", 9800 - 70 * i},
                         {"correct", 6 - i % 6},
                         {"answered", 6},
                         {"totalMs", 41000 + 1700 * i},
                         {"badge", i < 3 ? badges[i] : "NONE"}});
    return board;
}

// Four names are drawn because index 3 is used; in the Latin set that is the long hyphenated one.
inline J awardsOf(Script script)
{
    const QStringList names = LayoutContent::namesOf(script, 4);
    return {{"fastest", {{"name", names[3].toStdString()}, {"value", 2400}}},
            {"streak", {{"name", names[1].toStdString()}, {"value", 6}}}};
}

// The program over its fakes, signed in.
struct Program {
    // setUp() runs inside the harness's initialiser: the comma expression fills the back end first
    // and then passes it on, so the harness starts with its content in place. At that point cell,
    // texts, hub and backend must already exist, which depends on their being declared before
    // harness.
    explicit Program(const Cell &cell, bool signedIn = true)
        : cell(cell)
        , texts(LayoutContent::textsOf(cell.script))
        , harness((setUp(), backend), signedIn ? std::optional(teacherSession()) : std::nullopt, cell.size,
                  AppSettings{.muted = true, .textScale = cell.textScale, .signOutAfterTest = false})
    {
        // The factory has to be replaced before a run is opened. It captures `this`, so a Program
        // must stay where it was built.
        harness.providers.overrideHostHubFactory([this] { return std::static_pointer_cast<LiveTestHostHub>(hub); });
    }

    void setUp()
    {
        const QString longTitle = LayoutContent::filled(texts.title, 90);
        // The three cards cover a test with many runs, one never run that has a 90-character
        // title, and one run once.
        backend.setList(QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests",
            J::array({testCard(QStringLiteral("t-1"), texts.title, texts.course, 12),
                               testCard(QStringLiteral("t-2"), longTitle, texts.course, 0),
                                        testCard(QStringLiteral("t-3"), texts.title + QStringLiteral(" II"), texts.course, 1)}));
        backend.setList(
            QStringLiteral("TeacherLiveTestSessions"), "QuillBay_tutorLiveTestSessions",
                           J::array({pastRun(QStringLiteral("s-1"), "FINISHED", longTitle, 72.5),
                                             pastRun(QStringLiteral("s-2"), "RUNNING", texts.title, nullptr),
                                                     pastRun(QStringLiteral("s-3"), "CANCELLED", texts.title, nullptr)}));
        backend.setList(QStringLiteral("TeacherMyCompanies"), "QuillBay_myCompanies",
            J::array({J{{"companyId", "c1"},
                        {"name", "Sunrise Coaching Centre for Engineering Entrance"},
                        {"roleName", "Teacher"},
                        {"isActive", true}},
                      J{{"companyId", "c2"}, {"name", "Lakeview Academy"}, {"roleName", ""}, {"isActive", true}}}));
        // Six batches split evenly over two courses, with the ids "phy" and "chem" that the test
        // cards carry.
        J batches = J::array();
        for (int i = 0; i < 6; ++i)
            batches.push_back(
                J{{"batchId", "b" + std::to_string(i)},
                  {"batchName", (texts.names[i] + QStringLiteral(" group")).toStdString()}, {"courseId", i < 3 ? "phy" : "chem"},
                   {"courseTitle", i < 3 ? texts.course.toStdString() : "JEE Chemistry 2026"}, {"studentCount", 40 + i}});
        backend.setList(QStringLiteral("TeacherLiveTestBatches"), "QuillBay_tutorLiveTestBatches", batches);
        backend.setData(QStringLiteral("TeacherLiveTestResult"), J{{"QuillBay_tutorLiveTestResult", resultJson()}});
        // One wide and one tall picture, as the two shapes press on a layout differently.
        // QuestionShape::picture refers to them by these paths.
        backend.files.insert("/pictures/flight.png", StubHttpServer::Answer::text(200, pngOf({800, 500}), "image/png"));
        backend.files.insert("/pictures/tall.png", StubHttpServer::Answer::text(200, pngOf({400, 900}), "image/png"));
        // One report for the run that openRun opens and one for the finished past run.
        backend.files.insert("/study/v1/live-tests/run-1/report.csv",
                             StubHttpServer::Answer::text(200, "rank,name\n1,A\n", "text/csv"));
        backend.files.insert("/study/v1/live-tests/s-1/report.csv",
                             StubHttpServer::Answer::text(200, "rank,name\n1,A\n", "text/csv"));
        // The hub starts in the lobby with nobody joined. The 40 invited and 6 questions agree
        // with the RunArgs in openRun.
        hub->snapshot.status = SessionStatus::Lobby;
        hub->snapshot.lobby = lobbyOf(40, 0);
        hub->snapshot.total = 6;
    }

    J resultJson() const
    {
        // The percentages run 95, 78, 61, 44, 27, 10, which covers high and low bars. Only the
        // third question has a long text, so short and long rows stand next to each other.
        J questions = J::array();
        for (int i = 0; i < 6; ++i)
            questions.push_back({{"index", i},
                                 {"text", (i == 2 ? LayoutContent::filled(texts.question) : texts.question).toStdString()},
                                 {"correctPercent", 95 - 17 * i},
                                 {"answered", 30}});
        return {{"session", pastRun(QStringLiteral("s-1"), "FINISHED", LayoutContent::filled(texts.title, 90), 64.5)},
                 {"leaderboard", leaderboardOf(cell.script, 30)}, {"questions", questions}, {"awards", awardsOf(cell.script)}};
    }

    // The first `joined` names count as present and the rest as absent, so `joined` must lie
    // between 0 and `invited` for the counts to match the lists.
    LobbyInfo lobbyOf(int invited, int joined) const
    {
        const QStringList names = LayoutContent::namesOf(cell.script, invited);
        return LobbyInfo{
            .invited = invited, .joined = joined, .joinedNames = names.mid(0, joined), .notJoinedNames = names.mid(joined)};
    }

    // Opens the run of `run-1` as the batch picker does; true once its lobby shows.
    bool openRun()
    {
        if (!harness.show())
            return false;
        harness.providers.routerProvider()->push(
            Routes::run(QStringLiteral("run-1")), QVariant::fromValue(RunArgs{QStringLiteral("run-1"), texts.title, 6, 40}));
        // Two waits, because the controller can reach the lobby phase before the page has drawn
        // it. The controller is tested for null first, as the run may not have one yet.
        return QTest::qWaitFor([this] { return controller() && controller()->phase() == RunPhase::Lobby; })
            && QTest::qWaitFor([this] { return find(QStringLiteral("lobby.start")) && !find(QStringLiteral("run.connecting")); });
    }

    RunController *controller() { return harness.providers.runProvider()->find(QStringLiteral("run-1")); }
    void push(HostEvent event) { hub->channel.add(std::move(event)); }
    QQuickItem *find(const QString &key) const { return harness.find(key); }
    void click(const QString &key) { harness.click(find(key)); }
    QString text(const QString &key) const { return ScreenHarness::textOf(find(key)); }
    // The item that fills the window during a run: the run page if there is one, otherwise the
    // show. It is null when neither is open.
    QQuickItem *stage() const
    {
        return find(QStringLiteral("run.page")) ? find(QStringLiteral("run.page")) : find(QStringLiteral("show"));
    }

    // The show of the run at its own pace: the test moves its clock.
    ShowController *showOnTestClock()
    {
        // Null while no show is open, so callers must check the result. The clock is set before
        // play(), so that the show plays on the test's time and not on real time.
        auto *show = harness.window->findChild<ShowController *>(QStringLiteral("show.controller"));
        if (show) {
            show->setClock(&showClock);
            show->play();
        }
        return show;
    }

    // The order of these members matters. harness comes last, so it is built after the things it
    // uses and destroyed before them; showClock, for one, must outlive a show controller that
    // holds its address.
    Cell cell;
    const LayoutContent::Texts &texts;
    std::shared_ptr<FakeHostHub> hub = std::make_shared<FakeHostHub>();
    TestShowClock showClock;
    FakeBackend backend;
    ScreenHarness harness;
};

// A question of `type` with `optionCount` options, its texts in the cell's script.
struct QuestionShape {
    QuestionType::Value type = QuestionType::Single;
    // Not adjusted to the type: a TrueFalse question needs 2 here, since questionOf labels each
    // option after the first "False".
    int optionCount = 4;
    bool passage = false;
    const char *picture = nullptr; // a path on the fake back end
    bool longTexts = false;
};

inline LiveQuestion questionOf(const LayoutContent::Texts &texts, int index, const QuestionShape &shape)
{
    LiveQuestion question;
    question.id = QStringLiteral("q%1").arg(index);
    question.index = index;
    question.total = 6;
    question.type = shape.type;
    question.text = shape.longTexts ? LayoutContent::filled(texts.question) : texts.question;
    question.timeLimitMs = 20'000;
    // The deadline counts from this call, so a question built early reaches the screen with less
    // than its 20 seconds left.
    question.deadlineTs = ServerClock::nowMs() + 20'000;
    if (shape.passage)
        question.passage = texts.passage;
    if (shape.picture) {
        question.mediaKind = QStringLiteral("IMAGE");
        question.mediaUrl = QString::fromLatin1(shape.picture);
    }
    // Past the sixth option the texts start again, but the ids go on, so o6 repeats the text of o0
    // and stays a separate option.
    for (int i = 0; i < shape.optionCount; ++i) {
        const QString text = shape.type == QuestionType::TrueFalse ? (i == 0 ? QStringLiteral("True") : QStringLiteral("False"))
                                                                   : texts.options[i % texts.options.size()];
        question.options << LiveOption{.id = QStringLiteral("o%1").arg(i),
                                                            .text = shape.longTexts ? LayoutContent::filled(text) : text};
    }
    return question;
}

// Spreads the answers by position, so the same names give the same reveal. Every third student,
// from the first, is marked correct with 850 points.
inline RevealInfo revealOf(const LiveQuestion &question, const QStringList &names)
{
    RevealInfo reveal;
    reveal.questionId = question.id;
    const bool numeric = question.type == QuestionType::Numeric;
    if (numeric)
        reveal.correctNumeric = 300;
    else
        reveal.correctOptionIds = {QStringLiteral("o0")};
    for (int i = 0; i < names.size(); ++i) {
        StudentAnswer answer{
            .name = names[i], .optionIds = {}, .numeric = {}, .correct = i % 3 == 0, .points = i % 3 == 0 ? 850 : 0};
        // Every fifth student (i = 4, 9, ...) is left without an answer. The option branch also
        // checks for an empty list, because the modulo would otherwise divide by zero.
        if (numeric && i % 5 != 4)
            answer.numeric = i % 3 == 0 ? 300.0 : 280.5;
        else if (!numeric && i % 5 != 4 && !question.options.isEmpty())
            answer.optionIds = {question.options[i % question.options.size()].id};
        reveal.answers << answer;
        reveal.correctCount += answer.correct ? 1 : 0;
    }
    // Matches the pattern above: among 12 names, i = 4 and 9 are silent, and 12 / 5 = 2. With 4
    // correct, wrongCount is 12 - 4 - 2 = 6, so the three counts add up to the number of names.
    reveal.noAnswerCount = int(names.size()) / 5;
    reveal.wrongCount = int(names.size()) - reveal.correctCount - reveal.noAnswerCount;
    return reveal;
}

// Waits for the screen to settle, runs the check, keeps a screenshot and a line of the table.
class Inspector
{
public:
    explicit Inspector(const Cell &cell)
        : m_cell(cell)
    {
    }

    // `state` names the screenshot file and labels the faults, so it should be unique within a
    // cell and usable in a path. A second call with the same state overwrites the picture.
    void operator()(Program &program, const QString &state, const LayoutCheck::Options &options = {})
    {
        QTest::qWait(600); // fades, slides and colour changes end
        const QList<LayoutCheck::Fault> found = LayoutCheck::run(program.harness.window.get(), options);
        for (const LayoutCheck::Fault &fault : found) {
            // Faults are gathered and logged rather than failing at once, so one bad screen does
            // not hide those after it.
            m_faults << state + QStringLiteral(": ") + fault.toString();
            qInfo().noquote() << m_cell.name() << m_faults.constLast();
        }
        // QB_LAYOUT_DIR must be a string literal set by the build, as it is joined to "/" at
        // compile time.
        const QString dir = QStringLiteral(QB_LAYOUT_DIR "/") + m_cell.name();
        QDir().mkpath(dir);
        program.harness.window->grabWindow().save(dir + u'/' + state + QStringLiteral(".png"));
        // The table is optional: with the variable unset or empty, the screenshot is the last
        // step.
        const QByteArray report = qgetenv("QB_LAYOUT_REPORT");
        if (report.isEmpty())
            return;
        // Appending lets many cells, even from separate test processes, build one table. A line
        // holds cell, state and fault count, separated by tabs, and is written for 0 faults too.
        QFile file(QString::fromLocal8Bit(report));
        if (file.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&file) << m_cell.name() << '\t' << state << '\t' << found.size() << '\n';
    }

    // Covers all calls so far; an empty list means no state had a fault. The reference lasts only
    // as long as the Inspector.
    const QStringList &faults() const { return m_faults; }

private:
    Cell m_cell;
    QStringList m_faults;
};

} // namespace LayoutScenes

// Has to stand outside the namespace. It lets a Cell travel in a QVariant, which a QTest data
// column needs.
Q_DECLARE_METATYPE(LayoutScenes::Cell)
