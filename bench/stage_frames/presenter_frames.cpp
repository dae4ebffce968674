// Frame times of the stage on the projector with the teacher's console open on the laptop's
// screen, and with the console's window closed, in one run: the console must cost the stage
// nothing. Two screens of Qt's offscreen platform (the laptop 1366 × 768, the projector
// QB_STAGE_SIZE or 1920 × 1080); under a display it draws with OpenGL, else as
// QT_QUICK_BACKEND says.
//
//   presenter_frames [students]      (default 1000)
//
// Each half: every student's "answered" push within one second, then the reveal of who
// answered what. Goal: the stage's 95th percentile frame and work before the swap with the
// console open within 10 % (and 1 ms) of the same with it closed.
#include "stage_bench.h"

#include "core/server_clock.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickStyle>
#include <QScreen>
#include <QTemporaryDir>

using namespace StageBench;

namespace {

LiveQuestion questionNumbered(int index)
{
    LiveQuestion question;
    question.index = index;
    question.total = 12;
    question.id = QStringLiteral("q%1").arg(index + 1);
    question.text = QStringLiteral("Which force keeps the Moon in orbit?");
    for (const QString &text :
         {QStringLiteral("Gravity"), QStringLiteral("Friction"), QStringLiteral("Magnetism"), QStringLiteral("Tension")})
        question.options << LiveOption{QStringLiteral("o%1").arg(question.options.size() + 1), text};
    question.timeLimitMs = 90'000;
    question.deadlineTs = ServerClock::nowMs() + 90'000;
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
        reveal.answers << StudentAnswer{names[i], {picked}, std::nullopt, correct, correct ? 900 : 0};
        ++(correct ? reveal.correctCount : reveal.wrongCount);
    }
    return reveal;
}

QQuickWindow *stageWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("run.stageWindow"))
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}

// The stage's 95th percentiles of one measure.
struct Figures {
    double frameMs = 0;
    double workMs = 0;
};

struct Half {
    Figures answering;
    Figures reveal;
};

// One question answered by everyone within a second, then revealed, measured on the stage.
Half measure(Bench &bench, QQuickWindow &stage, int index, const QStringList &names, const char *label)
{
    const LiveQuestion question = questionNumbered(index);
    bench.push(QuestionEvent{question});
    QTest::qWait(1500);
    const int students = int(names.size());
    FramePhases answering(stage);
    int answered = 0;
    QTimer answers;
    answers.setInterval(10);
    QObject::connect(&answers, &QTimer::timeout, [&] {
        for (int i = 0; i < std::max(1, students / 100) && answered < students; ++i)
            bench.push(AnsweredEvent{AnsweredCount{++answered, students, question.id}});
        if (answered >= students)
            answers.stop();
    });
    answering.start();
    answers.start();
    while (answers.isActive())
        QTest::qWait(50);
    QTest::qWait(300);
    answering.stop();
    answering.print(QStringLiteral("%1, answering").arg(QString::fromLatin1(label)).toUtf8().constData());

    bench.push(LockedEvent{question.id});
    QTest::qWait(800);
    FramePhases revealing(stage);
    revealing.start();
    bench.push(RevealedEvent{everyoneAnswered(question, names)});
    QTest::qWait(1500);
    revealing.stop();
    revealing.print(QStringLiteral("%1, reveal").arg(QString::fromLatin1(label)).toUtf8().constData());
    return {{answering.p95Interval(), answering.p95BeforeSwap()}, {revealing.p95Interval(), revealing.p95BeforeSwap()}};
}

void compare(const QString &setup, const QString &scene, const Figures &open, const Figures &closed)
{
    const auto within = [](double with, double without) { return with <= std::max(without * 1.1, without + 1.0); };
    const bool frameOk = within(open.frameMs, closed.frameMs);
    const bool workOk = within(open.workMs, closed.workMs);
    benchFigure(
        QStringLiteral("%1, %2: stage frame p95, console open").arg(setup, scene),
                       QStringLiteral("%1 (console closed %2)").arg(milliseconds(open.frameMs), milliseconds(closed.frameMs)),
                                      QStringLiteral("<= closed + 10 % or 1 ms"), frameOk);
    benchFigure(
        QStringLiteral("%1, %2: stage work before the swap p95, console open").arg(setup, scene),
                       QStringLiteral("%1 (console closed %2)").arg(milliseconds(open.workMs), milliseconds(closed.workMs)),
                                      QStringLiteral("<= closed + 10 % or 1 ms"), workOk);
}

} // namespace

int main(int argc, char **argv)
{
    // The laptop and the projector, side by side.
    const QSize projector = stageSize() == QSize(1440, 900) ? QSize(1920, 1080) : stageSize();
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    const auto screen = [](const char *name, int x, QSize size) {
        return QJsonObject{{QStringLiteral("name"), QString::fromLatin1(name)},
                            {QStringLiteral("x"), x},
                             {QStringLiteral("y"), 0},
                              {QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
    };
    file.write(QJsonDocument(
        QJsonObject{
            {QStringLiteral("screens"), QJsonArray{screen("laptop", 0, QSize(1366, 768)), screen("projector", 1366, projector)}}})
            .toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());

    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const int students = std::max(1, argument(argc, argv, 1, 1000));
    const QStringList names = studentNames(students);
    Bench bench(lobbySnapshot(names, {}));
    if (!bench.openRun(students))
        return 1;
    bench.window->setGeometry(QGuiApplication::screens().first()->geometry());
    QTest::qWait(1000);
    QQuickWindow *stage = stageWindow();
    if (!stage || !stage->isVisible() || !bench.window->isVisible()) {
        std::fprintf(stderr, "the stage did not get a screen of its own\n");
        return 1;
    }
    const QString setup = setupName(*stage);

    const Half open = measure(bench, *stage, 0, names, "console open");
    bench.window->hide();
    QTest::qWait(800);
    const Half closed = measure(bench, *stage, 1, names, "console closed");

    compare(setup, QStringLiteral("%1 answered in one second").arg(students), open.answering, closed.answering);
    compare(setup, QStringLiteral("reveal of %1 answers").arg(students), open.reveal, closed.reveal);
    return 0;
}
