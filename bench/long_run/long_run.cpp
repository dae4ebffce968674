// A three-hour class on the simulator's clock, hosted on the real run screen:
//
//   long_run [questions] [students] [time-scale]      (defaults 100, 60 and 0.01)
//
// Each question is open its 20 s, the teacher reveals it and talks it over until 108 s have
// passed (100 questions: 3 hours), all on the simulator's accelerated clock. Measures the
// resident memory after the tenth question, after the hundredth when the class is at least
// twice as long, and after the last, and counts timers, network replies, sockets, items and
// pages on the way and after the run page is left, with the simulator's count of hub
// connections. Fails when memory grew by more than 10 MB from the tenth (or hundredth)
// question to the last, or something was left behind. The renderer is the program's own
// choice unless Qt's environment variables make it. QB_CENSUS_TIMERS=1 lists the running
// timers at each count, QB_LONG_RUN_EVERY=N prints the resident memory every N questions.
#include "await_task.h"
#include "bench_figure.h"
#include "drawn_in_software.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "live/run_pool.h"
#include "navigation/routes.h"
#include "object_census.h"
#include "shell/renderer_choice.h"
#include "shell/services.h"
#include "shell_window.h"
#include "simulator_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QTest>

#include <cstdio>
#include <malloc.h>

using J = nlohmann::ordered_json;

namespace {

constexpr double classSecondsPerQuestion = 108; // 100 of them: three hours

void print(const char *format, auto... values)
{
    std::printf(format, values...);
    std::fflush(stdout);
}

// Resident memory in kB, after the QML heap and the allocator gave back what they could.
long residentKb(QQmlEngine &engine)
{
    engine.collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// What malloc holds for the process (its arenas and its own large mappings), in MB: resident
// memory beyond it is code, the graphics driver's mappings and the like.
double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

bool waitFor(const std::function<bool()> &done, int ms = 20'000)
{
    return QTest::qWaitFor(done, ms);
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart; // heaptrack's clock, to match its snapshots with questions
    sinceStart.start();
    QGuiApplication app(argc, argv);
    const RendererChoice renderer = chooseRenderer(
        {.option = std::nullopt, .environmentDecides = qtEnvironmentChoosesRenderer(), .adapterName = openGlRendererName});
    applyRendererChoice(renderer);
    const int questions = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100;
    const int students = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    const double scale = argc > 3 ? std::atof(argv[3]) : 0.01;

    SimulatorProcess sim;
    if (!sim.start({QStringLiteral("--time-scale"), QString::number(scale)})) {
        print("simulator did not start: %s\n", qPrintable(sim.errorText()));
        return 2;
    }
    ShellWindow shell;
    if (const QString failure = shell.open(sim, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = false});
        !failure.isEmpty()) {
        print("window did not open: %s\n", qPrintable(failure));
        return 2;
    }
    Services &providers = *shell.providers;
    awaitTask(providers.sessionProvider()->signIn(QStringLiteral("asha.verma@quillbay.test"), SimulatorProcess::demoPassword()));
    const auto census = [&] { return ObjectCensus::of({&app, &providers, shell.engine.get(), shell.window.get()}); };
    waitFor([] { return false; }, 1500); // the home screen's lists
    const ObjectCensus home = census();

    // The whole physics course and guests up to the class size.
    const J session = sim.control(
        QStringLiteral("runs"), J{{"testId", "lt-kinematics"}, {"wholeCourse", true}, {"questionCount", questions}});
    const QString id = QString::fromStdString(session.value("id", std::string()));
    // The students join by themselves too, so a class is never smaller than the course.
    sim.control(QStringLiteral("runs/%1/join").arg(id), J::object());
    J guests = J::array();
    const int invited = session.value("invited", 0);
    for (int i = invited; i < students; ++i)
        guests.push_back("Guest " + std::to_string(i + 1));
    sim.control(QStringLiteral("runs/%1/join").arg(id), J{{"names", guests}});
    providers.routerProvider()->push(
        Routes::run(id),
        QVariant::fromValue(RunArgs{id, QString::fromStdString(session.value("title", "")), questions, invited}));
    if (!waitFor(
            [&] { return providers.runProvider()->find(id) && providers.runProvider()->find(id)->phase() == RunPhase::Lobby; })) {
        print("the run did not open\n");
        return 1;
    }
    RunController &run = *providers.runProvider()->find(id);
    waitFor([&] { return run.joined() == students; });
    const bool software = drawsInSoftware(*shell.window);
    print("long run: %d questions, %d students, time scale %g (%.1f class hours), drawn %s (%s)\n", questions, run.joined(),
          scale, questions * classSecondsPerQuestion / 3600, software ? "in software" : "with OpenGL",
          qPrintable(renderer.reason));
    print("home screen:         %s\n", qPrintable(home.line()));

    QElapsedTimer clock;
    clock.start();
    const int talkMs = int((classSecondsPerQuestion - 20) * 1000 * scale);
    long at10 = 0;
    long atEnd = 0;
    long atSettled = 0;
    ObjectCensus census10;
    ObjectCensus censusEnd;
    const int early = std::min(10, questions / 2);
    // A long class is held to what it holds once every screen has been seen many times.
    const int settled = questions >= 200 ? 100 : early;
    run.next();
    for (int question = 1; question <= questions; ++question) {
        // Open for its time (the hub locks it), then revealed and talked over.
        if (!waitFor([&] { return run.phase() == RunPhase::Locked && run.question().index == question - 1 && !run.busy(); })) {
            print("question %d never locked (phase %d)\n", question, int(run.phase()));
            return 1;
        }
        run.reveal();
        if (!waitFor([&] { return run.phase() == RunPhase::Revealed && !run.busy(); })) {
            print("question %d not revealed\n", question);
            return 1;
        }
        waitFor([] { return false; }, talkMs);
        if (qEnvironmentVariableIsSet("QB_LONG_RUN_EVERY") && question % qEnvironmentVariableIntValue("QB_LONG_RUN_EVERY") == 0)
            print("question %3d: %6.1f MB resident, %5.1f MB of it malloc's (%.0f s after start)\n", question,
                  residentKb(*shell.engine) / 1024.0, heapMb(), sinceStart.elapsed() / 1000.0);
        if (question == settled && settled != early)
            atSettled = residentKb(*shell.engine);
        if (question == early || question == questions) {
            const long kb = residentKb(*shell.engine);
            const ObjectCensus now = census();
            print("after question %3d: %6.1f MB resident; %s; %zu hub connection(s)\n", question, kb / 1024.0,
                  qPrintable(now.line()), sim.control(QStringLiteral("hub/connections")).size());
            (question == early ? at10 : atEnd) = kb;
            if (question == early && settled == early)
                atSettled = kb;
            (question == early ? census10 : censusEnd) = now;
        }
        if (question < questions)
            run.next();
        else
            run.finish();
    }
    waitFor([&] { return run.phase() == RunPhase::Finished; });
    print("class over in %.0f s\n", clock.elapsed() / 1000.0);

    // Leaving the run page lets go of all of it.
    providers.routerProvider()->go(Routes::home());
    waitFor([&] { return !providers.runProvider()->find(id); });
    waitFor([&] { return sim.control(QStringLiteral("hub/connections")).empty(); });
    // One-shot timers of the last requests (idle HTTP connections among them) run out first.
    waitFor([] { return false; }, 15'000);
    residentKb(*shell.engine);
    const ObjectCensus left = census();
    const size_t connections = sim.control(QStringLiteral("hub/connections")).size();
    print("home screen again:   %s; %zu hub connection(s)\n", qPrintable(left.line()), connections);

    const double growthMb = (atEnd - atSettled) / 1024.0;
    const bool memoryHeld = growthMb <= 10;
    const bool steady = censusEnd.activeTimers <= census10.activeTimers && censusEnd.replies <= census10.replies
        && censusEnd.sockets == census10.sockets && censusEnd.runPages == 1;
    // The home screen again may hold one more tile (this run in Past results), no more.
    const bool nothingLeft = left.runPages == 0 && left.runControllers == 0 && left.sockets == 0
        && left.activeTimers <= home.activeTimers && connections == 0 && providers.routerProvider()->depth() == 1;
    print("memory from question %d to %d: %+.1f MB (%s); timers, replies and sockets steady: %s; nothing left behind: %s\n",
          settled, questions, growthMb, memoryHeld ? "within 10 MB" : "OVER 10 MB", steady ? "yes" : "NO",
          nothingLeft ? "yes" : "NO");
    benchFigure(QStringLiteral("long run, %1: resident after question %2 / %3")
                                   .arg(software ? u"software"_qs : u"opengl"_qs)
                                   .arg(settled)
                                   .arg(questions),
                               QStringLiteral("%1 / %2 MB (%3%4 MB)")
                                                  .arg(atSettled / 1024.0, 0, 'f', 1)
                                                  .arg(atEnd / 1024.0, 0, 'f', 1)
                                                  .arg(growthMb >= 0 ? u"+"_qs : QString())
                                                  .arg(growthMb, 0, 'f', 1),
                                              u"within 10 MB"_qs, memoryHeld);
    shell.close();
    return memoryHeld && steady && nothingLeft ? 0 : 1;
}
