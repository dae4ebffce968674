#pragma once

#include "api/live_test_models.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include <cstdint>
#include <optional>
#include <variant>

// What the live-test hub pushes and what "Host" answers, read by total readers: a missing or
// mistyped value takes its default, never a failure.

namespace QuestionType {
Q_NAMESPACE_EXPORT(QB_APP_EXPORT)
enum Value { Single, Multi, TrueFalse, Numeric };
Q_ENUM_NS(Value)
// Letters only, upper-cased, matched against the known spellings; anything else is Single.
QB_APP_EXPORT Value parse(const Json::Value &value);
} // namespace QuestionType

// What auto mode does next; views rely on this order.
namespace AutoStep {
Q_NAMESPACE_EXPORT(QB_APP_EXPORT)
enum Value { Start, Reveal, Next, Finish };
Q_ENUM_NS(Value)
QB_APP_EXPORT std::optional<Value> parse(const Json::Value &value);
} // namespace AutoStep

class QB_APP_EXPORT LobbyInfo
{
    Q_GADGET
    Q_PROPERTY(int invited MEMBER invited CONSTANT)
    Q_PROPERTY(int joined MEMBER joined CONSTANT)
    Q_PROPERTY(QStringList joinedNames MEMBER joinedNames CONSTANT)
    Q_PROPERTY(QStringList notJoinedNames MEMBER notJoinedNames CONSTANT)

public:
    int invited = 0;
    int joined = 0;
    QStringList joinedNames;
    QStringList notJoinedNames;

    static LobbyInfo fromJson(const Json::Value &object);
    friend bool operator==(const LobbyInfo &, const LobbyInfo &) = default;
};

class QB_APP_EXPORT LiveOption
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)

public:
    QString id;
    QString text;

    static LiveOption fromJson(const Json::Value &object);
    friend bool operator==(const LiveOption &, const LiveOption &) = default;
};

class QB_APP_EXPORT LiveQuestion
{
    Q_GADGET
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QuestionType::Value type MEMBER type CONSTANT)
    Q_PROPERTY(QVariantList options READ optionList CONSTANT)
    Q_PROPERTY(int timeLimitMs MEMBER timeLimitMs CONSTANT)
    Q_PROPERTY(qint64 deadlineTs MEMBER deadlineTs CONSTANT)
    Q_PROPERTY(bool hasImage READ hasImage CONSTANT)
    Q_PROPERTY(QString imageUrl READ imageUrlText CONSTANT)
    Q_PROPERTY(bool hasPassage READ hasPassage CONSTANT)
    Q_PROPERTY(QString passage READ passageText CONSTANT)

public:
    // Far above any real time limit; keeps a bad deadline from overflowing a countdown.
    static constexpr std::int64_t maxRemainingMs = std::int64_t(1) << 31;

    int index = 0;
    int total = 0;
    QString id;
    QString text;
    QuestionType::Value type = QuestionType::Single;
    QList<LiveOption> options;
    int timeLimitMs = 0;
    std::int64_t deadlineTs = 0;
    std::optional<QString> mediaKind;
    std::optional<QString> mediaUrl;
    std::optional<QString> passage;

    static LiveQuestion fromJson(const Json::Value &object);

    // The medium's address when it is a picture (or of no stated kind).
    std::optional<QString> imageUrl() const;
    Q_INVOKABLE qint64 remainingMs(qint64 nowMs) const;

    QVariantList optionList() const { return toVariantList(options); }
    bool hasImage() const { return imageUrl().has_value(); }
    QString imageUrlText() const { return imageUrl().value_or(QString()); }
    bool hasPassage() const { return passage.has_value(); }
    QString passageText() const { return passage.value_or(QString()); }
    friend bool operator==(const LiveQuestion &, const LiveQuestion &) = default;
};

class QB_APP_EXPORT AnsweredCount
{
    Q_GADGET
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(int of MEMBER of CONSTANT)

public:
    int count = 0;
    int of = 0;
    // The question counted; empty when the hub names none.
    QString questionId;

    static AnsweredCount fromJson(const Json::Value &object);
    friend bool operator==(const AnsweredCount &, const AnsweredCount &) = default;
};

class QB_APP_EXPORT StudentAnswer
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QStringList optionIds MEMBER optionIds CONSTANT)
    Q_PROPERTY(bool hasNumeric READ hasNumeric CONSTANT)
    Q_PROPERTY(double numeric READ numericValue CONSTANT)
    Q_PROPERTY(bool correct MEMBER correct CONSTANT)
    Q_PROPERTY(int points MEMBER points CONSTANT)

public:
    QString name;
    QStringList optionIds;
    std::optional<double> numeric;
    bool correct = false;
    int points = 0;

    static StudentAnswer fromJson(const Json::Value &object);

    bool hasNumeric() const { return numeric.has_value(); }
    double numericValue() const { return numeric.value_or(0.0); }
    friend bool operator==(const StudentAnswer &, const StudentAnswer &) = default;
};

class QB_APP_EXPORT RevealInfo
{
    Q_GADGET
    Q_PROPERTY(QString questionId MEMBER questionId CONSTANT)
    Q_PROPERTY(QStringList correctOptionIds MEMBER correctOptionIds CONSTANT)
    Q_PROPERTY(bool hasCorrectNumeric READ hasCorrectNumeric CONSTANT)
    Q_PROPERTY(double correctNumeric READ correctNumericValue CONSTANT)
    Q_PROPERTY(int correctCount MEMBER correctCount CONSTANT)
    Q_PROPERTY(int wrongCount MEMBER wrongCount CONSTANT)
    Q_PROPERTY(int noAnswerCount MEMBER noAnswerCount CONSTANT)
    Q_PROPERTY(QVariantList answers READ answerList CONSTANT)

public:
    QString questionId;
    QStringList correctOptionIds;
    std::optional<double> correctNumeric;
    int correctCount = 0;
    int wrongCount = 0;
    int noAnswerCount = 0;
    QList<StudentAnswer> answers;

    static RevealInfo fromJson(const Json::Value &object);

    // The answers that picked `optionId`, each student once, in answer order.
    QList<StudentAnswer> pickedBy(const QString &optionId) const;

    bool hasCorrectNumeric() const { return correctNumeric.has_value(); }
    double correctNumericValue() const { return correctNumeric.value_or(0.0); }
    QVariantList answerList() const { return toVariantList(answers); }
    friend bool operator==(const RevealInfo &, const RevealInfo &) = default;
};

class QB_APP_EXPORT AutoInfo
{
    Q_GADGET
    Q_PROPERTY(bool paused MEMBER paused CONSTANT)
    Q_PROPERTY(bool hasNext READ hasNext CONSTANT)
    Q_PROPERTY(AutoStep::Value next READ nextValue CONSTANT)
    Q_PROPERTY(bool hasNextAt READ hasNextAt CONSTANT)
    Q_PROPERTY(qint64 nextAt READ nextAtValue CONSTANT)

public:
    bool paused = false;
    std::optional<AutoStep::Value> next;
    std::optional<std::int64_t> nextAt;

    static AutoInfo fromJson(const Json::Value &object);

    bool hasNext() const { return next.has_value(); }
    AutoStep::Value nextValue() const { return next.value_or(AutoStep::Start); }
    bool hasNextAt() const { return nextAt.has_value(); }
    qint64 nextAtValue() const { return nextAt.value_or(0); }
    friend bool operator==(const AutoInfo &, const AutoInfo &) = default;
};

// The whole run as "Host" answers it.
struct QB_APP_EXPORT HostSnapshot {
    SessionStatus::Value status = SessionStatus::Running;
    std::optional<LiveTestSession> session;
    std::int64_t serverNow = 0;
    std::optional<LobbyInfo> lobby;
    int total = 0;
    std::optional<LiveQuestion> question;
    std::optional<AnsweredCount> answered;
    bool locked = false;
    std::optional<RevealInfo> revealed;
    std::optional<FinishedInfo> finished;
    std::optional<AutoInfo> autoInfo;

    static HostSnapshot fromJson(const Json::Value &object);
};

struct LobbyEvent {
    LobbyInfo lobby;
};
struct QuestionEvent {
    LiveQuestion question;
};
struct AnsweredEvent {
    AnsweredCount answered;
};
struct LockedEvent {
    QString questionId;
};
struct RevealedEvent {
    RevealInfo reveal;
};
struct FinishedEvent {
    FinishedInfo finished;
};
struct CancelledEvent {
};
struct AutoEvent {
    AutoInfo autoInfo;
};
// The hub connection's own state, never read from a payload.
struct ConnectionEvent {
    bool online = false;
    // Closed for good (the hub closed it, or reconnecting gave up): nothing brings it back
    // but a new join.
    bool closed = false;
};

using HostEvent = std::variant<LobbyEvent, QuestionEvent, AnsweredEvent, LockedEvent, RevealedEvent, FinishedEvent,
                               CancelledEvent, AutoEvent, ConnectionEvent>;

// The hub's events by name (lower case), each with the reader of its payload object. The host
// listens to exactly these names.
struct HostEventReader {
    QString name;
    HostEvent (*read)(const Json::Value &payload);
};
QB_APP_EXPORT const QList<HostEventReader> &hostEventReaders();
// The one event that comes in floods while a class answers.
QB_APP_EXPORT const QString &answeredEventName();

// The event for a hub event name (any letter case) and its payload; none for an unknown name
// or a payload that cannot be read (logged, never thrown).
QB_APP_EXPORT std::optional<HostEvent> parseHostEvent(const QString &name, const Json::Value &payload);
