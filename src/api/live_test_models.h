#pragma once

#include "app_export.h"
#include "core/json_coercion.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QVariant>

#include <optional>

// The live test records, read from back-end and hub JSON. Immutable values: readers build
// them, nothing modifies them. QML sees read-only properties; optional values show as a
// `hasX` flag next to the value.

// State of a live session.
namespace SessionStatus {
Q_NAMESPACE_EXPORT(QB_APP_EXPORT)
enum Value { Lobby, Running, Finished, Cancelled };
Q_ENUM_NS(Value)
// The text form in upper case: LOBBY, FINISHED, CANCELLED or CANCELED; anything else → Running.
QB_APP_EXPORT Value parse(const Json::Value &value);
} // namespace SessionStatus

// Medal of a leaderboard place; the order matters to views that index by it.
namespace LiveBadge {
Q_NAMESPACE_EXPORT(QB_APP_EXPORT)
enum Value { Gold, Silver, Bronze, None };
Q_ENUM_NS(Value)
QB_APP_EXPORT Value parse(const Json::Value &value);
} // namespace LiveBadge

// Auto-mode settings of a run, also the saved defaults of a test.
class QB_APP_EXPORT AutoSettings
{
    Q_GADGET
    Q_PROPERTY(bool autoReveal MEMBER autoReveal CONSTANT)
    Q_PROPERTY(bool autoNext MEMBER autoNext CONSTANT)
    Q_PROPERTY(int revealSeconds MEMBER revealSeconds CONSTANT)
    Q_PROPERTY(int autoStartSeconds MEMBER autoStartSeconds CONSTANT)

public:
    bool autoReveal = false;
    bool autoNext = false;
    int revealSeconds = 8;
    int autoStartSeconds = 0;

    // revealSeconds clamped to 3…60 (fallback 8), autoStartSeconds never negative.
    static AutoSettings fromJson(const Json::Value &object);
    // {"autoReveal", "autoNext", "revealSeconds", "autoStartSeconds"} in that order.
    Json::Value toJson() const;
    // No clamping.
    AutoSettings copyWith(std::optional<bool> autoReveal = std::nullopt, std::optional<bool> autoNext = std::nullopt,
                          std::optional<int> revealSeconds = std::nullopt,
                          std::optional<int> autoStartSeconds = std::nullopt) const;

    friend bool operator==(const AutoSettings &, const AutoSettings &) = default;
};
QB_APP_EXPORT size_t qHash(const AutoSettings &settings, size_t seed = 0) noexcept;

// A live test that the teacher may run.
class QB_APP_EXPORT LiveTestCard
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QStringList courseIds MEMBER courseIds CONSTANT)
    Q_PROPERTY(QStringList courseTitles MEMBER courseTitles CONSTANT)
    Q_PROPERTY(bool hasSubjectTitle READ hasSubjectTitle CONSTANT)
    Q_PROPERTY(QString subjectTitle READ subjectTitleText CONSTANT)
    Q_PROPERTY(int questionCount MEMBER questionCount CONSTANT)
    Q_PROPERTY(int secondsPerQuestion MEMBER secondsPerQuestion CONSTANT)
    Q_PROPERTY(int runs MEMBER runs CONSTANT)
    Q_PROPERTY(bool hasLastRunAt READ hasLastRunAt CONSTANT)
    Q_PROPERTY(QDateTime lastRunAt READ lastRunAtValue CONSTANT)
    Q_PROPERTY(AutoSettings autoSettings MEMBER autoSettings CONSTANT)

public:
    QString id;
    QString title;
    QStringList courseIds;
    QStringList courseTitles;
    std::optional<QString> subjectTitle; // none when missing, null or blank; kept untrimmed
    int questionCount = 0;
    int secondsPerQuestion = 0;
    int runs = 0;
    std::optional<QDateTime> lastRunAt;
    AutoSettings autoSettings; // the test's saved auto-mode settings

    // The one reader that may fail: a "subjectTitle" that is neither null nor a text raises
    // GraphqlException (and with it the whole list request).
    static LiveTestCard fromJson(const Json::Value &object);

    bool hasSubjectTitle() const { return subjectTitle.has_value(); }
    QString subjectTitleText() const { return subjectTitle.value_or(QString()); }
    bool hasLastRunAt() const { return lastRunAt.has_value(); }
    QDateTime lastRunAtValue() const { return lastRunAt.value_or(QDateTime()); }
};

// A batch (class group) of a course that can take a test.
class QB_APP_EXPORT LiveTestBatch
{
    Q_GADGET
    Q_PROPERTY(QString batchId MEMBER batchId CONSTANT)
    Q_PROPERTY(QString batchName MEMBER batchName CONSTANT)
    Q_PROPERTY(QString courseId MEMBER courseId CONSTANT)
    Q_PROPERTY(QString courseTitle MEMBER courseTitle CONSTANT)
    Q_PROPERTY(int studentCount MEMBER studentCount CONSTANT)

public:
    QString batchId;
    QString batchName;
    QString courseId;
    QString courseTitle;
    int studentCount = 0;

    static LiveTestBatch fromJson(const Json::Value &object);
};

// One live run of a test, past or just started.
class QB_APP_EXPORT LiveTestSession
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString testId MEMBER testId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(SessionStatus::Value status MEMBER status CONSTANT)
    Q_PROPERTY(bool hasStartedAt READ hasStartedAt CONSTANT)
    Q_PROPERTY(QDateTime startedAt READ startedAtValue CONSTANT)
    Q_PROPERTY(bool hasFinishedAt READ hasFinishedAt CONSTANT)
    Q_PROPERTY(QDateTime finishedAt READ finishedAtValue CONSTANT)
    Q_PROPERTY(QStringList batchNames MEMBER batchNames CONSTANT)
    Q_PROPERTY(int invited MEMBER invited CONSTANT)
    Q_PROPERTY(int joined MEMBER joined CONSTANT)
    Q_PROPERTY(bool hasAveragePercent READ hasAveragePercent CONSTANT)
    Q_PROPERTY(double averagePercent READ averagePercentValue CONSTANT)
    Q_PROPERTY(int questionCount MEMBER questionCount CONSTANT)
    Q_PROPERTY(int secondsPerQuestion MEMBER secondsPerQuestion CONSTANT)
    Q_PROPERTY(int runNumber MEMBER runNumber CONSTANT)
    Q_PROPERTY(bool hasHostName READ hasHostName CONSTANT)
    Q_PROPERTY(QString hostName READ hostNameText CONSTANT)
    Q_PROPERTY(bool wholeCourse MEMBER wholeCourse CONSTANT)
    Q_PROPERTY(bool isWholeCourse READ isWholeCourse CONSTANT)

public:
    QString id;
    QString testId;
    QString title;
    SessionStatus::Value status = SessionStatus::Running;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> finishedAt;
    QStringList batchNames;
    int invited = 0;
    int joined = 0;
    std::optional<double> averagePercent;
    int questionCount = 0;
    int secondsPerQuestion = 0;
    int runNumber = 0;
    std::optional<QString> hostName;
    bool wholeCourse = false;

    static LiveTestSession fromJson(const Json::Value &object);

    // `wholeCourse`, or no batch names.
    bool isWholeCourse() const { return wholeCourse || batchNames.isEmpty(); }
    bool hasStartedAt() const { return startedAt.has_value(); }
    QDateTime startedAtValue() const { return startedAt.value_or(QDateTime()); }
    bool hasFinishedAt() const { return finishedAt.has_value(); }
    QDateTime finishedAtValue() const { return finishedAt.value_or(QDateTime()); }
    bool hasAveragePercent() const { return averagePercent.has_value(); }
    double averagePercentValue() const { return averagePercent.value_or(0.0); }
    bool hasHostName() const { return hostName.has_value(); }
    QString hostNameText() const { return hostName.value_or(QString()); }
};

// One student's line in the ranking.
class QB_APP_EXPORT LeaderboardEntry
{
    Q_GADGET
    Q_PROPERTY(int rank MEMBER rank CONSTANT)
    Q_PROPERTY(QString studentId MEMBER studentId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(int points MEMBER points CONSTANT)
    Q_PROPERTY(int correct MEMBER correct CONSTANT)
    Q_PROPERTY(int answered MEMBER answered CONSTANT)
    Q_PROPERTY(qint64 totalMs MEMBER totalMs CONSTANT)
    Q_PROPERTY(LiveBadge::Value badge MEMBER badge CONSTANT)

public:
    int rank = 0;
    QString studentId;
    QString name;
    int points = 0;
    int correct = 0;
    int answered = 0;
    qint64 totalMs = 0;
    LiveBadge::Value badge = LiveBadge::None;

    static LeaderboardEntry fromJson(const Json::Value &object);
    friend bool operator==(const LeaderboardEntry &, const LeaderboardEntry &) = default;
};

// Per-question figure of a finished run.
class QB_APP_EXPORT QuestionStat
{
    Q_GADGET
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(double correctPercent MEMBER correctPercent CONSTANT)
    Q_PROPERTY(int answered MEMBER answered CONSTANT)

public:
    int index = 0;
    QString text;
    double correctPercent = 0.0;
    int answered = 0;

    static QuestionStat fromJson(const Json::Value &object);
};

// One award of a finished run.
class QB_APP_EXPORT Award
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(qint64 value MEMBER value CONSTANT)
    Q_PROPERTY(QString studentId MEMBER studentId CONSTANT)

public:
    QString name; // trimmed, never empty
    qint64 value = 0;
    QString studentId;

    // A non-blank text, or an object with a non-blank "name"; anything else → none.
    static std::optional<Award> parse(const Json::Value &value);
    friend bool operator==(const Award &, const Award &) = default;
};

// The awards of a finished run.
class QB_APP_EXPORT Awards
{
    Q_GADGET
    Q_PROPERTY(bool hasFastest READ hasFastest CONSTANT)
    Q_PROPERTY(Award fastest READ fastestValue CONSTANT)
    Q_PROPERTY(bool hasStreak READ hasStreak CONSTANT)
    Q_PROPERTY(Award streak READ streakValue CONSTANT)

public:
    std::optional<Award> fastest;
    std::optional<Award> streak;

    static Awards fromJson(const Json::Value &value);

    bool hasFastest() const { return fastest.has_value(); }
    Award fastestValue() const { return fastest.value_or(Award()); }
    bool hasStreak() const { return streak.has_value(); }
    Award streakValue() const { return streak.value_or(Award()); }
    friend bool operator==(const Awards &, const Awards &) = default;
};

// The stored result of one run.
class QB_APP_EXPORT LiveTestResult
{
    Q_GADGET
    Q_PROPERTY(LiveTestSession session MEMBER session CONSTANT)
    Q_PROPERTY(QVariantList leaderboard READ leaderboardList CONSTANT)
    Q_PROPERTY(QVariantList questions READ questionList CONSTANT)
    Q_PROPERTY(Awards awards MEMBER awards CONSTANT)

public:
    LiveTestSession session;
    QList<LeaderboardEntry> leaderboard; // by rank
    QList<QuestionStat> questions; // by index
    Awards awards;

    static LiveTestResult fromJson(const Json::Value &object);

    QVariantList leaderboardList() const;
    QVariantList questionList() const;
};

// What the results show needs at the end of a run.
class QB_APP_EXPORT FinishedInfo
{
    Q_GADGET
    Q_PROPERTY(QVariantList leaderboard READ leaderboardList CONSTANT)
    Q_PROPERTY(Awards awards MEMBER awards CONSTANT)
    Q_PROPERTY(bool hasAveragePercent READ hasAveragePercent CONSTANT)
    Q_PROPERTY(double averagePercent READ averagePercentValue CONSTANT)

public:
    QList<LeaderboardEntry> leaderboard; // by rank
    Awards awards;
    std::optional<double> averagePercent;

    static FinishedInfo fromJson(const Json::Value &object);
    static FinishedInfo fromResult(const LiveTestResult &result);

    QVariantList leaderboardList() const;
    bool hasAveragePercent() const { return averagePercent.has_value(); }
    double averagePercentValue() const { return averagePercent.value_or(0.0); }
    friend bool operator==(const FinishedInfo &, const FinishedInfo &) = default;
};

// Lists of records as QML sees them.
template<typename T>
QVariantList toVariantList(const QList<T> &records)
{
    QVariantList list;
    list.reserve(records.size());
    for (const T &record : records)
        list.append(QVariant::fromValue(record));
    return list;
}
