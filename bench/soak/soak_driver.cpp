// Hosts live runs one after another against the simulator on an accelerated clock, each
// with faults drawn at random from the simulator's levers, and checks every run held:
//
//   soak_driver [runs] [seed] [first]      (defaults 50, the current time and 1)
//
// Per run: the panel's final state equals the simulator's record of the run (phase, lobby,
// question, answers, scores, ranks, results), the busy flag never stays up longer than the
// command time-out, the report downloads whole, and the run page leaves no hub connection
// behind. Prints one table row per run as it ends; exits non-zero when a run did not hold.
// Half the runs also quit the program at a random moment (the container and window gone, the
// session only in a credential store that is slow and refuses one write in six), start it
// again from what the store kept and carry the run on: the new start must be signed in.
// The same seed draws the same faults at the same moments; `first` replays from that run on.
// QB_SOAK_TRACE=1 writes every change of the panel's state to standard error.
#include "api/live_test_api.h"
#include "await_task.h"
#include "clumsy_hands.h"
#include "flaky_keychain.h"
#include "live/run_args.h"
#include "live/run_controller.h"
#include "live/run_pool.h"
#include "navigation/routes.h"
#include "run_record.h"
#include "shell/services.h"
#include "shell/startup.h"
#include "shell/store_at_quit.h"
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
    QString quit; // when the program quit, and whether it started again signed in
    bool signedInAgain = true;

    bool held() const
    {
        return phase
            == QStringLiteral("Finished") && differ.isEmpty() && longestBusyMs <= commandTimeoutMs && report
                              && connectionsLeft == 0 && signedInAgain;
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
    Soak(SimulatorProcess &sim, ShellWindow &shell, std::shared_ptr<FlakyKeychain> keychain)
        : m_sim(sim)
        , m_shell(shell)
        , m_keychain(std::move(keychain))
    {
    }

    // `quitAtMs`: when, after the first question opened, the program quits and starts again.
    Outcome play(const RunPlan &plan, const std::vector<Slip> &slips, std::optional<qint64> quitAtMs)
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
        const RunArgs args{id, QString::fromStdString(session.value("title", "")), session.value("questionCount", 0),
                           session.value("invited", 0)};
        RunController *run = openRun(args);
        if (!run) {
            outcome.phase = QStringLiteral("no page");
            return outcome;
        }
        std::optional<BusyWatch> busy;
        std::optional<Teacher> teacher;
        std::optional<ClumsyHands> hands;
        qint64 longestBusyBefore = 0;
        const auto attach = [&](std::vector<Slip> slipsLeft) {
            busy.emplace(*run);
            // A failure the teacher is told of: one outside joining, where the error pane has it.
            QObject::connect(run, &RunController::errorChanged, run,
                             [&outcome, run] { outcome.errors += run->hasError() && run->phase() != RunPhase::Connecting; });
            if (qEnvironmentVariableIsSet("QB_SOAK_TRACE")) {
                QObject::connect(run, &RunController::stateChanged, run, [run, clock] {
                    qInfo("%7.3f s: %s q%d%s%s", clock.elapsed() / 1000.0, qPrintable(phaseName(run->phase())),
                          run->question().index + 1, run->online() ? "" : " offline", run->busy() ? " busy" : "");
                });
            }
            teacher.emplace(*run);
            hands.emplace(*m_shell.window, *run, std::move(slipsLeft));
        };
        attach(slips);
        m_sim.control(QStringLiteral("runs/%1/join").arg(id), J{{"count", plan.students}});

        QElapsedTimer sinceFirstQuestion;
        size_t next = 0;
        while (clock.elapsed() < runLimitMs && run->phase() != RunPhase::Finished && run->phase() != RunPhase::Cancelled) {
            if (!sinceFirstQuestion.isValid() && run->phase() >= RunPhase::Question)
                sinceFirstQuestion.start();
            while (sinceFirstQuestion.isValid() && next < plan.faults.size()
                   && sinceFirstQuestion.elapsed() >= plan.faults[next].atMs)
                pullOnPanel(plan.faults[next++], *run);
            if (quitAtMs && sinceFirstQuestion.isValid() && sinceFirstQuestion.elapsed() >= *quitAtMs) {
                longestBusyBefore = std::max(longestBusyBefore, busy->longestMs());
                hands.reset();
                teacher.reset();
                busy.reset();
                outcome.signedInAgain = quitAndStartAgain();
                outcome.quit
                    = QStringLiteral("@%1s %2")
                                         .arg(*quitAtMs / 1000.0, 0, 'f', 1)
                                         .arg(outcome.signedInAgain ? QStringLiteral("signed in") : QStringLiteral("SIGNED OUT"));
                quitAtMs.reset();
                run = openRun(args);
                if (!run) {
                    outcome.phase = QStringLiteral("no page after the restart");
                    return outcome;
                }
                std::vector<Slip> slipsLeft;
                std::copy_if(slips.begin(), slips.end(), std::back_inserter(slipsLeft),
                             [&](const Slip &slip) { return slip.atMs > sinceFirstQuestion.elapsed(); });
                attach(std::move(slipsLeft));
            }
            if (!plan.autoMode)
                teacher->act();
            hands->tick(sinceFirstQuestion.isValid() ? sinceFirstQuestion.elapsed() : -1);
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
        outcome.longestBusyMs = std::max(longestBusyBefore, busy->longestMs());
        Services &app = *m_shell.providers;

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
    RunController *openRun(const RunArgs &args)
    {
        Services &app = *m_shell.providers;
        app.routerProvider()->push(Routes::run(args.sessionId), QVariant::fromValue(args));
        waitUntil([&] { return app.runProvider()->find(args.sessionId) != nullptr; }, 10'000);
        return app.runProvider()->find(args.sessionId);
    }

    // The program ends as it does when its window closes (the store's writes waited for,
    // within their bound), then starts again from what the store kept. True when that start
    // is signed in with a session the auth service still takes.
    bool quitAndStartAgain()
    {
        finishStoreWrites(*m_shell.providers);
        m_shell.close();
        std::optional<AuthSession> kept = awaitTask(loadSession(*m_keychain));
        const QString failure = m_shell.open(m_sim, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = false},
                                             m_keychain, std::move(kept));
        if (!failure.isEmpty())
            return false;
        SessionController &session = *m_shell.providers->sessionProvider();
        bool signedIn = false;
        try {
            signedIn = session.signedIn() && awaitTask(session.refresh()).has_value();
        } catch (const std::exception &) {
        }
        // Signed out, the soak goes on as the teacher would: by signing in again.
        if (!session.signedIn())
            awaitTask(session.signIn(QStringLiteral("asha.verma@quillbay.test"), SimulatorProcess::demoPassword()));
        return signedIn;
    }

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
    std::shared_ptr<FlakyKeychain> m_keychain;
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
    const auto keychain = std::make_shared<FlakyKeychain>(std::uint32_t(seed));
    const QString failure = shell.open(sim, AppSettings{.muted = true, .textScale = 1.0, .signOutAfterTest = false}, keychain);
    if (!failure.isEmpty()) {
        print("window did not open: %s\n", qPrintable(failure));
        return 2;
    }
    awaitTask(
        shell.providers->sessionProvider()->signIn(QStringLiteral("asha.verma@quillbay.test"), SimulatorProcess::demoPassword()));

    print("soak: %d runs, seed %llu (replay: bench/soak/run %d %llu)\n\n", runs, seed, runs, seed);
    print("| run | test | mode | faults | slips | quit | end | record | longest busy | report | conns left | errors | s | held "
          "|\n");
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    Soak soak(sim, shell, keychain);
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
        // Drawn apart from the faults, so that a seed still replays the same faults.
        std::mt19937 quitting(std::uint32_t(seed * 7'919u + quint64(i)));
        const std::optional<qint64> quitAtMs = std::bernoulli_distribution(0.5)(quitting)
            ? std::optional<qint64>(std::uniform_int_distribution<qint64>(500, 9000)(quitting))
            : std::nullopt;
        const Outcome outcome = soak.play(plan, slips, quitAtMs);
        held += outcome.held();
        print("| %d | %s | %s | %s | %s | %s | %s | %s | %.1f s | %s | %d | %d | %.0f | %s |\n", i + 1, qPrintable(plan.testId),
              plan.autoMode ? "auto" : "teacher", qPrintable(plan.faultList()),
              qPrintable(slipNames.join(QStringLiteral(", "))), qPrintable(outcome.quit), qPrintable(outcome.phase),
                         outcome.differ.isEmpty()
                             ? "same"
                             : qPrintable(QStringLiteral("differs: ") + outcome.differ.join(QLatin1Char(' '))),
                                          outcome.longestBusyMs / 1000.0, outcome.report ? "whole" : "FAILED",
                                          outcome.connectionsLeft, outcome.errors, outcome.ms / 1000.0,
                                          outcome.held() ? "yes" : "**NO**");
    }
    print("\nheld %d of %d (seed %llu); the keychain refused %d writes\n", held, runs, seed, keychain->refused);
    shell.close();
    return held == runs ? 0 : 1;
}
