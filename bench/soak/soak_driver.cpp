// Hosts live runs one after another against the simulator on an accelerated clock, each
// with faults drawn at random from the simulator's levers, and checks every run held:
//
//   soak_driver [runs] [seed] [first]      (defaults 50, the current time and 1)
//
// Per run: the panel's final state equals the simulator's record of the run (phase, lobby,
// question, answers, scores, ranks, results), the busy flag never stays up longer than the
// command time-out, the report downloads whole, and the run page leaves no hub connection
// behind. Prints one table row per run as it ends; exits non-zero when a run did not hold.
// The same seed draws the same faults at the same moments; `first` replays from that run on.
// QB_SOAK_TRACE=1 writes every change of the panel's state to standard error.
#include "api/live_test_api.h"
#include "app/routes.h"
#include "await_task.h"
#include "clumsy_hands.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "live/run_controllers.h"
#include "run_record.h"
#include "shell/providers.h"
#include "shell_window.h"
#include "simulator_process.h"
#include "soak_faults.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include <cstdio>

using J = nlohmann::ordered_json;

namespace {

// The longest a command may hold the busy flag: a lost socket is noticed within the hub
// client's 30 s server time-out, a new connection's negotiation within its own few seconds.
constexpr qint64 commandTimeoutMs = 35'000;
// A run that has not ended by then is lost.
constexpr qint64 runLimitMs = 150'000;

struct Outcome {
    QString phase;
    QStringList differ;
    qint64 longestBusyMs = 0;
    bool report = false;
    int connectionsLeft = -1;
    int errors = 0;
    qint64 ms = 0;

    bool held() const
    {
        return phase
            == QStringLiteral("Finished") && differ.isEmpty() && longestBusyMs <= commandTimeoutMs && report
                              && connectionsLeft == 0;
    }
};

QString phaseName(RunPhase::Value phase)
{
    return QString::fromLatin1(QMetaEnum::fromType<RunPhase::Value>().valueToKey(phase));
}

// Measures how long the busy flag stays up at a stretch.
class BusyWatch
{
public:
    explicit BusyWatch(RunController &run)
        : m_run(run)
    {
        m_connection = QObject::connect(&run, &RunController::busyChanged, [this] { note(); });
        note();
    }
    ~BusyWatch() { QObject::disconnect(m_connection); }
    BusyWatch(const BusyWatch &) = delete;
    BusyWatch &operator=(const BusyWatch &) = delete;

    qint64 longestMs() const { return std::max(m_longest, m_since.isValid() ? m_since.elapsed() : 0); }

private:
    void note()
    {
        if (m_run.busy() && !m_since.isValid())
            m_since.start();
        if (!m_run.busy() && m_since.isValid()) {
            m_longest = std::max(m_longest, m_since.elapsed());
            m_since.invalidate();
        }
    }

    RunController &m_run;
    QMetaObject::Connection m_connection;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// Presses what a teacher at the panel would press next, no faster than a person would.
class Teacher
{
public:
    explicit Teacher(RunController &run)
        : m_run(run)
    {
    }

    void act()
    {
        if (m_run.busy() || !m_run.online() || (m_lastPress.isValid() && m_lastPress.elapsed() < 400))
            return;
        if (m_run.phase() != m_phase) {
            m_phase = m_run.phase();
            m_inPhase.start();
        }
        if (m_inPhase.elapsed() < 250)
            return;
        switch (m_run.phase()) {
        case RunPhase::Lobby:
            if (m_run.joined() > 0)
                press([this] { m_run.next(); });
            break;
        case RunPhase::Question:
            // Locks once everyone answered, or reveals straight away now and then.
            if (m_run.answered().count >= m_run.answered().of || m_inPhase.elapsed() > 1500)
                press([this] { m_run.lock(); });
            break;
        case RunPhase::Locked:
            press([this] { m_run.reveal(); });
            break;
        case RunPhase::Revealed:
            press([this] { m_run.lastQuestion() ? m_run.finish() : m_run.next(); });
            break;
        default:
            break;
        }
    }

private:
    void press(const std::function<void()> &action)
    {
        m_lastPress.start();
        action();
    }

    RunController &m_run;
    RunPhase::Value m_phase = RunPhase::Connecting;
    QElapsedTimer m_inPhase;
    QElapsedTimer m_lastPress;
};

bool waitUntil(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

class Soak
{
public:
    Soak(SimulatorProcess &sim, ShellWindow &shell)
        : m_sim(sim)
        , m_shell(shell)
    {
    }

    Outcome play(const RunPlan &plan, const std::vector<Slip> &slips)
    {
        Outcome outcome;
        QElapsedTimer clock;
        clock.start();
        J start{{"email", "asha.verma@quillbay.test"}, {"testId", plan.testId.toStdString()}, {"wholeCourse", true}};
        if (plan.autoMode)
            start["auto"] = {{"autoReveal", true}, {"autoNext", true}, {"revealSeconds", 5}, {"autoStartSeconds", 10}};
        for (const Fault &fault : plan.faults) {
            if (beforeTheRun(fault))
                pull(m_sim, fault, {});
        }
        const J session = m_sim.control(QStringLiteral("runs"), start);
        const QString id = QString::fromStdString(session.value("id", std::string()));
        if (id.isEmpty()) {
            outcome.phase = QStringLiteral("not started");
            return outcome;
        }
        Providers &app = *m_shell.providers;
        app.routerProvider()->push(Routes::run(id),
                                   QVariant::fromValue(RunArgs{id, QString::fromStdString(session.value("title", "")),
                                                               session.value("questionCount", 0), session.value("invited", 0)}));
        waitUntil([&] { return app.runProvider()->find(id) != nullptr; }, 10'000);
        RunController *run = app.runProvider()->find(id);
        if (!run) {
            outcome.phase = QStringLiteral("no page");
            return outcome;
        }
        const BusyWatch busy(*run);
        QObject::connect(run, &RunController::toast, run,
                         [&outcome](const QString &, bool isError) { outcome.errors += isError; });
        if (qEnvironmentVariableIsSet("QB_SOAK_TRACE")) {
            QObject::connect(run, &RunController::stateChanged, run, [run, clock] {
                qInfo("%7.3f s: %s q%d%s%s", clock.elapsed() / 1000.0, qPrintable(phaseName(run->phase())),
                      run->question().index + 1, run->online() ? "" : " offline", run->busy() ? " busy" : "");
            });
        }
        m_sim.control(QStringLiteral("runs/%1/join").arg(id), J{{"count", plan.students}});

        Teacher teacher(*run);
        ClumsyHands hands(*m_shell.window, *run, slips);
        QElapsedTimer sinceFirstQuestion;
        size_t next = 0;
        while (clock.elapsed() < runLimitMs && run->phase() != RunPhase::Finished && run->phase() != RunPhase::Cancelled) {
            if (!sinceFirstQuestion.isValid() && run->phase() >= RunPhase::Question)
                sinceFirstQuestion.start();
            while (sinceFirstQuestion.isValid() && next < plan.faults.size()
                   && sinceFirstQuestion.elapsed() >= plan.faults[next].atMs)
                pullOnPanel(plan.faults[next++], *run);
            if (!plan.autoMode)
                teacher.act();
            hands.tick(sinceFirstQuestion.isValid() ? sinceFirstQuestion.elapsed() : -1);
            QTest::qWait(50);
        }
        // Faults planned after the end still go: a finished run must stay finished.
        for (; next < plan.faults.size(); ++next)
            pullOnPanel(plan.faults[next], *run);
        heal(m_sim);

        // The hub's word wins: give the panel time to hear it after the last fault.
        const auto differences
            = [&] { return RunRecord::differences(run->state(), m_sim.control(QStringLiteral("runs/") + id)); };
        waitUntil([&] { return !run->busy() && run->online() && differences().isEmpty(); }, 40'000);
        outcome.differ = differences();
        outcome.phase = phaseName(run->phase());
        if (!outcome.differ.isEmpty()) {
            // Where each side stood, to start looking from.
            const RunState hub
                = RunState::initial({}).fromSnapshot(RunRecord::snapshotOf(m_sim.control(QStringLiteral("runs/") + id)));
            outcome.differ.append(QStringLiteral("(hub %1 q%2, panel q%3%4%5)")
                                                     .arg(phaseName(hub.phase))
                                                     .arg(hub.questionValue().index + 1)
                                                     .arg(run->question().index + 1)
                                                     .arg(run->online()
                                                              ? QString()
                                                              : QStringLiteral(" offline"))
                                                                  .arg(run->busy() ? QStringLiteral(" busy") : QString()));
        }
        outcome.longestBusyMs = busy.longestMs();

        const J report = m_sim.control(QStringLiteral("runs/%1/report").arg(id));
        try {
            const QByteArray bytes = awaitTask(app.liveTestApiProvider().reportCsv(id));
            outcome.report = sha256(bytes).toStdString() == report.value("sha256", std::string());
        } catch (const std::exception &) {
            outcome.report = false;
        }

        // Leaving the page lets go of the run and its hub connection.
        app.routerProvider()->go(Routes::home());
        waitUntil([&] { return !app.runProvider()->find(id); }, 10'000);
        waitUntil([&] { return m_sim.control(QStringLiteral("hub/connections")).empty(); }, 10'000);
        outcome.connectionsLeft = int(m_sim.control(QStringLiteral("hub/connections")).size());
        outcome.ms = clock.elapsed();
        return outcome;
    }

private:
    void pullOnPanel(const Fault &fault, RunController &run)
    {
        if (beforeTheRun(fault))
            return;
        pull(m_sim, fault, run.sessionId());
        switch (fault.kind) {
        case FaultKind::TokenExpiring:
            // The panel takes a token that is already inside its refresh margin, then has to
            // reconnect with whatever the token source gives.
            try {
                awaitTask(m_shell.providers->sessionProvider()->refresh());
            } catch (const std::exception &) {
            }
            m_sim.control(QStringLiteral("hub/drop"), J{{"sessionId", run.sessionId().toStdString()}});
            break;
        case FaultKind::GraphqlError:
        case FaultKind::GraphqlSlow:
            run.sendAgain(); // the one back-end call of a run in progress
            break;
        default:
            break;
        }
    }

    SimulatorProcess &m_sim;
    ShellWindow &m_shell;
};

void print(const char *format, auto... values)
{
    std::printf(format, values...);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const quint64 seed
        = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : quint64(QDateTime::currentMSecsSinceEpoch() % 1'000'000);
    const int first = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;

    // Questions at a tenth of their time; students answer by themselves.
    SimulatorProcess sim;
    if (!sim.start({QStringLiteral("--time-scale"), QStringLiteral("0.1")})) {
        print("simulator did not start: %s\n", qPrintable(sim.errorText()));
        return 2;
    }
    ShellWindow shell;
    const QString failure = shell.open(sim, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = false});
    if (!failure.isEmpty()) {
        print("window did not open: %s\n", qPrintable(failure));
        return 2;
    }
    awaitTask(
        shell.providers->sessionProvider()->signIn(QStringLiteral("asha.verma@quillbay.test"), SimulatorProcess::demoPassword()));

    print("soak: %d runs, seed %llu (replay: bench/soak/run %d %llu)\n\n", runs, seed, runs, seed);
    print("| run | test | mode | faults | slips | end | record | longest busy | report | conns left | errors | s | held |\n");
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    Soak soak(sim, shell);
    int held = 0;
    for (int i = first - 1; i < first - 1 + runs; ++i) {
        std::mt19937 random(std::uint32_t(seed * 1'000'003u + quint64(i)));
        RunPlan plan = RunPlan::draw(random);
        const std::vector<Slip> slips = drawSlips(random, plan.autoMode);
        // A slip made while the hub is away comes with a way for it to go away.
        for (const Slip &slip : slips) {
            if (slip.kind == SlipKind::PressWhileAway || slip.kind == SlipKind::CloseWhileAway)
                plan.faults.push_back({FaultKind::HubDroppedRefused, slip.atMs, false});
        }
        std::stable_sort(plan.faults.begin(), plan.faults.end(), [](const Fault &a, const Fault &b) { return a.atMs < b.atMs; });
        QStringList slipNames;
        for (const Slip &slip : slips)
            slipNames << QStringLiteral("%1@%2s").arg(nameOf(slip)).arg(slip.atMs / 1000.0, 0, 'f', 1);
        const Outcome outcome = soak.play(plan, slips);
        held += outcome.held();
        print("| %d | %s | %s | %s | %s | %s | %s | %.1f s | %s | %d | %d | %.0f | %s |\n", i + 1, qPrintable(plan.testId),
              plan.autoMode ? "auto" : "teacher", qPrintable(plan.faultList()),
              qPrintable(slipNames.join(QStringLiteral(", "))), qPrintable(outcome.phase),
                         outcome.differ.isEmpty()
                             ? "same"
                             : qPrintable(QStringLiteral("differs: ") + outcome.differ.join(QLatin1Char(' '))),
                                          outcome.longestBusyMs / 1000.0, outcome.report ? "whole" : "FAILED",
                                          outcome.connectionsLeft, outcome.errors, outcome.ms / 1000.0,
                                          outcome.held() ? "yes" : "**NO**");
    }
    print("\nheld %d of %d (seed %llu)\n", held, runs, seed);
    shell.close();
    return held == runs ? 0 : 1;
}
