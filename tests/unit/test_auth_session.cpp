/*
 * Checks how an auth session is built from tokens, saved as JSON and loaded back. Small helpers
 * turn claims or a local time into input, and the tests read the answers from the resulting
 * session: permissions, names, company and expiry. Times are counted in microseconds since the
 * epoch, while the token's "exp" claim and the server's "expires_at" are in seconds. The tests
 * share no state: each builds its own session or store, so they can run in any order.
 */
#include "auth/auth_session.h"
#include "await_task.h"
#include "memory_key_value_store.h"
#include "shell/startup.h"
#include "store/store_keys.h"
#include "test_main.h"
#include "test_tokens.h"

#include <QTest>

using J = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Lets QTest carry an optional text through addColumn and QFETCH, so a row can tell "no value"
// from an empty text.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// Encodes one token piece. Without padding, as tokens normally have it, the trailing "=" signs are
// dropped; pad keeps them for the row that checks they are tolerated.
QString b64url(const QByteArray &bytes, bool pad = false)
{
    QByteArray::Base64Options options = QByteArray::Base64UrlEncoding;
    if (!pad)
        options |= QByteArray::OmitTrailingEquals;
    return QString::fromLatin1(bytes.toBase64(options));
}
// Wraps the claims in a token and gives no expiry, so the session has to find one itself. The
// claims must be valid JSON, since parse throws otherwise.
AuthSession withClaims(const QString &claimsJson)
{
    return AuthSession::fromTokens(TestTokens::jwt(J::parse(claimsJson.toStdString())), u"r"_qs);
}
// QDateTime holds nothing finer than a millisecond, so the microseconds are added after scaling:
// 123 ms and 456 us end in 123456. The result depends on the machine's time zone, as the expected
// texts do.
qint64 localUs(int y, int mo, int d, int h, int mi, int s, int ms, int us = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime).toMSecsSinceEpoch() * 1000 + us;
}
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and the
// slot of the same name then runs once for each row.
class TestAuthSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodeJwtClaims_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("claims");
        const QByteArray payload = R"({"email":"a@b.c","n":1})";
        QTest::newRow("plain") << u"h."_qs + b64url(payload) + u".s"_qs << QString::fromUtf8(payload);
        QTest::newRow("two pieces are enough") << u"h."_qs + b64url(payload) << QString::fromUtf8(payload);
        // The payload is 23 bytes, two over a multiple of three, so its padded form really ends in
        // one "=".
        QTest::newRow("padding kept") << u"h."_qs + b64url(payload, true) + u".s"_qs << QString::fromUtf8(payload);
        // ">>>" and "???" encode to "+" and "/" in the standard alphabet, "-" and "_" in base64url.
        const QByteArray special = R"({"k":">>>???"})";
        // Both groups start on a multiple of three bytes, so they encode on their own: "Pj4-Pz8_"
        // here and "Pj4+Pz8/" in the next row. Both alphabets must decode to the same claims.
        QTest::newRow("url alphabet") << u"h."_qs + b64url(special) << QString::fromUtf8(special);
        QTest::newRow("standard alphabet") << u"h."_qs + QString::fromLatin1(special.toBase64(QByteArray::OmitTrailingEquals))
                                           << QString::fromUtf8(special);
        // From here on each row is a token that can't be read as a JSON object. The result is an
        // empty object, so callers need no error path for a malformed token.
        QTest::newRow("no dots") << u"abcdef"_qs << u"{}"_qs;
        QTest::newRow("empty") << u""_qs << u"{}"_qs;
        QTest::newRow("not base64") << u"h.@@@@.s"_qs << u"{}"_qs;
        // Base64 packs three bytes in four characters. Five characters leave one over, which holds
        // six bits and can't make a byte.
        QTest::newRow("impossible length") << u"h.abcde.s"_qs << u"{}"_qs;
        QTest::newRow("not JSON") << u"h."_qs + b64url("hello") << u"{}"_qs;
        QTest::newRow("a list") << u"h."_qs + b64url("[1,2]") << u"{}"_qs;
        QTest::newRow("a text") << u"h."_qs + b64url("\"x\"") << u"{}"_qs;
        // The bytes 0xFF and 0xFE never occur in UTF-8, so the base64 decodes but the JSON text is
        // invalid.
        QTest::newRow("not UTF-8") << u"h."_qs + b64url("{\"a\":\"\xff\xfe\"}") << u"{}"_qs;
        QTest::newRow("non-ASCII token") << u"h.é.s"_qs << u"{}"_qs;
    }
    void decodeJwtClaims()
    {
        QFETCH(QString, token);
        QFETCH(QString, claims);
        // Comparing the dumped text checks the order of the keys as well as their values.
        QCOMPARE(QString::fromStdString(AuthSession::decodeJwtClaims(token).dump()), claims);
    }

    void permissions_data()
    {
        QTest::addColumn<QString>("claims");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("canRun");
        // In this table a session may run live tests when its list holds TTSM, TLVH or "*"; other
        // codes alone don't allow it.
        QTest::newRow("text with comma and blank")
            << uR"({"permissions":"TTSM, ABCD"})"_qs << QStringList{u"TTSM"_qs, u"ABCD"_qs} << true;
        // The raw literal keeps \t as two characters, and the JSON parser makes the tab of them.
        // Runs of blanks, tabs and commas count as one separator and leave no empty entries.
        QTest::newRow("text runs of separators")
            << uR"({"permissions":" ,A,,  B\tTLVH ,"})"_qs << QStringList{u"A"_qs, u"B"_qs, u"TLVH"_qs} << true;
        QTest::newRow("list of others") << uR"({"permissions":["ABCD","EFGH"]})"_qs << QStringList{u"ABCD"_qs, u"EFGH"_qs}
                                        << false;
        QTest::newRow("list with star") << uR"({"permissions":["*"]})"_qs << QStringList{u"*"_qs} << true;
        // A number in a list becomes its text, 1 to "1", and doesn't spoil the entries beside it.
        QTest::newRow("list with numbers") << uR"({"permissions":[1,"TLVH"]})"_qs << QStringList{u"1"_qs, u"TLVH"_qs} << true;
        QTest::newRow("lower case is another code") << uR"({"permissions":"ttsm"})"_qs << QStringList{u"ttsm"_qs} << false;
        QTest::newRow("no claim") << u"{}"_qs << QStringList{} << false;
        // A claim that is neither a text nor a list grants nothing, even an object that has a
        // known code as its key.
        QTest::newRow("a number") << uR"({"permissions":7})"_qs << QStringList{} << false;
        QTest::newRow("an object") << uR"({"permissions":{"TTSM":true}})"_qs << QStringList{} << false;
        QTest::newRow("duplicates once") << uR"({"permissions":"A A"})"_qs << QStringList{u"A"_qs} << false;
    }
    void permissions()
    {
        QFETCH(QString, claims);
        QFETCH(QStringList, permissions);
        QFETCH(bool, canRun);
        const AuthSession session = withClaims(claims);
        QCOMPARE(session.permissions(), permissions);
        QCOMPARE(session.canRunLiveTests(), canRun);
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("claims");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("name") << uR"({"name":" Ann Lee ","full_name":"X","email":"a@b"})"_qs << u"Ann Lee"_qs;
        // A candidate that is blank after trimming, or not a text, is passed over for the next one
        // instead of ending the search.
        QTest::newRow("blank name passed over") << uR"({"name":"   ","full_name":"Full"})"_qs << u"Full"_qs;
        QTest::newRow("name not a text") << uR"({"name":5,"full_name":"Full"})"_qs << u"Full"_qs;
        QTest::newRow("metadata full_name trimmed")
            << uR"({"user_metadata":{"full_name":"  Meta Name ","name":"N"}})"_qs << u"Meta Name"_qs;
        QTest::newRow("metadata name") << uR"({"user_metadata":{"full_name":"","name":"Nick"}})"_qs << u"Nick"_qs;
        QTest::newRow("metadata not an object") << uR"({"user_metadata":"Nick","email":"zed@x.y"})"_qs << u"zed"_qs;
        QTest::newRow("email up to @") << uR"({"email":"ann.lee@school.test"})"_qs << u"ann.lee"_qs;
        // Nothing stands before the "@", so cutting there would leave an empty name; the whole
        // address is used.
        QTest::newRow("email starting with @ whole") << uR"({"email":"@school.test"})"_qs << u"@school.test"_qs;
        QTest::newRow("email without @") << uR"({"email":"ann"})"_qs << u"ann"_qs;
        QTest::newRow("nothing") << u"{}"_qs << u""_qs;
        QTest::newRow("email null") << uR"({"email":null})"_qs << u""_qs;
    }
    void displayName()
    {
        QFETCH(QString, claims);
        QFETCH(QString, displayName);
        QCOMPARE(withClaims(claims).displayName(), displayName);
    }

    void companyId_data()
    {
        QTest::addColumn<QString>("claims");
        QTest::addColumn<std::optional<QString>>("companyId");
        QTest::newRow("text") << uR"({"company_id":"c1"})"_qs << std::optional<QString>(u"c1"_qs);
        // An empty or non-text id reads as no company, so a caller has one case to check and never
        // meets an empty id.
        QTest::newRow("empty") << uR"({"company_id":""})"_qs << std::optional<QString>();
        QTest::newRow("number") << uR"({"company_id":5})"_qs << std::optional<QString>();
        QTest::newRow("missing") << u"{}"_qs << std::optional<QString>();
    }
    void companyId()
    {
        QFETCH(QString, claims);
        QFETCH(std::optional<QString>, companyId);
        QCOMPARE(withClaims(claims).companyId(), companyId);
    }

    void expiresAtText_data()
    {
        QTest::addColumn<qint64>("epochUs");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole seconds") << localUs(2025, 3, 14, 9, 5, 0, 0) << u"2025-03-14T09:05:00.000"_qs;
        QTest::newRow("milliseconds") << localUs(2025, 3, 14, 9, 5, 0, 123) << u"2025-03-14T09:05:00.123"_qs;
        // The fraction has three digits when the time is a whole number of milliseconds and six
        // otherwise: 123 ms and 456 us give .123456.
        QTest::newRow("microseconds") << localUs(2025, 3, 14, 9, 5, 0, 123, 456) << u"2025-03-14T09:05:00.123456"_qs;
        QTest::newRow("one microsecond") << localUs(2025, 12, 31, 23, 59, 59, 0, 1) << u"2025-12-31T23:59:59.000001"_qs;
        // Before 1970 the count is negative, so the split into seconds and fraction must round
        // down to give .006. The year is filled to four digits.
        QTest::newRow("early year padded") << localUs(999, 1, 2, 3, 4, 5, 6) << u"0999-01-02T03:04:05.006"_qs;
    }
    void expiresAtText()
    {
        QFETCH(qint64, epochUs);
        QFETCH(QString, text);
        QCOMPARE(AuthSession::expiresAtText(epochUs), text);
        // And the text reads back to the same instant.
        QCOMPARE(Json::parseIso8601Us(text), std::optional<std::int64_t>(epochUs));
    }

    void toJsonKeysInOrder()
    {
        const qint64 at = localUs(2025, 3, 14, 9, 5, 0, 0);
        const auto session = AuthSession::fromTokens(u"a.b.c"_qs, u"r1"_qs, at);
        QCOMPARE(QString::fromStdString(session.toJson().dump()),
                 uR"({"accessToken":"a.b.c","refreshToken":"r1","expiresAt":"2025-03-14T09:05:00.000"})"_qs);
        QCOMPARE(AuthSession::fromJson(session.toJson()), session);
    }

    void expiryFallbacks()
    {
        const qint64 exp = TestTokens::epochSecondsIn(7200s);
        const QString token = TestTokens::jwt({{"exp", exp}});
        // From the "exp" claim when no expiry is given, and when the stored one is unreadable.
        QCOMPARE(AuthSession::fromTokens(token, u"r"_qs).expiresAtUs(), exp * 1'000'000);
        QCOMPARE(AuthSession::fromJson(J{{"accessToken", token.toStdString()}, {"refreshToken", "r"}, {"expiresAt", "soon"}})
                     .expiresAtUs(),
                 exp * 1'000'000);
        // A real "exp" is cut to whole seconds.
        QCOMPARE(AuthSession::fromTokens(TestTokens::jwt({{"exp", 1741943100.9}}), u"r"_qs).expiresAtUs(),
                 1741943100LL * 1'000'000);
        // No expiry anywhere: an hour after the session was built.
        const qint64 before = epochUsNow();
        const auto session = AuthSession::fromTokens(u"undecodable"_qs, u"r"_qs);
        // The clock moves while the session is built, so the expiry is held between two readings,
        // each plus 3600 s in microseconds.
        QVERIFY(session.expiresAtUs() >= before + 3600'000'000LL);
        QVERIFY(session.expiresAtUs() <= epochUsNow() + 3600'000'000LL);
        QVERIFY(session.claims().empty());
        QVERIFY(!session.companyId());
        QCOMPARE(session.displayName(), u""_qs);
    }

    void fromSupabase()
    {
        // The token's own "exp" is 1, so the expected time can only come from "expires_at", whose
        // .75 is cut off.
        const auto session
            = AuthSession::fromSupabase(J{{"access_token", TestTokens::jwt({{"email", "x@y.z"}, {"exp", 1}}).toStdString()},
                                          {"refresh_token", "r2"},
                                          {"expires_at", 1741943100.75}});
        QCOMPARE(session.refreshToken(), u"r2"_qs);
        QCOMPARE(session.expiresAtUs(), 1741943100LL * 1'000'000);
        QCOMPARE(session.email(), u"x@y.z"_qs);
        QCOMPARE(session.expiresAt().timeSpec(), Qt::LocalTime);
        // "expires_at" not a number: the "exp" claim.
        const auto fallback = AuthSession::fromSupabase(
            J{{"access_token", TestTokens::jwt({{"exp", 1800000000}}).toStdString()}, {"expires_at", "1741943100"}});
        QCOMPARE(fallback.expiresAtUs(), 1800000000LL * 1'000'000);
    }

    // A server clock five minutes ahead: "expires_at" says 62 s are left by the server's
    // clock, which by ours is 362 s. The lifetime counts from now, on our clock.
    void expiryCountsFromNowOnThisClock()
    {
        const qint64 serverNow = QDateTime::currentSecsSinceEpoch() + 300;
        const auto session
            = AuthSession::fromSupabase(J{{"access_token", TestTokens::jwt({{"exp", serverNow + 62}}).toStdString()},
                                          {"refresh_token", "r"},
                                          {"expires_in", 62},
                                          {"expires_at", serverNow + 62}});
        // One second either side of 62 allows for the time the test takes. Had the lifetime come
        // from "expires_at" against our clock, about 362 s would be left and the second check
        // would fail.
        QVERIFY(!session.expiresWithin(std::chrono::seconds(61)));
        QVERIFY(session.expiresWithin(std::chrono::seconds(63)));
    }

    void expiresWithin_data()
    {
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<bool>("within60");
        // The rows hold seconds left, not times, because the table is filled before the test reads
        // the clock. Exactly 60 is left out: its result would hang on how fast the test runs.
        QTest::newRow("61 s left") << 61 << false;
        QTest::newRow("59 s left") << 59 << true;
        QTest::newRow("30 s left") << 30 << true;
        QTest::newRow("expired") << -10 << true;
        QTest::newRow("an hour left") << 3600 << false;
    }
    void expiresWithin()
    {
        QFETCH(int, secondsLeft);
        QFETCH(bool, within60);
        // Widened before multiplying: 3600 times 1'000'000 is 3.6 billion, more than a 32-bit int
        // can hold.
        const auto session = AuthSession::fromTokens(u"t"_qs, u"r"_qs, epochUsNow() + qint64(secondsLeft) * 1'000'000);
        QCOMPARE(session.expiresWithin(60s), within60);
    }

    void loadSession_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("signedIn");
        using S = std::optional<QString>;
        QTest::newRow("absent") << S() << false;
        QTest::newRow("empty text") << S(u""_qs) << false;
        QTest::newRow("JSON list") << S(u"[1,2]"_qs) << false;
        QTest::newRow("not JSON") << S(u"{accessToken"_qs) << false;
        QTest::newRow("token a number") << S(uR"({"accessToken":5,"refreshToken":"r","expiresAt":"2025-03-14T09:05:00.000"})"_qs)
                                        << false;
        // An expiry of the wrong type rejects the whole session, while a text that can't be read
        // as a time, as in the last row, only loses the expiry.
        QTest::newRow("expiry a number") << S(uR"({"accessToken":"a","refreshToken":"r","expiresAt":5})"_qs) << false;
        // Loading doesn't judge age: a session that ran out in 2001 still comes back with both
        // tokens.
        QTest::newRow("expired session is kept")
            << S(uR"({"accessToken":"a","refreshToken":"r","expiresAt":"2001-01-01T00:00:00.000"})"_qs) << true;
        QTest::newRow("unreadable expiry falls back")
            << S(uR"({"accessToken":"a","refreshToken":"r","expiresAt":"x"})"_qs) << true;
    }
    void loadSession()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, signedIn);
        MemoryKeyValueStore store;
        if (stored)
            store.values.insert(StoreKeys::session(), *stored);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        const auto session = awaitTask(::loadSession(store));
        QCOMPARE(session.has_value(), signedIn);
        if (session) {
            QCOMPARE(session->accessToken(), u"a"_qs);
            QCOMPARE(session->refreshToken(), u"r"_qs);
        }
    }
};

// The .moc file included next holds the meta-object code for the class above, which has to be
// complete by then.
QB_TEST_GUILESS_MAIN(TestAuthSession)
#include "test_auth_session.moc"
