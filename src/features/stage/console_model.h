#pragma once

#include "app_export.h"
#include "live/run_controller.h"
#include "name_list_model.h"
#include "run_screen_model.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

// One answer option as the teacher's console lists it.
class QB_APP_EXPORT ConsoleOption
{
    Q_GADGET
    QML_VALUE_TYPE(consoleOption)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString letter MEMBER letter CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool correct MEMBER correct CONSTANT)

public:
    QString key;
    QString letter;
    QString text;
    bool correct = false;

    friend bool operator==(const ConsoleOption &, const ConsoleOption &) = default;
};

// What only the teacher sees during a run, beside the stage: the question with its right
// answer once the hub has told it, what comes next, who has not answered, and how the
// connection fares. It knows only what the hub sends: the right answer and the names of
// those who did not answer come with the reveal, and the next question's text with that
// question, so before then it says so rather than guess.
class QB_APP_EXPORT ConsoleModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RunScreenModel *screen READ screen WRITE setScreen NOTIFY screenChanged)
    // Shown: the connection's figures are read once a second while active.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

    Q_PROPERTY(QString questionText READ questionText NOTIFY questionChanged)
    Q_PROPERTY(QVariantList options READ optionList NOTIFY questionChanged)
    Q_PROPERTY(bool answerKnown READ answerKnown NOTIFY questionChanged)
    // "Correct answer: 9.8", "Correct: B, D", or why it is not known yet.
    Q_PROPERTY(QString answerLine READ answerLine NOTIFY questionChanged)
    Q_PROPERTY(QString nextLine READ nextLine NOTIFY questionChanged)

    Q_PROPERTY(int answeredCount READ answeredCount NOTIFY countsChanged)
    Q_PROPERTY(int expectedCount READ expectedCount NOTIFY countsChanged)
    Q_PROPERTY(bool notAnsweredKnown READ notAnsweredKnown NOTIFY countsChanged)
    Q_PROPERTY(QStringList notAnswered READ notAnswered NOTIFY countsChanged)
    // The same names as rows that keep their identity.
    Q_PROPERTY(NameListModel *missingNames READ missingNames CONSTANT)
    Q_PROPERTY(QString notAnsweredLine READ notAnsweredLine NOTIFY countsChanged)

    Q_PROPERTY(bool online READ online NOTIFY healthChanged)
    Q_PROPERTY(QString transportText READ transportText NOTIFY healthChanged)
    // Whole seconds since the hub's last message; -1 before the first.
    Q_PROPERTY(int silenceSeconds READ silenceSeconds NOTIFY healthChanged)
    Q_PROPERTY(QString silenceText READ silenceText NOTIFY healthChanged)
    Q_PROPERTY(int reconnects READ reconnects NOTIFY healthChanged)
    // The full leaderboard is open over the stage, where the class sees it.
    Q_PROPERTY(bool leaderboardShown READ leaderboardShown NOTIFY leaderboardShownChanged)

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit ConsoleModel(QObject *parent = nullptr);

    // The students of a revealed question who gave no answer, in the hub's order.
    static QStringList notAnsweredIn(const RevealInfo &reveal);
    // "WebSockets", "Server-Sent Events", "Long polling"; "Not connected" for none.
    static QString transportLabel(std::optional<HubTransportType> transport);

    RunScreenModel *screen() const { return m_screen; }
    void setScreen(RunScreenModel *screen);
    bool active() const { return m_poll.isActive(); }
    void setActive(bool active);

    QString questionText() const;
    QList<ConsoleOption> options() const;
    QVariantList optionList() const { return toVariantList(options()); }
    bool answerKnown() const;
    QString answerLine() const;
    QString nextLine() const;

    int answeredCount() const;
    int expectedCount() const;
    bool notAnsweredKnown() const { return answerKnown(); }
    QStringList notAnswered() const;
    NameListModel *missingNames() { return &m_missing; }
    QString notAnsweredLine() const;

    bool online() const;
    QString transportText() const { return transportLabel(m_health.transport); }
    int silenceSeconds() const;
    QString silenceText() const;
    int reconnects() const { return m_health.reconnects; }

    bool leaderboardShown() const { return m_leaderboardShown; }
    // Opens the leaderboard over the stage during the results, or closes it.
    Q_INVOKABLE void toggleLeaderboard();

    // Tests read the figures on their own clock, when they like.
    void setClock(Clock clock);
    Q_INVOKABLE void readHealth();

Q_SIGNALS:
    void screenChanged();
    void activeChanged();
    void questionChanged();
    void countsChanged();
    void healthChanged();
    void leaderboardShownChanged();

private:
    void bind();
    void showLeaderboard(bool shown);
    RunController *run() const;

    QPointer<RunScreenModel> m_screen;
    QPointer<RunController> m_run;
    QTimer m_poll;
    // A class answering at once sends a push per answer; the console takes the count at most
    // a few times a second, so that it draws no frame per push beside the stage.
    QTimer m_countsLater;
    NameListModel m_missing;
    Clock m_now = [] { return std::chrono::steady_clock::now(); };
    HubHealth m_health;
    bool m_leaderboardShown = false;
    std::chrono::steady_clock::time_point m_readAt;
};
