/*
 * Builds the live test records from JSON objects, field by field, through the coercion helpers of
 * core/json_coercion.h. Larger records are put together from smaller readers: a result reads its
 * session, leaderboard, questions and awards in turn, and a card reads its auto settings from its
 * own object. The stored result and the end-of-run information share the leaderboard and award
 * readers, so both give the same order and the same awards for equal input. Reading is lenient,
 * with one explicit check that throws, on a card's subject.
 */
#include "live_test_models.h"

#include "core/failures.h"

#include <algorithm>

using Json::asBool;
using Json::asInt32;
using Json::asString;
using Json::field;

namespace SessionStatus {
// Case does not matter: "finished" gives Finished, and both spellings of cancelled are accepted.
// An unknown name such as "PAUSED" falls through to Running, which is also the field's default.
Value parse(const Json::Value &value)
{
    const QString upper = asString(value).toUpper();
    if (upper == QLatin1String("LOBBY"))
        return Lobby;
    if (upper == QLatin1String("FINISHED"))
        return Finished;
    if (upper == QLatin1String("CANCELLED") || upper == QLatin1String("CANCELED"))
        return Cancelled;
    return Running;
}
} // namespace SessionStatus

namespace LiveBadge {
// Matches without regard to case, so "gold" gives Gold. An unknown badge becomes None, the default
// of LeaderboardEntry, and does not fail the entry.
Value parse(const Json::Value &value)
{
    const QString upper = asString(value).toUpper();
    if (upper == QLatin1String("GOLD"))
        return Gold;
    if (upper == QLatin1String("SILVER"))
        return Silver;
    if (upper == QLatin1String("BRONZE"))
        return Bronze;
    return None;
}
} // namespace LiveBadge

namespace {
// The type is checked first, so a number never becomes text. Trimming serves only the blank test:
// " Maths " is returned with its spaces, while "  " gives none.
std::optional<QString> nonBlankText(const Json::Value &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QString text = asString(value);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

// The sort is stable, so records with equal keys keep the order in which they arrived: ranks 2, 1,
// 2 become 1, then the first 2, then the last. Tied students therefore do not swap places between
// reads of the same answer.
template<typename T, typename Key>
void sortBy(QList<T> &records, Key key)
{
    std::stable_sort(records.begin(), records.end(), [key](const T &a, const T &b) { return key(a) < key(b); });
}

QList<LeaderboardEntry> readLeaderboard(const Json::Value &value)
{
    QList<LeaderboardEntry> entries;
    for (const auto &object : Json::asMapList(value))
        entries.append(LeaderboardEntry::fromJson(object));
    sortBy(entries, [](const LeaderboardEntry &e) { return e.rank; });
    return entries;
}
} // namespace

AutoSettings AutoSettings::fromJson(const Json::Value &object)
{
    AutoSettings settings;
    settings.autoReveal = asBool(field(object, "autoReveal"));
    settings.autoNext = asBool(field(object, "autoNext"));
    // The fallback applies before the clamp: a missing value gives 8, 1 becomes 3 and 100 becomes
    // 60.
    settings.revealSeconds = std::clamp(asInt32(field(object, "revealSeconds"), 8), 3, 60);
    settings.autoStartSeconds = std::max(asInt32(field(object, "autoStartSeconds")), 0);
    return settings;
}

// Uses the same keys as fromJson but writes the values as stored, without limits: a revealSeconds
// of 1 set through copyWith goes out as 1. GraphqlLiveTestApi::startMutation sends this object as
// the "auto" variable.
Json::Value AutoSettings::toJson() const
{
    Json::Value object = Json::Value::object();
    object["autoReveal"] = autoReveal;
    object["autoNext"] = autoNext;
    object["revealSeconds"] = revealSeconds;
    object["autoStartSeconds"] = autoStartSeconds;
    return object;
}

// An empty argument keeps the current value, while false and 0 are real values and replace it. The
// parameter names differ from the members on purpose of scope: equal names would hide the members
// that serve as fallbacks here.
AutoSettings AutoSettings::copyWith(std::optional<bool> reveal, std::optional<bool> next, std::optional<int> revealSecs,
                                    std::optional<int> startSecs) const
{
    AutoSettings copy = *this;
    copy.autoReveal = reveal.value_or(autoReveal);
    copy.autoNext = next.value_or(autoNext);
    copy.revealSeconds = revealSecs.value_or(revealSeconds);
    copy.autoStartSeconds = startSecs.value_or(autoStartSeconds);
    return copy;
}

// Covers the four fields that the defaulted operator== compares, so equal settings hash equally,
// as QHash and QSet require. Never mix in anything that the comparison ignores.
size_t qHash(const AutoSettings &settings, size_t seed) noexcept
{
    return qHashMulti(seed, settings.autoReveal, settings.autoNext, settings.revealSeconds, settings.autoStartSeconds);
}

LiveTestCard LiveTestCard::fromJson(const Json::Value &object)
{
    const Json::Value &subject = field(object, "subjectTitle");
    // Checked before any field is read, because nonBlankText would otherwise turn a wrongly typed
    // subject into "none" without a word.
    if (!subject.is_null() && !subject.is_string()) {
        throw GraphqlException(QStringLiteral("The server's answer could not be read: the subject of a live "
                                              "test is not a text."));
    }
    LiveTestCard card;
    card.id = asString(field(object, "id"));
    card.title = asString(field(object, "title"));
    card.courseIds = Json::asStringList(field(object, "courseIds"));
    card.courseTitles = Json::asStringList(field(object, "courseTitles"));
    card.subjectTitle = nonBlankText(subject);
    card.questionCount = asInt32(field(object, "questionCount"));
    card.secondsPerQuestion = asInt32(field(object, "secondsPerQuestion"));
    card.runs = asInt32(field(object, "runs"));
    card.lastRunAt = Json::asDate(field(object, "lastRunAt"));
    // The auto settings lie flat among the test's own fields, not in a nested object, so the whole
    // card object is passed on.
    card.autoSettings = AutoSettings::fromJson(object);
    return card;
}

LiveTestBatch LiveTestBatch::fromJson(const Json::Value &object)
{
    LiveTestBatch batch;
    batch.batchId = asString(field(object, "batchId"));
    batch.batchName = asString(field(object, "batchName"));
    batch.courseId = asString(field(object, "courseId"));
    batch.courseTitle = asString(field(object, "courseTitle"));
    batch.studentCount = asInt32(field(object, "studentCount"));
    return batch;
}

LiveTestSession LiveTestSession::fromJson(const Json::Value &object)
{
    LiveTestSession session;
    const Json::Value &id = field(object, "id");
    // Falls back to "sessionId" only when "id" is null or missing: {"sessionId": "s1"} gives "s1".
    // An empty text in "id" is not null and is kept.
    session.id = asString(id.is_null() ? field(object, "sessionId") : id);
    session.testId = asString(field(object, "testId"));
    session.title = asString(field(object, "title"));
    session.status = SessionStatus::parse(field(object, "status"));
    session.startedAt = Json::asDate(field(object, "startedAt"));
    session.finishedAt = Json::asDate(field(object, "finishedAt"));
    session.batchNames = Json::asStringList(field(object, "batchNames"));
    session.invited = asInt32(field(object, "invited"));
    session.joined = asInt32(field(object, "joined"));
    // Stays optional, so that a run without an average can be told from an average of 0.
    session.averagePercent = Json::asDouble(field(object, "averagePercent"));
    session.questionCount = asInt32(field(object, "questionCount"));
    session.secondsPerQuestion = asInt32(field(object, "secondsPerQuestion"));
    session.runNumber = asInt32(field(object, "runNumber"));
    const Json::Value &host = field(object, "hostName");
    // Unlike a card's subject, a blank host name counts as present; only a value that is not a
    // text leaves it unset.
    if (host.is_string())
        session.hostName = asString(host);
    session.wholeCourse = asBool(field(object, "wholeCourse"));
    return session;
}

LeaderboardEntry LeaderboardEntry::fromJson(const Json::Value &object)
{
    LeaderboardEntry entry;
    entry.rank = asInt32(field(object, "rank"));
    entry.studentId = asString(field(object, "studentId"));
    entry.name = asString(field(object, "name"));
    entry.points = asInt32(field(object, "points"));
    entry.correct = asInt32(field(object, "correct"));
    entry.answered = asInt32(field(object, "answered"));
    // Read with the wider asInt, since totalMs is a qint64, unlike the int fields around it.
    entry.totalMs = Json::asInt(field(object, "totalMs"));
    entry.badge = LiveBadge::parse(field(object, "badge"));
    return entry;
}

QuestionStat QuestionStat::fromJson(const Json::Value &object)
{
    QuestionStat stat;
    stat.index = asInt32(field(object, "index"));
    stat.text = asString(field(object, "text"));
    // A missing percentage becomes 0.0 here, so unlike a session's average it cannot be told from
    // a real zero.
    stat.correctPercent = Json::asDouble(field(object, "correctPercent")).value_or(0.0);
    stat.answered = asInt32(field(object, "answered"));
    return stat;
}

std::optional<Award> Award::parse(const Json::Value &value)
{
    // The plain text form carries only a name, so value stays 0 and studentId stays empty.
    if (value.is_string()) {
        const QString name = asString(value).trimmed();
        if (name.isEmpty())
            return std::nullopt;
        Award award;
        award.name = name;
        return award;
    }
    if (!value.is_object())
        return std::nullopt;
    const QString name = asString(field(value, "name")).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    Award award;
    award.name = name;
    // The first key that is not null wins, so the order matters: {"averageMs": 0, "count": 4}
    // gives 0, because zero is not null. In the result query, "fastest" asks for averageMs and
    // "streak" for count. With none of the keys, value stays 0.
    for (const char *key : {"avgMs", "averageMs", "count", "streak", "value"}) {
        const Json::Value &figure = field(value, key);
        if (!figure.is_null()) {
            award.value = Json::asInt(figure);
            break;
        }
    }
    award.studentId = asString(field(value, "studentId"));
    return award;
}

Awards Awards::fromJson(const Json::Value &value)
{
    Awards awards;
    // Anything but an object means no awards. Otherwise the two are parsed separately, so one may
    // be present without the other.
    if (!value.is_object())
        return awards;
    awards.fastest = Award::parse(field(value, "fastest"));
    awards.streak = Award::parse(field(value, "streak"));
    return awards;
}

LiveTestResult LiveTestResult::fromJson(const Json::Value &object)
{
    LiveTestResult result;
    result.session = LiveTestSession::fromJson(Json::asMap(field(object, "session")).value_or(Json::Value::object()));
    result.leaderboard = readLeaderboard(field(object, "leaderboard"));
    for (const auto &question : Json::asMapList(field(object, "questions")))
        result.questions.append(QuestionStat::fromJson(question));
    // Sorts by the server's index, so a view may not assume that the array arrived in order.
    sortBy(result.questions, [](const QuestionStat &q) { return q.index; });
    result.awards = Awards::fromJson(field(object, "awards"));
    return result;
}

// Wraps every entry in a new list on each call. It is the READ function of a QML property, so each
// read from QML pays for that copy.
QVariantList LiveTestResult::leaderboardList() const
{
    return toVariantList(leaderboard);
}

QVariantList LiveTestResult::questionList() const
{
    return toVariantList(questions);
}

FinishedInfo FinishedInfo::fromJson(const Json::Value &object)
{
    FinishedInfo info;
    info.leaderboard = readLeaderboard(field(object, "leaderboard"));
    info.awards = Awards::fromJson(field(object, "awards"));
    // The average is read from the top level of this object, whereas a stored result keeps it
    // inside its session.
    info.averagePercent = Json::asDouble(field(object, "averagePercent"));
    return info;
}

// Gives a stored result the same shape as the end of a live run. The leaderboard is copied without
// sorting, so it relies on the rank order made by LiveTestResult::fromJson.
FinishedInfo FinishedInfo::fromResult(const LiveTestResult &result)
{
    FinishedInfo info;
    info.leaderboard = result.leaderboard;
    info.awards = result.awards;
    info.averagePercent = result.session.averagePercent;
    return info;
}

QVariantList FinishedInfo::leaderboardList() const
{
    return toVariantList(leaderboard);
}
