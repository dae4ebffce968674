/*
 * Feeds small pieces of JSON to the readers of host messages and compares the typed values that
 * come out. The tests are mostly tables: a _data slot fills rows with input and expected output,
 * and the slot of the same name runs once per row. Single payload types are read through their own
 * fromJson or parse. Whole pushes go through parseHostEvent, or through readHostPush after a hub
 * message has been read. Much of the table covers odd input, such as missing fields, numbers sent
 * as text, values out of range and payloads of the wrong shape, which must end in a defined value.
 */
#include "live/host_payloads.h"
#include "live/host_push_reader.h"
#include "signalr/message_reader.h"
#include "test_main.h"

#include <QTest>

using Json::Value;

// Lets a Value be a column of test data, since addColumn and QFETCH pass values through Qt's
// meta-type system. The macro has to stand outside the unnamed namespace, at global scope.
Q_DECLARE_METATYPE(Value)

namespace {
Value json(const char *text)
{
    return Value::parse(text);
}
} // namespace

class TestHostPayloads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row states the full outcome, so one about the deadline also proves that no picture or
    // passage appears. Numbers are wrapped in qint64 because QTest insists that a value has
    // exactly the type of its column.
    void questionReader_data()
    {
        QTest::addColumn<Value>("payload");
        QTest::addColumn<QString>("id");
        QTest::addColumn<qint64>("deadlineTs");
        QTest::addColumn<QString>("imageUrl"); // "-" for none
        QTest::addColumn<QString>("passage"); // "-" for none

        // No deadline is stated, so it is worked out as start plus limit: 1000 + 20000 = 21000.
        QTest::newRow("deadline from start and limit")
            << json(R"({"id":"q1","serverStartTs":1000,"timeLimitMs":20000})") << "q1" << qint64(21000) << "-"
            << "-";
        // A start of 0 counts as unknown. The limit alone must not yield a deadline of 20000,
        // which would look like a moment long past.
        QTest::newRow("no start, no deadline") << json(R"({"timeLimitMs":20000,"serverStartTs":0})") << "" << qint64(0) << "-"
                                               << "-";
        // The start is already the largest 64-bit number, so adding 20000 would overflow a signed
        // integer. The sum has to stop at the maximum instead of wrapping round to a negative
        // time.
        QTest::newRow("start at the end of time holds the deadline there")
            << json(R"({"serverStartTs":9223372036854775807,"timeLimitMs":20000})") << "" << std::numeric_limits<qint64>::max()
            << "-"
            << "-";
        // The deadline comes as text and is still read as the number 5000. It takes precedence
        // over the 21000 that start and limit would give.
        QTest::newRow("stated deadline wins")
            << json(R"({"deadlineTs":"5000","serverStartTs":1000,"timeLimitMs":20000})") << "" << qint64(5000) << "-"
            << "-";
        QTest::newRow("questionId beats id") << json(R"({"questionId":"a","id":"b"})") << "a" << qint64(0) << "-"
                                             << "-";
        // A null is treated like a missing field here, so the reader goes on to the next name
        // instead of settling for an empty id.
        QTest::newRow("null questionId falls to id") << json(R"({"questionId":null,"id":"b"})") << "b" << qint64(0) << "-"
                                                     << "-";
        QTest::newRow("numeric questionId as text") << json(R"({"questionId":17})") << "17" << qint64(0) << "-"
                                                    << "-";
        // The address is there, but the kind says it is no image, so imageUrl() has nothing to
        // offer.
        QTest::newRow("video has no picture")
            << json(R"({"mediaKind":"VIDEO","mediaUrl":"/media/v.mp4"})") << "" << qint64(0) << "-"
            << "-";
        QTest::newRow("no kind is a picture") << json(R"({"mediaUrl":"/media/p.png"})") << "" << qint64(0) << "/media/p.png"
                                              << "-";
        // The kind is matched by the word inside it, not as a whole, and the address may also come
        // under the name imageUrl.
        QTest::newRow("kind contains image in any case")
            << json(R"({"mediaKind":"question_Image","imageUrl":"/media/i.png"})") << "" << qint64(0) << "/media/i.png"
            << "-";
        QTest::newRow("url that is not text") << json(R"({"mediaUrl":42})") << "" << qint64(0) << "-"
                                              << "-";
        QTest::newRow("blank passage is none") << json(R"({"passage":"   "})") << "" << qint64(0) << "-"
                                               << "-";
        // Spaces and line ends around the text go. In the row above nothing is left after that,
        // which makes the passage absent rather than empty.
        QTest::newRow("passage trimmed") << json(R"({"passage":"  Read this.\n"})") << "" << qint64(0) << "-"
                                         << "Read this.";
    }
    // An absent optional is turned into "-" before comparing, so that one QString column can
    // express both a value and its absence.
    void questionReader()
    {
        QFETCH(Value, payload);
        QFETCH(QString, id);
        QFETCH(qint64, deadlineTs);
        QFETCH(QString, imageUrl);
        QFETCH(QString, passage);
        const LiveQuestion q = LiveQuestion::fromJson(payload);
        QCOMPARE(q.id, id);
        QCOMPARE(q.deadlineTs, deadlineTs);
        QCOMPARE(q.imageUrl().value_or(QStringLiteral("-")), imageUrl);
        QCOMPARE(q.passage.value_or(QStringLiteral("-")), passage);
    }

    // Remaining time is the deadline minus now, held between 0 and maxRemainingMs. The clock is
    // passed in, so the rows need no waiting.
    void remainingMs_data()
    {
        QTest::addColumn<qint64>("deadlineTs");
        QTest::addColumn<qint64>("nowMs");
        QTest::addColumn<qint64>("remaining");
        QTest::newRow("running") << qint64(10000) << qint64(4000) << qint64(6000);
        QTest::newRow("passed is zero") << qint64(10000) << qint64(12000) << qint64(0);
        // A deadline of 0 means unknown. Plain subtraction would give 0 - (-5000) = 5000 ms here,
        // yet the answer must be 0.
        QTest::newRow("unknown deadline") << qint64(0) << qint64(-5000) << qint64(0);
        // The largest number minus the smallest does not fit in 64 bits, so the cap has to work
        // without first computing that difference.
        QTest::newRow("absurd deadline is capped")
            << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::min() << qint64(LiveQuestion::maxRemainingMs);
    }
    void remainingMs()
    {
        QFETCH(qint64, deadlineTs);
        QFETCH(qint64, nowMs);
        QFETCH(qint64, remaining);
        LiveQuestion q;
        q.deadlineTs = deadlineTs;
        QCOMPARE(q.remainingMs(nowMs), remaining);
    }

    // Spelling varies in case and punctuation. Whatever names no other type, including a missing
    // value or a number, ends as Single.
    void questionTypes_data()
    {
        QTest::addColumn<Value>("type");
        QTest::addColumn<int>("expected");
        QTest::newRow("multiple_choice") << Value("multiple_choice") << int(QuestionType::Multi);
        QTest::newRow("MCQ-MULTI") << Value("MCQ-MULTI") << int(QuestionType::Multi);
        QTest::newRow("true/false") << Value("true/false") << int(QuestionType::TrueFalse);
        QTest::newRow("T/F") << Value("T/F") << int(QuestionType::TrueFalse);
        QTest::newRow("number") << Value("number") << int(QuestionType::Numeric);
        QTest::newRow("MCQ") << Value("MCQ") << int(QuestionType::Single);
        QTest::newRow("missing") << Value() << int(QuestionType::Single);
        QTest::newRow("a number") << Value(3) << int(QuestionType::Single);
    }
    void questionTypes()
    {
        QFETCH(Value, type);
        QFETCH(int, expected);
        QCOMPARE(int(QuestionType::parse(type)), expected);
    }

    // Unlike question types, an unknown step has no default: it yields nothing. The same goes for
    // a time that is null, while 12.6 is rounded to 13 and the text "true" counts as true.
    void autoSteps()
    {
        QCOMPARE(AutoStep::parse(Value("reveal")), std::optional(AutoStep::Reveal));
        QCOMPARE(AutoStep::parse(Value("FINISH")), std::optional(AutoStep::Finish));
        QCOMPARE(AutoStep::parse(Value("pause")), std::nullopt);
        QCOMPARE(AutoStep::parse(Value()), std::nullopt);
        const AutoInfo info = AutoInfo::fromJson(json(R"({"paused":"true","next":"next","nextAt":12.6})"));
        QVERIFY(info.paused);
        QCOMPARE(info.nextAt, std::optional<std::int64_t>(13));
        QCOMPARE(AutoInfo::fromJson(json(R"({"nextAt":null})")).nextAt, std::nullopt);
    }

    void lobbyCountsNamesWhenJoinedIsMissing()
    {
        // The null entry is skipped, so three of the four entries are names, and that number
        // stands in for the missing joined count.
        const LobbyInfo lobby = LobbyInfo::fromJson(json(R"({"invited":30,"joinedNames":["Ana","Zoë",null,"李"]})"));
        QCOMPARE(lobby.joined, 3);
        QCOMPARE(lobby.joinedNames, (QStringList{QStringLiteral("Ana"), QStringLiteral("Zoë"), QStringLiteral("李")}));
        // A stated count wins even when it disagrees with the list: 5 joined with one name stays
        // 5.
        QCOMPARE(LobbyInfo::fromJson(json(R"({"joined":5,"joinedNames":["A"]})")).joined, 5);
    }

    void revealPickedByListsEachStudentOnce()
    {
        // Four entries go in and three come out, because the text "junk" is no answer object. The
        // correct value is sent as text and still read as 4.5.
        const RevealInfo reveal = RevealInfo::fromJson(
            json(R"({"questionId":"q","correctOptionIds":["a"],"correctValue":"4.5","answers":[)"
                 R"({"name":"Ana","optionIds":["a","a"],"correct":true,"points":900},{"name":"Ben","optionIds":["b"]},"junk",)"
                 R"({"name":"Cy","optionIds":["b","a"],"numeric":"x"}]})"));
        QCOMPARE(reveal.correctNumeric, std::optional(4.5));
        QCOMPARE(reveal.answers.size(), 3);
        // Ana lists the option twice and must appear once. Ben chose only "b", and Cy's "a" counts
        // although it comes second. The result keeps the order of the answers.
        const auto picked = reveal.pickedBy(QStringLiteral("a"));
        QCOMPARE(picked.size(), 2);
        QCOMPARE(picked[0].name, QStringLiteral("Ana"));
        QCOMPARE(picked[1].name, QStringLiteral("Cy"));
        QCOMPARE(picked[1].numeric, std::nullopt);
    }

    void events_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Value>("payload");
        // The numbers follow the order of the alternatives in HostEvent, so reordering that
        // variant means changing this column too.
        QTest::addColumn<int>("kind"); // index in HostEvent, -1 for none
        QTest::newRow("Lobby in any case") << "Lobby" << json(R"({"invited":3})") << 0;
        QTest::newRow("lobby without payload") << "lobby" << Value() << 0;
        // A known name is enough to make an event. A payload of the wrong shape is not a reason to
        // drop it.
        QTest::newRow("lobby with a list payload") << "lobby" << json("[1,2]") << 0;
        QTest::newRow("question") << "question" << json("{}") << 1;
        QTest::newRow("answered") << "ANSWERED" << json(R"({"count":"3","of":5})") << 2;
        QTest::newRow("locked") << "locked" << Value() << 3;
        QTest::newRow("revealed") << "revealed" << json("{}") << 4;
        QTest::newRow("finished") << "finished" << json(R"({"leaderboard":"none"})") << 5;
        QTest::newRow("cancelled") << "cancelled" << Value() << 6;
        QTest::newRow("canceled") << "canceled" << Value() << 6;
        QTest::newRow("auto") << "auto" << json(R"({"paused":true})") << 7;
        QTest::newRow("unknown") << "kicked" << json("{}") << -1;
    }
    void events()
    {
        QFETCH(QString, name);
        QFETCH(Value, payload);
        QFETCH(int, kind);
        const auto event = parseHostEvent(name, payload);
        QCOMPARE(event ? int(event->index()) : -1, kind);
    }

    void answeredPushes_data()
    {
        // The argument list is kept as raw bytes, not as a Value, because a parsed object could no
        // longer show a key that was given twice.
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<QString>("expected"); // count/of@serverNow[#questionId], or "none"
        QTest::newRow("usual") << QByteArray(R"([{"questionId":"q1","count":3,"of":40,"serverNow":1790000000123}])")
                               << "3/40@1790000000123#q1";
        QTest::newRow("question id not text") << QByteArray(R"([{"questionId":7,"count":3}])") << "3/0@0#7";
        QTest::newRow("question id given twice")
            << QByteArray(R"([{"questionId":"q1","count":3,"questionId":"q2"}])") << "3/0@0#q2";
        QTest::newRow("missing values") << QByteArray(R"([{"count":3}])") << "3/0@0";
        // Text is read as a number and 39.5 is rounded to 40.
        QTest::newRow("counts as texts and reals") << QByteArray(R"([{"count":"7","of":39.5,"serverNow":"12"}])") << "7/40@12";
        // Both counts exceed 32 bits and are held at the limits of int. Cutting off the upper bits
        // would give unrelated numbers.
        QTest::newRow("beyond int") << QByteArray(R"([{"count":3000000000,"of":-3000000000}])") << "2147483647/-2147483648@0";
        QTest::newRow("given twice, the last counts") << QByteArray(R"([{"count":1,"of":9,"count":2}])") << "2/9@0";
        QTest::newRow("null and odd values") << QByteArray(R"([{"count":null,"of":true,"serverNow":[1]}])") << "0/0@0";
        // The value is the largest unsigned 64-bit number, so it is held at the signed maximum
        // instead of turning into -1.
        QTest::newRow("beyond 64 bits") << QByteArray(R"([{"count":1,"serverNow":18446744073709551615}])")
                                        << "1/0@9223372036854775807";
        QTest::newRow("payload not an object") << QByteArray("[[1]]") << "0/0@0";
        QTest::newRow("no payload") << QByteArray("[]") << "0/0@0";
    }
    // Read the way the hub reads them (fast where it can) and by the general reader alone.
    void answeredPushes()
    {
        QFETCH(QByteArray, arguments);
        QFETCH(QString, expected);
        // The record is put together as text so that both readers get exactly the same bytes,
        // repeated keys included.
        const std::string record = R"({"type":1,"target":"answered","arguments":)" + arguments.toStdString() + "}";
        const auto summary = [](const HostPush &push) {
            const auto *answered = push.event ? std::get_if<AnsweredEvent>(&*push.event) : nullptr;
            if (!answered)
                return QStringLiteral("none");
            const QString id = answered->answered.questionId;
            // The id is appended after the numbers have been filled in, so a percent sign in it
            // could not be taken for a placeholder.
            return QStringLiteral("%1/%2@%3").arg(answered->answered.count).arg(answered->answered.of).arg(push.serverNow)
                                  + (id.isEmpty() ? QString() : u'#' + id);
        };
        const QString name = QStringLiteral("answered");
        HubProtocol::MessageReader reader;
        // Both readers must report an invocation. With another kind of message std::get throws,
        // and the row fails.
        const auto fast = reader.read(record);
        QCOMPARE(summary(readHostPush(name, std::get<HubProtocol::Invocation>(fast).arguments)), expected);
        const auto general = HubProtocol::parseMessage(record);
        QCOMPARE(summary(readHostPush(name, std::get<HubProtocol::Invocation>(general).arguments)), expected);
    }

    void lockedWithoutIdHasEmptyId()
    {
        const auto event = parseHostEvent(QStringLiteral("locked"), json("{}"));
        QVERIFY(event);
        QCOMPARE(std::get<LockedEvent>(*event).questionId, QString());
    }

    // The total is looked up in several places, and the question's state decides which of the
    // locked and revealed parts count.
    void snapshots_data()
    {
        QTest::addColumn<Value>("payload");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<int>("status");

        // A reveal left over from an earlier question must not show while the current one is open,
        // so it is dropped.
        QTest::newRow("stale reveal while open") << json(R"({"questionState":"open","revealed":{"questionId":"q"}})") << 0
                                                 << false << false << int(SessionStatus::Running);
        QTest::newRow("reveal kept when revealed")
            << json(R"({"questionState":"REVEALED","revealed":{}})") << 0 << false << true << int(SessionStatus::Running);
        QTest::newRow("locked as text") << json(R"({"locked":"true"})") << 0 << true << false << int(SessionStatus::Running);
        QTest::newRow("locked by question state")
            << json(R"({"questionState":"Locked","revealed":{}})") << 0 << true << false << int(SessionStatus::Running);
        QTest::newRow("questionCount when total is missing")
            << json(R"({"questionCount":12})") << 12 << false << false << int(SessionStatus::Running);
        QTest::newRow("question's total as the last resort")
            << json(R"({"question":{"total":10}})") << 10 << false << false << int(SessionStatus::Running);
        QTest::newRow("session's count and status") << json(R"({"session":{"questionCount":"8","status":"FINISHED"}})") << 8
                                                    << false << false << int(SessionStatus::Finished);
        // The text "many" is present, so questionCount with its 12 is not consulted. Since it
        // gives no number, the question's own total of 10 still steps in.
        QTest::newRow("a present non-number stops the chain")
            << json(R"({"total":"many","questionCount":12,"question":{"total":10}})") << 10 << false << false
            << int(SessionStatus::Running);
        QTest::newRow("not an object at all") << json("[]") << 0 << false << false << int(SessionStatus::Running);
    }
    void snapshots()
    {
        QFETCH(Value, payload);
        QFETCH(int, total);
        QFETCH(bool, locked);
        QFETCH(bool, revealed);
        QFETCH(int, status);
        const HostSnapshot snapshot = HostSnapshot::fromJson(payload);
        QCOMPARE(snapshot.total, total);
        QCOMPARE(snapshot.locked, locked);
        QCOMPARE(snapshot.revealed.has_value(), revealed);
        QCOMPARE(int(snapshot.status), status);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after it.
QB_TEST_GUILESS_MAIN(TestHostPayloads)
#include "test_host_payloads.moc"
