// Frame times of the question view for a big class, next to an empty stage in the same run.
//
//   question_frames [students] [idle-seconds]      (defaults 1000 and 5)
//
// Three measures: every student's "answered" push arriving within one second; the reveal of
// the question they all answered (who answered what, the counts), whose longest frame is the
// one that shows it; and an idle question with only the ring counting down, as a share of
// one core. Goals as in StageBench::report; the idle question under 3 % of one core.
#include "stage_bench.h"

#include "core/server_clock.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickStyle>

#include <ctime>

using namespace StageBench;

namespace {

LiveQuestion questionNumbered(int index, int secondsLeft)
{
    LiveQuestion question;
    question.index = index;
    question.total = 12;
    question.id = QStringLiteral("q%1").arg(index + 1);
    question.text = QStringLiteral("Which force keeps the Moon in orbit?");
    question.type = QuestionType::Single;
    for (const QString &text :
         {QStringLiteral("Gravity"), QStringLiteral("Friction"), QStringLiteral("Magnetism"), QStringLiteral("Tension")})
        question.options << LiveOption{QStringLiteral("o%1").arg(question.options.size() + 1), text};
    question.timeLimitMs = secondsLeft * 1000;
    question.deadlineTs = ServerClock::nowMs() + secondsLeft * 1000;
    return question;
}

RevealInfo everyoneAnswered(const LiveQuestion &question, const QStringList &names)
{
    RevealInfo reveal;
    reveal.questionId = question.id;
    reveal.correctOptionIds = {question.options.front().id};
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool correct = i % 3 != 0;
        const QString picked = correct ? question.options.front().id : question.options[1 + i % 3].id;
        reveal.answers << StudentAnswer{names[i], {picked}, std::nullopt, correct, correct ? 1000 - int(i % 500) : 0};
        ++(correct ? reveal.correctCount : reveal.wrongCount);
    }
    return reveal;
}

double cpuSeconds(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const int students = std::max(1, argument(argc, argv, 1, 1000));
    const int idleSeconds = std::max(1, argument(argc, argv, 2, 5));

    const QStringList names = studentNames(students);
    Bench bench(lobbySnapshot(names, {}));

    const StageCost empty = bench.emptyStage(3000);
    if (!bench.openRun(students))
        return 1;
    const LiveQuestion question = questionNumbered(0, 90);
    bench.push(QuestionEvent{question});
    QTest::qWait(1500);

    // Every student answers within one second.
    FramePhases answering(*bench.window);
    int answered = 0;
    QTimer answers;
    answers.setInterval(10);
    QObject::connect(&answers, &QTimer::timeout, [&] {
        for (int i = 0; i < std::max(1, students / 100) && answered < students; ++i)
            bench.push(AnsweredEvent{AnsweredCount{++answered, students, {}}});
        if (answered >= students)
            answers.stop();
    });
    answering.start();
    answers.start();
    while (answers.isActive())
        QTest::qWait(50);
    QTest::qWait(300);
    answering.stop();
    answering.print("answering");
    bench.shoot(QStringLiteral("question-answering"));

    // Locked, then the reveal of who answered what.
    bench.push(LockedEvent{question.id});
    QTest::qWait(800);
    FramePhases revealing(*bench.window);
    revealing.start();
    bench.push(RevealedEvent{everyoneAnswered(question, names)});
    QTest::qWait(1500);
    revealing.stop();
    revealing.print("reveal");
    bench.shoot(QStringLiteral("question-revealed"));

    // The next question left alone: only the ring counts down.
    bench.push(QuestionEvent{questionNumbered(1, 120)});
    QTest::qWait(1500);
    FramePhases idle(*bench.window);
    QElapsedTimer wall;
    wall.start();
    idle.start();
    // The program's own work runs on this thread; the rest of the process is drawing, which
    // under Xvfb is a software rasteriser that a graphics card would take off the processor.
    const double processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double guiBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QTest::qWait(idleSeconds * 1000);
    const double seconds = double(wall.elapsed()) / 1000;
    const double processShare = 100 * (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore) / seconds;
    const double guiShare = 100 * (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - guiBefore) / seconds;
    idle.stop();
    idle.print("idle");
    bench.shoot(QStringLiteral("question-idle"));

    report(QStringLiteral("%1 answered in one second").arg(students), answering, empty, *bench.window);
    report(QStringLiteral("reveal of %1 answers").arg(students), revealing, empty, *bench.window);
    benchFigure(QStringLiteral("%1, idle question: GUI thread").arg(setupName(*bench.window)),
        QStringLiteral("%1 % of a core (whole process %2 %)").arg(guiShare, 0, 'f', 1).arg(processShare, 0, 'f', 1),
                       QStringLiteral("< 3 %"), guiShare < 3);
    return 0;
}
