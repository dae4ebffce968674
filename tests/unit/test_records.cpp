/*
 * Checks how JSON from the live test service becomes typed records, and how requests to that
 * service are written. The first tests cover the small Json converters for numbers, text, lists
 * and dates; later ones cover the records that depend on such conversions, from settings and cards
 * to whole results. Bad input mostly turns into a default or an empty optional, and the rows show
 * where each reader draws that line. The final tests compare GraphQL documents and variables as
 * exact text and map HTTP status codes of a report download to a body or an exception.
 */
#include "api/live_test_api.h"
#include "api/live_test_documents.h"
#include "api/live_test_models.h"
#include "core/failures.h"
#include "test_main.h"

#include <QTest>

using J = nlohmann::ordered_json;

namespace {
// Malformed JSON throws here, before the reader under test is reached, so rows must hold valid
// JSON. toStdString gives UTF-8, which the JSON library expects, so a name such as Zoë survives.
J parse(const QString &text)
{
    return J::parse(text.toStdString());
}
// Expected dates are formatted in the machine's own time zone at run time, so the date rows hold
// wherever the tests run.
QString localIso(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).toString(Qt::ISODateWithMs);
}
} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fractions round to the nearest whole number with halves going away from zero: 7.5 gives 8
    // and -2.5 gives -3. Numbers inside text follow the same rule.
    void asInt_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("fallback");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << u"7"_qs << 0LL << 7LL;
        QTest::newRow("real half up") << u"7.5"_qs << 0LL << 8LL;
        QTest::newRow("real negative half") << u"-2.5"_qs << 0LL << -3LL;
        QTest::newRow("real below half") << u"7.49"_qs << 0LL << 7LL;
        QTest::newRow("text integer") << u"\"7\""_qs << 0LL << 7LL;
        QTest::newRow("text fraction") << u"\"7.5\""_qs << 0LL << 8LL;
        QTest::newRow("text negative fraction") << u"\"-2.5\""_qs << 0LL << -3LL;
        QTest::newRow("text letters") << u"\"seven\""_qs << 0LL << 0LL;
        // The fallback is 5 here, not 0, to show that the caller's value is returned and not a
        // fixed zero.
        QTest::newRow("text empty") << u"\"\""_qs << 5LL << 5LL;
        QTest::newRow("true") << u"true"_qs << 0LL << 0LL;
        QTest::newRow("null") << u"null"_qs << 0LL << 0LL;
        QTest::newRow("null with fallback") << u"null"_qs << 8LL << 8LL;
        QTest::newRow("list") << u"[1]"_qs << 0LL << 0LL;
        QTest::newRow("object") << u"{\"a\":1}"_qs << 0LL << 0LL;
        // Converting a double this large straight to an integer is undefined in C++, so the reader
        // must limit it to the largest qint64 first.
        QTest::newRow("huge real saturates") << u"1e300"_qs << 0LL << std::numeric_limits<qint64>::max();
        // This is the largest unsigned 64-bit value; a plain cast to qint64 would turn it into -1.
        QTest::newRow("huge unsigned saturates") << u"18446744073709551615"_qs << 0LL << std::numeric_limits<qint64>::max();
        // Qt's text to double conversion accepts "nan" as a number, so a successful conversion
        // alone is not enough to go on to rounding.
        QTest::newRow("text nan") << u"\"nan\""_qs << 4LL << 4LL;
    }
    void asInt()
    {
        QFETCH(QString, json);
        QFETCH(qint64, fallback);
        QFETCH(qint64, expected);
        QCOMPARE(Json::asInt(parse(json), fallback), expected);
    }

    // Unlike asInt there is no fallback: what cannot be read gives an empty optional, so a caller
    // can tell it from a real 0. A bool does not count as a number.
    void asDouble_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("some");
        QTest::addColumn<double>("expected");
        QTest::newRow("integer") << u"7"_qs << true << 7.0;
        QTest::newRow("real") << u"62.5"_qs << true << 62.5;
        QTest::newRow("text") << u"\"62.5\""_qs << true << 62.5;
        QTest::newRow("text letters") << u"\"abc\""_qs << false << 0.0;
        QTest::newRow("null") << u"null"_qs << false << 0.0;
        QTest::newRow("bool") << u"true"_qs << false << 0.0;
    }
    void asDouble()
    {
        QFETCH(QString, json);
        QFETCH(bool, some);
        QFETCH(double, expected);
        const auto value = Json::asDouble(parse(json));
        QCOMPARE(value.has_value(), some);
        // An empty optional must not be dereferenced; for those rows the 0.0 in the expected
        // column is only a filler.
        if (some)
            QCOMPARE(*value, expected);
    }

    // Only the JSON value true and the exact lower-case text "true" count. "TRUE" and 1 are false,
    // so case matters here, unlike in the status and badge parsers.
    void asBool_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << u"true"_qs << true;
        QTest::newRow("false") << u"false"_qs << false;
        QTest::newRow("text true") << u"\"true\""_qs << true;
        QTest::newRow("text TRUE") << u"\"TRUE\""_qs << false;
        QTest::newRow("one") << u"1"_qs << false;
        QTest::newRow("null") << u"null"_qs << false;
    }
    void asBool()
    {
        QFETCH(QString, json);
        QFETCH(bool, expected);
        QCOMPARE(Json::asBool(parse(json)), expected);
    }

    // Scalars become their JSON spelling, while null becomes an empty string and not the word
    // null.
    void asString_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << u"null"_qs << u""_qs;
        QTest::newRow("text") << u"\"abc\""_qs << u"abc"_qs;
        QTest::newRow("integer") << u"42"_qs << u"42"_qs;
        QTest::newRow("negative") << u"-3"_qs << u"-3"_qs;
        QTest::newRow("true") << u"true"_qs << u"true"_qs;
        QTest::newRow("false") << u"false"_qs << u"false"_qs;
        QTest::newRow("unicode") << u"\"Zoë\""_qs << u"Zoë"_qs;
    }
    void asString()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(Json::asString(parse(json)), expected);
    }

    void listsAndMaps_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("maps");
        QTest::addColumn<bool>("isMap");
        // Two of the six elements are objects, and the empty one counts too. The others are
        // skipped by asMapList without spoiling the list.
        QTest::newRow("mixed list") << uR"([{"a":1}, null, "x", 3, true, {}])"_qs << 2 << false;
        // A single object is a map but is not treated as a list with one entry.
        QTest::newRow("object") << uR"({"a":1})"_qs << 0 << true;
        QTest::newRow("text") << uR"("abc")"_qs << 0 << false;
        QTest::newRow("null") << u"null"_qs << 0 << false;
    }
    void listsAndMaps()
    {
        QFETCH(QString, json);
        QFETCH(int, maps);
        QFETCH(bool, isMap);
        const J value = parse(json);
        QCOMPARE(int(Json::asMapList(value).size()), maps);
        QCOMPARE(Json::asMap(value).has_value(), isMap);
        // The expected strings below belong to the mixed list, the only row that starts with a
        // bracket. Another list row would need its own expected column.
        if (json.startsWith(u'[')) {
            // null dropped; objects as their JSON text
            QCOMPARE(Json::asStringList(value), (QStringList{u"{\"a\":1}"_qs, u"x"_qs, u"3"_qs, u"true"_qs, u"{}"_qs}));
        } else {
            QVERIFY(Json::asStringList(value).isEmpty());
        }
    }

    void asDate_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected"); // local ISO with ms, or empty for none
        // Integers are read as milliseconds since the epoch, not seconds; the other rows for this
        // moment must arrive at the same value.
        const qint64 t = 1741943100000; // 2025-03-14T09:05:00Z
        QTest::newRow("integer ms") << QString::number(t) << localIso(t);
        // The same number written with a fraction part parses as a real, and a real gives no date,
        // hence the empty expected cell.
        QTest::newRow("same as real") << QString::number(t) + u".0"_qs << QString();
        QTest::newRow("ISO Z") << u"\"2025-03-14T09:05:00Z\""_qs << localIso(t);
        // 10:05 at an offset of +01:00 is 09:05 UTC, so the offset is applied before the
        // conversion to local time.
        QTest::newRow("ISO offset") << u"\"2025-03-14T10:05:00+01:00\""_qs << localIso(t);
        QTest::newRow("ISO fraction Z") << u"\"2025-03-14T09:05:00.250Z\""_qs << localIso(t + 250);
        // The digits .250999 become 250 ms and not 251: anything finer than a millisecond is cut,
        // not rounded.
        QTest::newRow("ISO micro Z truncated to ms") << u"\"2025-03-14T09:05:00.250999Z\""_qs << localIso(t + 250);
        // Text without a zone is taken as local time, so the expectation is built from local parts
        // and not from t. A date alone means local midnight.
        QTest::newRow("ISO local") << u"\"2025-03-14T09:05:00\""_qs
                                   << QDateTime(QDate(2025, 3, 14), QTime(9, 5), Qt::LocalTime).toString(Qt::ISODateWithMs);
        QTest::newRow("date only") << u"\"2025-03-14\""_qs
                                   << QDateTime(QDate(2025, 3, 14), QTime(0, 0), Qt::LocalTime).toString(Qt::ISODateWithMs);
        QTest::newRow("space separator Z") << u"\"2025-03-14 09:05:00Z\""_qs << localIso(t);
        QTest::newRow("unreadable") << u"\"yesterday\""_qs << QString();
        QTest::newRow("bad month") << u"\"2025-13-14T09:05:00Z\""_qs << QString();
        QTest::newRow("null") << u"null"_qs << QString();
        QTest::newRow("bool") << u"true"_qs << QString();
        // The number fits in a qint64, but as milliseconds it lies far beyond the accepted dates;
        // the two year rows check the same limit for text in both directions.
        QTest::newRow("huge integer") << u"9000000000000000000"_qs << QString();
        QTest::newRow("year 300000") << u"\"+300000-01-01T00:00:00Z\""_qs << QString();
        QTest::newRow("year -300000") << u"\"-300000-01-01\""_qs << QString();
    }
    void asDate()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        const auto value = Json::asDate(parse(json));
        if (expected.isEmpty()) {
            QVERIFY(!value);
        } else {
            QVERIFY(value);
            // The comparison of text alone would not show a UTC value on a machine whose zone is
            // UTC, so the time spec is checked separately.
            QCOMPARE(value->timeSpec(), Qt::LocalTime);
            QCOMPARE(value->toString(Qt::ISODateWithMs), expected);
        }
    }

    // Each value goes through both parsers, so a row for one enum also shows what the other does
    // with a word it does not know: Running for the status, None for the badge.
    void enums_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("badge");
        // Both spellings, with one l or two, mean Cancelled, and letter case is ignored.
        QTest::newRow("canceled") << u"\"canceled\""_qs << int(SessionStatus::Cancelled) << int(LiveBadge::None);
        QTest::newRow("CANCELLED") << u"\"CANCELLED\""_qs << int(SessionStatus::Cancelled) << int(LiveBadge::None);
        QTest::newRow("lobby") << u"\"lobby\""_qs << int(SessionStatus::Lobby) << int(LiveBadge::None);
        QTest::newRow("Finished") << u"\"Finished\""_qs << int(SessionStatus::Finished) << int(LiveBadge::None);
        QTest::newRow("other") << u"\"paused\""_qs << int(SessionStatus::Running) << int(LiveBadge::None);
        QTest::newRow("null") << u"null"_qs << int(SessionStatus::Running) << int(LiveBadge::None);
        QTest::newRow("gold") << u"\"gold\""_qs << int(SessionStatus::Running) << int(LiveBadge::Gold);
        QTest::newRow("Silver") << u"\"Silver\""_qs << int(SessionStatus::Running) << int(LiveBadge::Silver);
        QTest::newRow("BRONZE") << u"\"BRONZE\""_qs << int(SessionStatus::Running) << int(LiveBadge::Bronze);
        QTest::newRow("number") << u"1"_qs << int(SessionStatus::Running) << int(LiveBadge::None);
    }
    void enums()
    {
        QFETCH(QString, json);
        QFETCH(int, status);
        QFETCH(int, badge);
        // The inner parse is the helper at the top that reads JSON text; the outer one is the
        // enum's own.
        QCOMPARE(int(SessionStatus::parse(parse(json))), status);
        QCOMPARE(int(LiveBadge::parse(parse(json))), badge);
        // Pins the order of the badges, best first and None last, so comparing or sorting by value
        // keeps its meaning if the enum is edited.
        QVERIFY(LiveBadge::Gold < LiveBadge::Silver && LiveBadge::Silver < LiveBadge::Bronze
                && LiveBadge::Bronze < LiveBadge::None);
    }

    // The reveal time defaults to 8 and is held between 3 and 60; the start delay defaults to 0
    // and cannot go below it. So 1 becomes 3, "90" becomes 60 and -5 becomes 0.
    void autoSettings_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("reveal");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("revealSeconds");
        QTest::addColumn<int>("startSeconds");
        QTest::newRow("empty") << u"{}"_qs << false << false << 8 << 0;
        QTest::newRow("clamped up and raised") << uR"({"revealSeconds":1,"autoStartSeconds":-5})"_qs << false << false << 3 << 0;
        QTest::newRow("text 90 clamped down") << uR"({"revealSeconds":"90"})"_qs << false << false << 60 << 0;
        QTest::newRow("all set") << uR"({"autoReveal":true,"autoNext":"true","revealSeconds":12,"autoStartSeconds":30})"_qs
                                 << true << true << 12 << 30;
        // A null must take the default before the limits apply; read as 0 it would be raised to 3.
        QTest::newRow("null reveal seconds falls back") << uR"({"revealSeconds":null})"_qs << false << false << 8 << 0;
        QTest::newRow("not an object") << u"[1,2]"_qs << false << false << 8 << 0;
    }
    void autoSettings()
    {
        QFETCH(QString, json);
        const AutoSettings s = AutoSettings::fromJson(parse(json));
        QFETCH(bool, reveal);
        QFETCH(bool, next);
        QFETCH(int, revealSeconds);
        QFETCH(int, startSeconds);
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE(s, (AutoSettings{reveal, next, revealSeconds, startSeconds}));
    }

    void autoSettingsWriteCopyAndHash()
    {
        const AutoSettings s{true, false, 10, 5};
        // The text comparison also fixes the order of the keys, which ordered_json keeps as they
        // were inserted.
        QCOMPARE(QString::fromStdString(s.toJson().dump()),
                 uR"({"autoReveal":true,"autoNext":false,"revealSeconds":10,"autoStartSeconds":5})"_qs);
        // copyWith keeps a field where it is given nullopt and applies no limits: 99 and, below,
        // -1 are stored as they are. Only reading from JSON clamps.
        QCOMPARE(s.copyWith(std::nullopt, true, 99), (AutoSettings{true, true, 99, 5}));
        QCOMPARE(s.copyWith(std::nullopt, std::nullopt, std::nullopt, -1).autoStartSeconds, -1);
        // Equal settings must hash alike, or lookups in a QHash or QSet would miss them.
        QCOMPARE(qHash(s), qHash(AutoSettings{true, false, 10, 5}));
        QVERIFY(s != AutoSettings{});
    }

    void liveTestCard()
    {
        // The card mixes clean and odd values in one object: a null inside a list, numbers as
        // text, a null count and a reveal time above the limit.
        const auto card = LiveTestCard::fromJson(parse(uR"({"id":12,"title":"Cells","courseIds":["c1",null,2],
            "courseTitles":["Bio"],"subjectTitle":"  Biology ","questionCount":"10","secondsPerQuestion":20.4,
            "runs":null,"lastRunAt":"2025-03-14T09:05:00Z","autoReveal":true,"revealSeconds":100})"_qs));
        QCOMPARE(card.id, u"12"_qs);
        // The null is dropped and the number 2 becomes text, so positions in the list can differ
        // from those in the JSON.
        QCOMPARE(card.courseIds, (QStringList{u"c1"_qs, u"2"_qs}));
        // The blanks around the subject are kept. Trimming only decides whether there is a subject
        // at all, so three blanks, null and a missing key give none, as checked below.
        QCOMPARE(card.subjectTitle, std::optional<QString>(u"  Biology "_qs));
        QCOMPARE(card.questionCount, 10);
        QCOMPARE(card.secondsPerQuestion, 20);
        QCOMPARE(card.runs, 0);
        QVERIFY(card.lastRunAt);
        // The settings are read from the card's own object, not a nested one; 100 is clamped to 60
        // and the missing keys take their defaults.
        QCOMPARE(card.autoSettings, (AutoSettings{true, false, 60, 0}));
        QVERIFY(!LiveTestCard::fromJson(parse(uR"({"subjectTitle":"   "})"_qs)).subjectTitle);
        QVERIFY(!LiveTestCard::fromJson(parse(uR"({"subjectTitle":null})"_qs)).subjectTitle);
        QVERIFY(!LiveTestCard::fromJson(J::object()).subjectTitle);
    }

    // subjectTitle is stricter than the other card fields tested above: a value that is neither
    // text nor null fails the whole card, where a mistyped count would fall back to a number.
    void liveTestCardWithMalformedSubjectFails_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("number") << uR"({"subjectTitle":5})"_qs;
        QTest::newRow("list") << uR"({"subjectTitle":["a"]})"_qs;
        QTest::newRow("bool") << uR"({"subjectTitle":false})"_qs;
    }
    void liveTestCardWithMalformedSubjectFails()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(GraphqlException, LiveTestCard::fromJson(parse(json)));
    }

    void session_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("wholeCourse");
        QTest::addColumn<bool>("hasAverage");
        QTest::addColumn<bool>("hasHost");
        // A null id counts as missing, so sessionId takes its place. When both are present, id
        // wins, as a later row shows.
        QTest::newRow("id null takes sessionId") << uR"({"id":null,"sessionId":"s9","batchNames":["A"]})"_qs << u"s9"_qs
                                                 << int(SessionStatus::Running) << false << false << false;
        QTest::newRow("id missing takes sessionId")
            << uR"({"sessionId":7,"batchNames":["A"]})"_qs << u"7"_qs << int(SessionStatus::Running) << false << false << false;
        QTest::newRow("id wins") << uR"({"id":"a","sessionId":"b","batchNames":["A"],"status":"FINISHED"})"_qs << u"a"_qs
                                 << int(SessionStatus::Finished) << false << false << false;
        // An empty list of batches means the whole course even though the flag says false, which
        // is why other rows carry a batch name.
        QTest::newRow("no batch names counts as whole course")
            << uR"({"id":"a","wholeCourse":false})"_qs << u"a"_qs << int(SessionStatus::Running) << true << false << false;
        QTest::newRow("whole course flag") << uR"({"id":"a","wholeCourse":true,"batchNames":["A"]})"_qs << u"a"_qs
                                           << int(SessionStatus::Running) << true << false << false;
        QTest::newRow("average and host") << uR"({"averagePercent":"62.5","hostName":"Ann","batchNames":["A"]})"_qs << u""_qs
                                          << int(SessionStatus::Running) << false << true << true;
        // A host name that is not text is left out instead of being turned into "3", unlike ids,
        // where the number 7 becomes "7".
        QTest::newRow("host not text") << uR"({"hostName":3,"batchNames":["A"]})"_qs << u""_qs << int(SessionStatus::Running)
                                       << false << false << false;
        // An id that is a list becomes its JSON text "[]". batchNames is text and not a list, so
        // it reads as empty, and that makes the session count as whole course although "yes" is
        // not true.
        QTest::newRow("every field mistyped") << uR"({"id":[],"title":{},"status":5,"startedAt":1.5,"batchNames":"A",
            "invited":"x","joined":true,"averagePercent":[],"questionCount":{},"wholeCourse":"yes"})"_qs
                                              << u"[]"_qs << int(SessionStatus::Running) << true << false << false;
    }
    void session()
    {
        QFETCH(QString, json);
        const auto s = LiveTestSession::fromJson(parse(json));
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(bool, wholeCourse);
        QFETCH(bool, hasAverage);
        QFETCH(bool, hasHost);
        QCOMPARE(s.id, id);
        QCOMPARE(int(s.status), status);
        QCOMPARE(s.isWholeCourse(), wholeCourse);
        QCOMPARE(s.averagePercent.has_value(), hasAverage);
        QCOMPARE(s.hostName.has_value(), hasHost);
    }

    void award_data()
    {
        // An award is either plain text holding a name or an object with a name and one figure,
        // whose key differs between awards.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("name"); // empty: none
        QTest::addColumn<qint64>("value");
        QTest::newRow("text trimmed") << u"\"  Asha  \""_qs << u"Asha"_qs << 0LL;
        QTest::newRow("object averageMs") << uR"({"name":"Ben","averageMs":2300})"_qs << u"Ben"_qs << 2300LL;
        // avgMs is looked at before averageMs, and 1200.4 given as text is rounded to 1200.
        QTest::newRow("avgMs first") << uR"({"name":"Ben","avgMs":"1200.4","averageMs":2300})"_qs << u"Ben"_qs << 1200LL;
        // A key holding null does not end the search; it goes on to the next one and finds count.
        QTest::newRow("null skipped to count") << uR"({"name":"Ben","avgMs":null,"count":4})"_qs << u"Ben"_qs << 4LL;
        QTest::newRow("streak") << uR"({"name":"Cy","streak":6})"_qs << u"Cy"_qs << 6LL;
        QTest::newRow("value") << uR"({"name":"Cy","value":2})"_qs << u"Cy"_qs << 2LL;
        QTest::newRow("no figure") << uR"({"name":"Cy"})"_qs << u"Cy"_qs << 0LL;
        // Without a usable name there is no award, whatever the figure says.
        QTest::newRow("blank name") << uR"({"name":"  ","count":3})"_qs << u""_qs << 0LL;
        QTest::newRow("blank text") << u"\"   \""_qs << u""_qs << 0LL;
        QTest::newRow("number") << u"5"_qs << u""_qs << 0LL;
        QTest::newRow("null") << u"null"_qs << u""_qs << 0LL;
        QTest::newRow("numeric name") << uR"({"name":12})"_qs << u"12"_qs << 0LL;
    }
    void award()
    {
        QFETCH(QString, json);
        QFETCH(QString, name);
        QFETCH(qint64, value);
        const auto award = Award::parse(parse(json));
        // An empty name column means no award is expected; the value column is then not compared.
        QCOMPARE(award.has_value(), !name.isEmpty());
        if (award) {
            QCOMPARE(award->name, name);
            QCOMPARE(award->value, value);
        }
    }

    // One result with entries out of order and stray values between them shows the steps together:
    // non-objects are dropped, then the leaderboard is sorted by rank and the questions by index.
    void result()
    {
        const auto r = LiveTestResult::fromJson(parse(uR"({"session":{"id":"s1","averagePercent":55},
            "leaderboard":[{"rank":3,"name":"C"},7,{"rank":1,"name":"A","badge":"gold","totalMs":"12000"},null,{"rank":2,"name":"B"}],
            "questions":[{"index":2,"text":"q3"},{"index":0,"text":"q1","correctPercent":"x"},{"index":1,"correctPercent":40}],
            "awards":{"fastest":{"name":"A","studentId":"s","averageMs":900},"streak":"  "}})"_qs));
        QCOMPARE(r.session.id, u"s1"_qs);
        // The 7 and the null are skipped, leaving ranks 3, 1 and 2, which must come out as 1, 2
        // and 3.
        QCOMPARE(r.leaderboard.size(), 3);
        QCOMPARE(r.leaderboard.at(0).name, u"A"_qs);
        QCOMPARE(r.leaderboard.at(0).badge, LiveBadge::Gold);
        QCOMPARE(r.leaderboard.at(0).totalMs, 12000);
        QCOMPARE(r.leaderboard.at(1).rank, 2);
        QCOMPARE(r.leaderboard.at(2).rank, 3);
        QCOMPARE(r.questions.size(), 3);
        QCOMPARE(r.questions.at(0).text, u"q1"_qs);
        // "x" is no number, so this percentage falls back to 0.0 while the question itself is
        // kept.
        QCOMPARE(r.questions.at(0).correctPercent, 0.0);
        QCOMPARE(r.questions.at(1).correctPercent, 40.0);
        QVERIFY(r.awards.fastest);
        QCOMPARE(r.awards.fastest->studentId, u"s"_qs);
        // A streak given as blank text means nobody earned it, so the optional is empty and not an
        // award with an empty name.
        QVERIFY(!r.awards.streak);
        // The closing summary is built from the result already read, so it takes over the filtered
        // leaderboard and the session's average.
        const auto finished = FinishedInfo::fromResult(r);
        QCOMPARE(finished.leaderboard.size(), 3);
        QCOMPARE(finished.averagePercent, std::optional<double>(55.0));
        QCOMPARE(r.leaderboardList().size(), 3);
    }

    // Every reader is total: no input shape makes one throw.
    void readersAreTotal_data()
    {
        QTest::addColumn<QString>("json");
        // The JSON text doubles as the row name, so a failure shows its input directly. The last
        // two rows put wrong types inside known keys, which reaches the nested readers.
        for (const char *json : {"null", "true", "0", "1.5", "\"text\"", "[]", "[null,1,\"x\",[]]", "{}",
                                 R"({"session":7,"leaderboard":{},"questions":"x","awards":[]})",
                                 R"({"leaderboard":[{"rank":"x"}],"awards":{"fastest":[],"streak":{}}})"})
            QTest::newRow(json) << QString::fromUtf8(json);
    }
    void readersAreTotal()
    {
        QFETCH(QString, json);
        const J value = parse(json);
        // The return values are dropped on purpose: an exception from one of these calls fails the
        // row. No row holds a subjectTitle, whose wrong types do throw, as tested above.
        LiveTestBatch::fromJson(value);
        LiveTestSession::fromJson(value);
        LeaderboardEntry::fromJson(value);
        QuestionStat::fromJson(value);
        const auto result = LiveTestResult::fromJson(value);
        FinishedInfo::fromJson(value);
        AutoSettings::fromJson(value);
        Awards::fromJson(value);
        Award::parse(value);
        LiveTestCard::fromJson(value);
        // Even with 7 in place of the session object there is a session, with an empty id, so
        // callers need no check for a missing one.
        QVERIFY(result.session.id.isEmpty());
    }

    void startMutation_data()
    {
        // Each row lists the three parts that must agree: variables declared in the header,
        // arguments passed to the field, and values sent along. A variable declared but not used,
        // or used but not declared, makes a GraphQL document invalid.
        QTest::addColumn<QStringList>("batchIds");
        QTest::addColumn<QStringList>("courseIds");
        QTest::addColumn<bool>("wholeCourse");
        QTest::addColumn<bool>("withAuto");
        QTest::addColumn<QString>("declarations");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("variables");

        QTest::newRow("two batches, no auto")
            << QStringList{u"b1"_qs, u"b2"_qs} << QStringList{} << false << false << u"$testId: String!, $batchIds: [String!]!"_qs
            << u"testId: $testId, batchIds: $batchIds"_qs << uR"({"testId":"t1","batchIds":["b1","b2"]})"_qs;
        // An empty batch list is still declared and sent, since without wholeCourse the document
        // always names batchIds in these rows.
        QTest::newRow("batches, empty list still sent")
            << QStringList{} << QStringList{} << false << false << u"$testId: String!, $batchIds: [String!]!"_qs
            << u"testId: $testId, batchIds: $batchIds"_qs << uR"({"testId":"t1","batchIds":[]})"_qs;
        // wholeCourse is written as a literal in the document, so it appears neither among the
        // declarations nor in the variables.
        QTest::newRow("whole course, chosen courses")
            << QStringList{} << QStringList{u"c1"_qs} << true << false << u"$testId: String!, $courseIds: [String!]!"_qs
            << u"testId: $testId, wholeCourse: true, courseIds: $courseIds"_qs << uR"({"testId":"t1","courseIds":["c1"]})"_qs;
        // Empty courses are left out entirely, in contrast to empty batches. The auto object is
        // present only when settings were given.
        QTest::newRow("whole course, no courses, auto")
            << QStringList{} << QStringList{} << true << true << u"$testId: String!, $auto: LiveTestAutoInput"_qs
            << u"testId: $testId, wholeCourse: true, auto: $auto"_qs
            << uR"({"testId":"t1","auto":{"autoReveal":true,"autoNext":false,"revealSeconds":8,"autoStartSeconds":10}})"_qs;
        QTest::newRow("whole course ignores batch ids")
            << QStringList{u"b1"_qs} << QStringList{} << true << false << u"$testId: String!"_qs
            << u"testId: $testId, wholeCourse: true"_qs << uR"({"testId":"t1"})"_qs;
        // Without wholeCourse the course ids are ignored, so c9 appears nowhere; the row above
        // shows the reverse for batch ids.
        QTest::newRow("batches with auto")
            << QStringList{u"b1"_qs} << QStringList{u"c9"_qs} << false << true
            << u"$testId: String!, $batchIds: [String!]!, $auto: LiveTestAutoInput"_qs
            << u"testId: $testId, batchIds: $batchIds, auto: $auto"_qs
            << uR"({"testId":"t1","batchIds":["b1"],"auto":{"autoReveal":true,"autoNext":false,"revealSeconds":8,"autoStartSeconds":10}})"_qs;
    }
    void startMutation()
    {
        QFETCH(QStringList, batchIds);
        QFETCH(QStringList, courseIds);
        QFETCH(bool, wholeCourse);
        QFETCH(bool, withAuto);
        QFETCH(QString, declarations);
        QFETCH(QString, arguments);
        QFETCH(QString, variables);
        std::optional<AutoSettings> autoSettings;
        // Unset and default settings differ: nullopt leaves auto out of the request, while a
        // default AutoSettings would be sent.
        if (withAuto)
            autoSettings = AutoSettings{true, false, 8, 10};
        const auto request = GraphqlLiveTestApi::startMutation(u"t1"_qs, autoSettings, batchIds, courseIds, wholeCourse);
        // The fixed parts around the columns are spelled out here, so changing the selected fields
        // of the mutation means changing this text as well.
        QCOMPARE(request.document,
                 u"mutation TeacherStartLiveTest("_qs + declarations + u") {\n  QuillBay_tutorStartLiveTest("_qs + arguments
                     + u") { id testId title status startedAt finishedAt batchNames invited joined averagePercent "
                       "questionCount secondsPerQuestion runNumber hostName }\n}"_qs);
        // Compares the serialized text, so the order in which the variables are inserted matters:
        // testId, then the ids, then auto.
        QCOMPARE(QString::fromStdString(request.variables.dump()), variables);
    }

    // The documents are compared with their spaces and line breaks, so even a harmless change of
    // layout fails here and must be made in both places.
    void documentsAreByteForByte()
    {
        QCOMPARE(QByteArray(LiveTestDocuments::liveTests),
                 QByteArray("query TeacherLiveTests($courseId: String) {\n  QuillBay_tutorLiveTests(courseId: $courseId) {\n"
                            "    id title courseIds courseTitles subjectTitle questionCount secondsPerQuestion runs lastRunAt\n"
                            "    autoReveal autoNext revealSeconds autoStartSeconds\n  }\n}"));
        QCOMPARE(QByteArray(LiveTestDocuments::sessions),
                 QByteArray("query TeacherLiveTestSessions($take: Int) {\n  QuillBay_tutorLiveTestSessions(take: $take) { id "
                            "testId title status startedAt finishedAt batchNames invited joined averagePercent questionCount "
                            "secondsPerQuestion runNumber hostName }\n}"));
        QCOMPARE(QByteArray(LiveTestDocuments::batches),
                 QByteArray("query TeacherLiveTestBatches($testId: String!) {\n  QuillBay_tutorLiveTestBatches(testId: "
                            "$testId) { batchId batchName courseId courseTitle studentCount }\n}"));
        QCOMPARE(QByteArray(LiveTestDocuments::result),
                 QByteArray("query TeacherLiveTestResult($sessionId: String!) {\n  QuillBay_tutorLiveTestResult(sessionId: "
                            "$sessionId) {\n    session { id testId title status startedAt finishedAt batchNames invited "
                            "joined averagePercent questionCount secondsPerQuestion runNumber hostName }\n    leaderboard { "
                            "rank studentId name points correct answered totalMs badge }\n    questions { index text "
                            "correctPercent answered }\n    awards { fastest { studentId name averageMs } streak { "
                            "studentId name count } }\n  }\n}"));
        QCOMPARE(QByteArray(LiveTestDocuments::inviteAgain),
                 QByteArray("mutation TeacherInviteLiveTestAgain($sessionId: String!) {\n  "
                            "QuillBay_tutorInviteLiveTestAgain(sessionId: $sessionId)\n}"));
    }

    void reportStatusMapping()
    {
        // A body with status 200 is handed back unchanged, including its last line break.
        QCOMPARE(GraphqlLiveTestApi::reportOf(200, "a,b\n1,2\n"), QByteArray("a,b\n1,2\n"));
        // 401 has a type of its own, so a caller can tell an ended session from a failed download.
        QVERIFY_THROWS_EXCEPTION(SessionExpiredException, GraphqlLiveTestApi::reportOf(401, ""));
        // The try block is used instead of the macro above because the message and code of the
        // exception are checked too. QFAIL after the call catches the case where nothing is
        // thrown.
        try {
            GraphqlLiveTestApi::reportOf(404, "<html>");
            QFAIL("no failure");
        } catch (const SessionExpiredException &) {
            QFAIL("wrong type");
        } catch (const GraphqlException &e) {
            // The message names only the status; the HTML body of the reply must not reach the
            // user.
            QCOMPARE(e.message(), u"The report could not be downloaded (HTTP 404)."_qs);
            QVERIFY(!e.code());
        }
    }
};

QB_TEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
