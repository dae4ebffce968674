#include "host_payloads.h"

#include <QLoggingCategory>

#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(lcHubPayloads, "qb.hub")

using namespace Json;

namespace {

const Value emptyObject = Value::object();

// `a ?? b`: the first value that is there and not null.
const Value &orElse(const Value &first, const Value &second)
{
    return first.is_null() ? second : first;
}

QString lettersOnlyUpper(const Value &value)
{
    const QString upper = textForm(value).toUpper();
    QString letters;
    letters.reserve(upper.size());
    for (const QChar c : upper) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            letters.append(c);
    }
    return letters;
}

// a + b for b ≥ 0, held at the largest value instead of overflowing.
std::int64_t saturatedSum(std::int64_t a, std::int64_t b)
{
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    return a > largest - b ? largest : a + b;
}

std::optional<QString> textOrNone(const Value &value)
{
    return value.is_string() ? std::optional<QString>(asString(value)) : std::nullopt;
}

template<typename Record>
QList<Record> readEach(const Value &list)
{
    QList<Record> records;
    for (const Value &object : asMapList(list))
        records.append(Record::fromJson(object));
    return records;
}

} // namespace

namespace QuestionType {
Value parse(const Json::Value &value)
{
    const QString key = lettersOnlyUpper(value);
    for (const char *multi : {"MULTI", "MULTICHOICE", "MULTIPLE", "MULTIPLECHOICE", "MCQMULTI"}) {
        if (key == QLatin1String(multi))
            return Multi;
    }
    for (const char *trueFalse : {"TRUEFALSE", "TF", "BOOLEAN"}) {
        if (key == QLatin1String(trueFalse))
            return TrueFalse;
    }
    for (const char *numeric : {"NUMERIC", "NUMBER", "INTEGER"}) {
        if (key == QLatin1String(numeric))
            return Numeric;
    }
    return Single;
}
} // namespace QuestionType

namespace AutoStep {
std::optional<Value> parse(const Json::Value &value)
{
    const QString key = textForm(value).toUpper();
    if (key == QLatin1String("START"))
        return Start;
    if (key == QLatin1String("REVEAL"))
        return Reveal;
    if (key == QLatin1String("NEXT"))
        return Next;
    if (key == QLatin1String("FINISH"))
        return Finish;
    return std::nullopt;
}
} // namespace AutoStep

LobbyInfo LobbyInfo::fromJson(const Json::Value &j)
{
    LobbyInfo lobby;
    lobby.joinedNames = asStringList(field(j, "joinedNames"));
    lobby.invited = asInt32(field(j, "invited"));
    lobby.joined = asInt32(field(j, "joined"), int(lobby.joinedNames.size()));
    lobby.notJoinedNames = asStringList(field(j, "notJoinedNames"));
    return lobby;
}

LiveOption LiveOption::fromJson(const Json::Value &j)
{
    return LiveOption{.id = asString(field(j, "id")), .text = asString(field(j, "text"))};
}

LiveQuestion LiveQuestion::fromJson(const Json::Value &j)
{
    LiveQuestion q;
    q.timeLimitMs = asInt32(field(j, "timeLimitMs"));
    const std::int64_t serverStartTs = asInt(field(j, "serverStartTs"));
    q.index = asInt32(field(j, "index"));
    q.total = asInt32(field(j, "total"));
    q.id = asString(orElse(field(j, "questionId"), field(j, "id")));
    q.text = asString(field(j, "text"));
    q.type = QuestionType::parse(field(j, "type"));
    q.options = readEach<LiveOption>(field(j, "options"));
    const std::int64_t fallbackDeadline
        = serverStartTs >= 1 && q.timeLimitMs >= 1 ? saturatedSum(serverStartTs, q.timeLimitMs) : 0;
    q.deadlineTs = asInt(field(j, "deadlineTs"), fallbackDeadline);
    q.mediaKind = textOrNone(field(j, "mediaKind"));
    q.mediaUrl = textOrNone(orElse(field(j, "mediaUrl"), field(j, "imageUrl")));
    if (const auto passage = textOrNone(field(j, "passage")); passage && !passage->trimmed().isEmpty())
        q.passage = passage->trimmed();
    return q;
}

std::optional<QString> LiveQuestion::imageUrl() const
{
    if (!mediaUrl)
        return std::nullopt;
    if (mediaKind && !mediaKind->toUpper().contains(QLatin1String("IMAGE")))
        return std::nullopt;
    return mediaUrl;
}

qint64 LiveQuestion::remainingMs(qint64 nowMs) const
{
    if (deadlineTs <= 0 || nowMs >= deadlineTs)
        return 0;
    // Compared before subtracting, so that an absurd deadline cannot overflow.
    if (nowMs < deadlineTs - maxRemainingMs)
        return maxRemainingMs;
    return deadlineTs - nowMs;
}

AnsweredCount AnsweredCount::fromJson(const Json::Value &j)
{
    return AnsweredCount{
        .count = asInt32(field(j, "count")), .of = asInt32(field(j, "of")), .questionId = asString(field(j, "questionId"))};
}

StudentAnswer StudentAnswer::fromJson(const Json::Value &j)
{
    return StudentAnswer{
        .name = asString(field(j, "name")),
        .optionIds = asStringList(field(j, "optionIds")),
        .numeric = asDouble(field(j, "numeric")),
        .correct = asBool(field(j, "correct")),
        .points = asInt32(field(j, "points")),
    };
}

RevealInfo RevealInfo::fromJson(const Json::Value &j)
{
    return RevealInfo{
        .questionId = asString(field(j, "questionId")),
        .correctOptionIds = asStringList(field(j, "correctOptionIds")),
        .correctNumeric = asDouble(orElse(field(j, "correctNumeric"), field(j, "correctValue"))),
        .correctCount = asInt32(field(j, "correctCount")),
        .wrongCount = asInt32(field(j, "wrongCount")),
        .noAnswerCount = asInt32(field(j, "noAnswerCount")),
        .answers = readEach<StudentAnswer>(field(j, "answers")),
    };
}

QList<StudentAnswer> RevealInfo::pickedBy(const QString &optionId) const
{
    QList<StudentAnswer> picked;
    std::copy_if(answers.cbegin(), answers.cend(), std::back_inserter(picked),
                 [&optionId](const StudentAnswer &answer) { return answer.optionIds.contains(optionId); });
    return picked;
}

AutoInfo AutoInfo::fromJson(const Json::Value &j)
{
    AutoInfo info;
    info.paused = asBool(field(j, "paused"));
    info.next = AutoStep::parse(field(j, "next"));
    if (const Value &nextAt = field(j, "nextAt"); !nextAt.is_null())
        info.nextAt = asInt(nextAt);
    return info;
}

HostSnapshot HostSnapshot::fromJson(const Json::Value &j)
{
    const std::optional<Value> q = asMap(field(j, "question"));
    const std::optional<Value> s = asMap(field(j, "session"));
    const Value &sessionObject = s ? *s : emptyObject;
    const QString questionState = field(j, "questionState").is_null() ? QString() : textForm(field(j, "questionState")).toUpper();

    HostSnapshot snapshot;
    snapshot.status = SessionStatus::parse(orElse(field(j, "status"), field(sessionObject, "status")));
    if (s)
        snapshot.session = LiveTestSession::fromJson(*s);
    if (const auto lobby = asMap(field(j, "lobby")))
        snapshot.lobby = LobbyInfo::fromJson(*lobby);
    // The first of these keys that is there decides, even when it is not a number.
    const Value &total = orElse(field(j, "total"), orElse(field(j, "questionCount"), field(sessionObject, "questionCount")));
    snapshot.total = asInt32(total, q ? asInt32(field(*q, "total")) : 0);
    if (q)
        snapshot.question = LiveQuestion::fromJson(*q);
    if (const auto answered = asMap(field(j, "answered")))
        snapshot.answered = AnsweredCount::fromJson(*answered);
    snapshot.locked = asBool(field(j, "locked")) || questionState == QLatin1String("LOCKED");
    const auto revealed = asMap(field(j, "revealed"));
    if (revealed && questionState != QLatin1String("OPEN") && questionState != QLatin1String("LOCKED"))
        snapshot.revealed = RevealInfo::fromJson(*revealed);
    if (const auto finished = asMap(field(j, "finished")))
        snapshot.finished = FinishedInfo::fromJson(*finished);
    snapshot.serverNow = asInt(field(j, "serverNow"));
    if (const auto autoInfo = asMap(field(j, "auto")))
        snapshot.autoInfo = AutoInfo::fromJson(*autoInfo);
    return snapshot;
}

const QString &answeredEventName()
{
    static const QString name = QStringLiteral("answered");
    return name;
}

const QList<HostEventReader> &hostEventReaders()
{
    static const QList<HostEventReader> table = {
        {QStringLiteral("lobby"), [](const Value &object) -> HostEvent { return LobbyEvent{LobbyInfo::fromJson(object)}; }},
         {QStringLiteral("question"),
                         [](const Value &object) -> HostEvent { return QuestionEvent{LiveQuestion::fromJson(object)}; }},
          {answeredEventName(), [](const Value &object) -> HostEvent { return AnsweredEvent{AnsweredCount::fromJson(object)}; }},
          {QStringLiteral("locked"),
                          [](const Value &object) -> HostEvent { return LockedEvent{asString(field(object, "questionId"))}; }},
           {QStringLiteral("revealed"),
                           [](const Value &object) -> HostEvent { return RevealedEvent{RevealInfo::fromJson(object)}; }},
            {QStringLiteral("finished"),
                            [](const Value &object) -> HostEvent { return FinishedEvent{FinishedInfo::fromJson(object)}; }},
             {QStringLiteral("cancelled"), [](const Value &) -> HostEvent { return CancelledEvent{}; }},
              // The American spelling, which some hub builds send.
              {QStringLiteral("canceled"), [](const Value &) -> HostEvent { return CancelledEvent{}; }},
               {QStringLiteral("auto"), [](const Value &object) -> HostEvent { return AutoEvent{AutoInfo::fromJson(object)}; }},
              };
    return table;
}

std::optional<HostEvent> parseHostEvent(const QString &name, const Json::Value &payload)
{
    const QString key = name.toLower();
    const auto &readers = hostEventReaders();
    const auto reader = std::find_if(readers.begin(), readers.end(), [&](const HostEventReader &r) { return r.name == key; });
    if (reader == readers.end())
        return std::nullopt;
    try {
        return reader->read(payload.is_object() ? payload : emptyObject);
    } catch (const std::exception &error) {
        qCWarning(lcHubPayloads).noquote() << QStringLiteral("Live test hub: ") + name
                                                             + QStringLiteral(" unreadable: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}
