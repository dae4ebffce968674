/*
 * Gathers what the console shows about a live run: the question and its answer, who has not
 * answered, what comes next and the state of the connection. The screen supplies the run, and bind
 * moves the signal connections whenever either is replaced. Most texts and counts are computed
 * from the run when read, so the change signals only tell views to read again. Health differs:
 * readHealth stores a snapshot, taken on each tick of the poll, on binding and when the online
 * state changes.
 */
#include "console_model.h"

#include "core/number_text.h"
#include "features/question/question_rules.h"
#include "l10n/l10n.h"

#include <algorithm>

ConsoleModel::ConsoleModel(QObject *parent)
    : QObject(parent)
{
    m_poll.setInterval(1000);
    // Connected here, before a view can connect, so the list of missing names is already up to
    // date when views handle the same signal.
    connect(this, &ConsoleModel::countsChanged, this, [this] { m_missing.setNames(notAnswered()); });
    m_countsLater.setSingleShot(true);
    m_countsLater.setInterval(250);
    connect(&m_countsLater, &QTimer::timeout, this, &ConsoleModel::countsChanged);
    connect(&m_poll, &QTimer::timeout, this, &ConsoleModel::readHealth);
}

QStringList ConsoleModel::notAnsweredIn(const RevealInfo &reveal)
{
    QStringList names;
    for (const StudentAnswer &answer : reveal.answers) {
        // Someone counts as not having answered only with neither a chosen option nor a number.
        if (answer.optionIds.isEmpty() && !answer.numeric)
            names << answer.name;
    }
    return names;
}

QString ConsoleModel::transportLabel(std::optional<HubTransportType> transport)
{
    if (!transport)
        return L10n::notConnected();
    switch (*transport) {
    case HubTransportType::WebSockets:
        return L10n::transportWebSockets();
    case HubTransportType::ServerSentEvents:
        return L10n::transportServerSentEvents();
    case HubTransportType::LongPolling:
        return L10n::transportLongPolling();
    }
    // Reached only by a value outside the three cases. The switch has no default, so the compiler
    // can warn when a new transport is not handled.
    return L10n::notConnected();
}

void ConsoleModel::setScreen(RunScreenModel *screen)
{
    if (screen == m_screen)
        return;
    // Drops every connection from the old screen to this object, the lambda's included, since that
    // one has this object as its context.
    if (m_screen)
        m_screen->disconnect(this);
    m_screen = screen;
    if (screen) {
        connect(screen, &RunScreenModel::runChanged, this, &ConsoleModel::bind);
        // The table goes with the results it lists.
        connect(screen, &RunScreenModel::viewChanged, this, [this] {
            if (m_screen->view() != RunScreenRules::ShowsResults)
                showLeaderboard(false);
        });
    }
    // Binding comes before the signal, so listeners to screenChanged already find the new screen's
    // run.
    bind();
    Q_EMIT screenChanged();
}

void ConsoleModel::bind()
{
    // Without this, a replaced run that lives on would keep refreshing the console, and binding
    // the same run again would double its connections.
    if (m_run)
        m_run->disconnect(this);
    m_run = m_screen ? m_screen->run() : nullptr;
    if (RunController *run = m_run) {
        for (auto signal : {&RunController::questionChanged, &RunController::revealChanged, &RunController::phaseChanged,
                            &RunController::totalChanged, &RunController::lastQuestionChanged})
            connect(run, signal, this, &ConsoleModel::questionChanged);
        // These changes refresh the counts at once, as they change which question or reveal the
        // counts belong to; the answer and lobby counts below go through the delay.
        for (auto signal : {&RunController::revealChanged, &RunController::questionChanged, &RunController::phaseChanged})
            connect(run, signal, this, &ConsoleModel::countsChanged);
        for (auto signal : {&RunController::answeredChanged, &RunController::lobbyCountsChanged}) {
            connect(run, signal, this, [this] {
                // A running timer is left alone. Restarting it on each answer would put the update
                // off for as long as answers kept coming; this way a burst leads to one update
                // about 250 ms after its first answer.
                if (!m_countsLater.isActive())
                    m_countsLater.start();
            });
        }
        connect(run, &RunController::onlineChanged, this, &ConsoleModel::readHealth);
    }
    // Sent even when there is no run, so that the views clear what they showed of the previous
    // one.
    Q_EMIT questionChanged();
    Q_EMIT countsChanged();
    readHealth();
}

RunController *ConsoleModel::run() const
{
    return m_run;
}

void ConsoleModel::setActive(bool active)
{
    // The poll timer doubles as the active flag, so there is no second state to keep in step.
    if (active == m_poll.isActive())
        return;
    if (active) {
        m_poll.start();
        // The first tick is a second away; reading now keeps the console from opening with an old
        // snapshot.
        readHealth();
    } else {
        m_poll.stop();
        // The stage came back into the program's window, where the show has its own button.
        showLeaderboard(false);
    }
    Q_EMIT activeChanged();
}

void ConsoleModel::toggleLeaderboard()
{
    // Closing works in any view, but opening needs a screen that shows the results.
    showLeaderboard(!m_leaderboardShown && m_screen && m_screen->view() == RunScreenRules::ShowsResults);
}

void ConsoleModel::showLeaderboard(bool shown)
{
    if (shown == m_leaderboardShown)
        return;
    m_leaderboardShown = shown;
    Q_EMIT leaderboardShownChanged();
}

QString ConsoleModel::questionText() const
{
    return m_run && m_run->hasQuestion() ? m_run->question().text : QString();
}

bool ConsoleModel::answerKnown() const
{
    return m_run && m_run->hasReveal();
}

QList<ConsoleOption> ConsoleModel::options() const
{
    QList<ConsoleOption> listed;
    if (!m_run || !m_run->hasQuestion())
        return listed;
    const LiveQuestion question = m_run->question();
    const RevealInfo reveal = m_run->revealInfo();
    // Until the reveal is there, no option is marked correct, whatever the reveal info holds.
    const bool known = answerKnown();
    for (qsizetype i = 0; i < question.options.size(); ++i) {
        const LiveOption &option = question.options[i];
        listed << ConsoleOption{.key = QStringLiteral("console.option.") + option.id, .letter = L10n::optionLetter(int(i)),
                                                      .text = option.text,
                                                      .correct = known && reveal.correctOptionIds.contains(option.id)};
    }
    return listed;
}

QString ConsoleModel::answerLine() const
{
    if (!m_run || !m_run->hasQuestion())
        return {};
    if (!answerKnown())
        return L10n::answerComesWithReveal();
    const RevealInfo reveal = m_run->revealInfo();
    if (m_run->question().type == QuestionType::Numeric) {
        return reveal.correctNumeric ? L10n::correctAnswerIs(NumberText::shortest(*reveal.correctNumeric))
                                     : L10n::answerNotGiven();
    }
    QStringList letters;
    for (const ConsoleOption &option : options()) {
        if (option.correct)
            letters << option.letter;
    }
    // A reveal whose correct ids match none of the listed options ends up here without letters and
    // is reported as not given.
    return letters.isEmpty() ? L10n::answerNotGiven() : L10n::correctAnswerIs(letters.join(QStringLiteral(", ")));
}

QString ConsoleModel::nextLine() const
{
    if (!m_run)
        return {};
    if (m_run->phase() == RunPhase::Lobby)
        return L10n::nextFirstQuestion();
    if (!m_run->hasQuestion())
        return {};
    if (m_run->lastQuestion())
        return L10n::nextResults();
    const LiveQuestion shown = m_run->question();
    const int total = QuestionRules::shownTotal(m_run->total(), shown.total);
    // The index counts from zero, so the next question's number is two more: index 0 of 10
    // announces question 2 of 10. Without a usable total the line leaves the numbers out.
    return total > 0 ? L10n::nextQuestionOf(shown.index + 2, total) : L10n::nextQuestionUnnumbered();
}

int ConsoleModel::answeredCount() const
{
    return m_run && m_run->hasQuestion() ? m_run->answered().count : 0;
}

int ConsoleModel::expectedCount() const
{
    return m_run && m_run->hasQuestion() && m_screen ? m_screen->question()->expected() : 0;
}

QStringList ConsoleModel::notAnswered() const
{
    // Names are known only from the reveal. Before it the list is empty, which does not mean that
    // everyone has answered.
    return answerKnown() ? notAnsweredIn(m_run->revealInfo()) : QStringList();
}

QString ConsoleModel::notAnsweredLine() const
{
    if (!m_run || !m_run->hasQuestion())
        return {};
    if (answerKnown())
        return L10n::notAnsweredCount(int(notAnswered().size()));
    // More answers than expected, say 22 of 20, show as 0 and not as -2.
    return L10n::notAnsweredYet(std::max(0, expectedCount() - answeredCount()));
}

bool ConsoleModel::online() const
{
    return m_run && m_run->online() && m_run->phase() != RunPhase::Connecting;
}

int ConsoleModel::silenceSeconds() const
{
    // Minus one is kept for a connection that has not brought a message yet; silenceText turns it
    // into its own wording.
    if (!m_health.lastMessage)
        return -1;
    // Measured up to the moment of the snapshot, not of the call, so the value stays the same
    // until the next readHealth. Part seconds are cut off: 2.9 s gives 2.
    const auto silence = std::chrono::duration_cast<std::chrono::seconds>(m_readAt - *m_health.lastMessage);
    // A message stamped later than the reading counts as 0 seconds, which also keeps it apart from
    // the -1 above.
    return int(std::max<std::chrono::seconds::rep>(0, silence.count()));
}

QString ConsoleModel::silenceText() const
{
    const int seconds = silenceSeconds();
    return seconds < 0 ? L10n::nothingHeardYet() : L10n::secondsAgo(seconds);
}

void ConsoleModel::setClock(Clock clock)
{
    m_now = std::move(clock);
}

void ConsoleModel::readHealth()
{
    // Without a run the snapshot is reset, so the last run's health does not linger.
    m_health = m_run ? m_run->hubHealth() : HubHealth{};
    m_readAt = m_now();
    Q_EMIT healthChanged();
}
