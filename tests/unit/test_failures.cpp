/*
 * Pins the text shown to the user for the kinds of failure the program raises. messageOf chooses
 * by exception type and leaves other exceptions, by their text, to the rules that hubMessage
 * applies to a bare string. Those rules run in a fixed order, and several rows hold text that fits
 * two of them to show which one wins. Rows carry a Maker, a function that builds the exception
 * when the test runs, because exceptions of different types have to share one column.
 */
#include "core/failures.h"
#include "test_main.h"

#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

using Maker = std::function<std::exception_ptr()>;
// Lets a std::function be stored in a QTest column and read back with QFETCH.
Q_DECLARE_METATYPE(Maker)

namespace {
// E is named by the caller and the arguments are deduced. They are copied into the lambda, so the
// Maker stays usable after the data function has returned; string literals are kept as pointers,
// which is fine as they live for the whole program.
template<typename E, typename... Args>
Maker make(Args... args)
{
    return [=] { return std::make_exception_ptr(E(args...)); };
}
const QString notOnServer
    = QStringLiteral(
    "Live tests are not on this server yet. Ask your admin to update QuillBay Study, then try again.");
const QString noConnection = QStringLiteral("No connection to the server. Check the internet and try again.");
const QString noHub = QStringLiteral("No connection to the live test server. Check the internet and try again.");
} // namespace

class TestFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textForms()
    {
        QCOMPARE(NetworkException(u"HTTP 503"_qs).text(), u"Network error: HTTP 503"_qs);
        QCOMPARE(QString::fromUtf8(NetworkException(u"HTTP 503"_qs).what()), u"Network error: HTTP 503"_qs);
        QCOMPARE(AuthException(u"Wrong email or password."_qs).text(), u"Wrong email or password."_qs);
        const SessionExpiredException expired;
        QCOMPARE(expired.message(), u"Your sign-in has expired."_qs);
        // Both sides are spelled as an optional because QCOMPARE wants matching types. The plain
        // GraphqlException on the next line has no code at all.
        QCOMPARE(expired.code(), std::optional<QString>(u"AUTH_NOT_AUTHENTICATED"_qs));
        QCOMPARE(GraphqlException(u"m"_qs).code(), std::nullopt);
    }

    // SessionExpiredException derives from GraphqlException, so a catch for the base also takes an
    // expired session. Code that treats expiry differently must catch the derived type first.
    void graphqlHandlerReceivesSessionExpired()
    {
        bool caughtAsGraphql = false;
        try {
            throw SessionExpiredException(u"Token gone"_qs);
        } catch (const GraphqlException &e) {
            caughtAsGraphql = true;
            QCOMPARE(e.message(), u"Token gone"_qs);
            QVERIFY(dynamic_cast<const SessionExpiredException *>(&e));
        }
        QVERIFY(caughtAsGraphql);
    }

    void messageOf_data()
    {
        QTest::addColumn<Maker>("failure");
        QTest::addColumn<QString>("expected");

        QTest::newRow("graphql message unchanged") << make<GraphqlException>(u"Test not found"_qs) << u"Test not found"_qs;
        QTest::newRow("graphql missing field")
            << make<GraphqlException>(u"The field `QuillBay_tutorLiveTests` does not exist on the type `Query`."_qs)
            << notOnServer;
        QTest::newRow("session expired shows its message") << make<SessionExpiredException>() << u"Your sign-in has expired."_qs;
        // The missing-field phrase is looked for here as well, and it wins over the exception's
        // own message.
        QTest::newRow("session expired with missing field text")
            << make<SessionExpiredException>(u"x does not exist on the type y"_qs) << notOnServer;
        QTest::newRow("network") << make<NetworkException>(u"HTTP 503"_qs) << noConnection;
        // A NetworkException with a time-out cause still gets the connection text; the separate
        // TimeoutException in the next row has its own.
        QTest::newRow("network time-out") << Maker([] {
            return std::make_exception_ptr(NetworkException(u"t"_qs, NetworkException::CauseKind::Timeout));
        }) << noConnection;
        QTest::newRow("time-out") << make<TimeoutException>() << u"The server did not answer in time. Try again."_qs;
        QTest::newRow("auth goes through hubMessage") << make<AuthException>(u"Exception: Wrong email"_qs) << u"Wrong email"_qs;
        QTest::newRow("hub exception reason") << make<std::runtime_error>(
            "An unexpected error occurred invoking 'Host' on the server. HubException: Not your session  ")
                                              << u"Not your session"_qs;
        // The hub rule does not match when a line break follows the reason. The later rule then
        // removes the first "Exception: ", even from inside "HubException: ", which leaves "Hub"
        // joined to "Not yours".
        QTest::newRow("hub exception then line break falls through")
            << make<std::runtime_error>("HubException: Not yours\nmore") << u"HubNot yours\nmore"_qs;
        // This text also holds "Failed to", which alone gives noHub, so the 404 rule has to run
        // first.
        QTest::newRow("404") << make<std::runtime_error>("Failed to complete negotiation: 404") << notOnServer;
        // The socket rule comes before the removal of "Exception: "; otherwise the result would be
        // "Socketrefused".
        QTest::newRow("socket") << make<std::runtime_error>("SocketException: refused") << noHub;
        QTest::newRow("websocket") << make<std::runtime_error>("WebSocket closed") << noHub;
        QTest::newRow("failed to") << make<std::runtime_error>("Failed to start") << noHub;
        QTest::newRow("connection lower case") << make<std::runtime_error>("lost the connection") << noHub;
        // The search is case-sensitive: "connection" in the row above matches, "Connection" does
        // not and the text passes through.
        QTest::newRow("Connection upper case is not it") << make<std::runtime_error>("Connection lost") << u"Connection lost"_qs;
        QTest::newRow("first Exception: removed")
            << make<std::runtime_error>("StateError Exception: bad Exception: worse") << u"StateError bad Exception: worse"_qs;
        QTest::newRow("plain text") << make<std::runtime_error>("Something odd") << u"Something odd"_qs;
        // An int is no std::exception and has no text to show, hence the fixed fallback.
        QTest::newRow("unknown thrown value") << Maker([] { return std::make_exception_ptr(42); }) << u"Unknown failure"_qs;
    }
    void messageOf()
    {
        QFETCH(Maker, failure);
        QFETCH(QString, expected);
        // The leading :: is needed because the slot of the same name hides the free function.
        QCOMPARE(::messageOf(failure()), expected);
    }

    void hubMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("reason trimmed") << u"x HubException:   spaced reason  "_qs << u"spaced reason"_qs;
        // An empty reason is returned as it is, with no fallback text put in its place.
        QTest::newRow("empty reason") << u"HubException: "_qs << u""_qs;
        QTest::newRow("line break after reason") << u"HubException: reason\n"_qs << u"Hubreason\n"_qs;
        // The reason must run to the end of the text, so the first "HubException: a" is passed
        // over and the last one counts.
        QTest::newRow("last of two, second on its own line") << u"HubException: a\nHubException: b"_qs << u"b"_qs;
        QTest::newRow("case-sensitive") << u"hubexception: x"_qs << u"hubexception: x"_qs;
        QTest::newRow("404 before socket") << u"WebSocket 404"_qs << notOnServer;
        // The reverse order would turn this reason into notOnServer because it contains 404.
        QTest::newRow("hub rule before 404") << u"HubException: 404 here"_qs << u"404 here"_qs;
    }
    void hubMessage()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::hubMessage(text), expected);
    }
};

QB_TEST_GUILESS_MAIN(TestFailures)
#include "test_failures.moc"
