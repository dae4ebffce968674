/*
 * Checks the text side of a SignalR client, bytes and strings in, values and records out, on input
 * held in the tests themselves. Table tests come in pairs: the slot ending in _data fills rows,
 * and Qt Test runs its partner once per row, fetching columns by name, so names and types must
 * match on both sides. Parsed messages and negotiation answers are variants, which the summary
 * overloads flatten to one line for comparison with the expected text. The record splitter and the
 * event stream parser hold unfinished input between calls, so their tests vary where the chunks
 * are cut.
 */
#include "signalr/event_stream_parser.h"
#include "signalr/hub_protocol.h"
#include "signalr/message_reader.h"
#include "signalr/negotiation.h"
#include "test_main.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// One line per message, so that a table row states all of what was read.
QString summary(const HubProtocol::Message &message)
{
    using namespace HubProtocol;
    // fromStdString reads the bytes as UTF-8, which the row with "été" relies on.
    const auto text = [](const std::string &s) { return QString::fromStdString(s); };
    // The branch is picked at compile time for each alternative. The last else takes whatever has
    // no branch of its own, so an alternative added to the variant would compile and print as
    // "malformed" until it gets one.
    return std::visit(
        [&](const auto &m) -> QString {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Invocation>) {
                // A missing id prints as "-". The arguments go in compact JSON, without spaces,
                // and the rows must spell them the same way. Passing the three texts to one arg()
                // call fills the places in a single pass, so a "%1" inside a message is not
                // replaced in turn.
                return QStringLiteral("invocation %1 id=%2 %3") .arg(text(m.target), text(m.invocationId.value_or("-")),
                                                                     text(m.arguments.json().dump()));
            } else if constexpr (std::is_same_v<M, Completion>) {
                // The error is looked at first: a completion holding both an error and a result
                // would show the error alone.
                if (m.error)
                    return QStringLiteral("completion %1 error=%2").arg(text(m.invocationId), text(*m.error));
                // This asks whether a result was sent, not whether it is null. A JSON null is
                // still a result and prints "result=null"; an absent one falls through to "void".
                if (m.result)
                    return QStringLiteral("completion %1 result=%2").arg(text(m.invocationId), text(m.result->dump()));
                return QStringLiteral("completion %1 void").arg(text(m.invocationId));
            } else if constexpr (std::is_same_v<M, Ping>) {
                return QStringLiteral("ping");
            } else if constexpr (std::is_same_v<M, Close>) {
                return QStringLiteral("close error=%1 reconnect=%2") .arg(
                    text(m.error.value_or("-")), m.allowReconnect ? QStringLiteral("yes") : QStringLiteral("no"));
            } else if constexpr (std::is_same_v<M, Unsupported>) {
                // The type number is kept in the text, so a row can tell an unsupported 2 from an
                // unsupported 8.
                return QStringLiteral("unsupported %1").arg(m.type);
            } else {
                return QStringLiteral("malformed");
            }
        },
        message);
}

// Flattens a negotiation answer in the same way. The fields are separated by single spaces and an
// empty one leaves its space behind, so a redirect without an access token ends in a space.
QString summary(const Negotiation::Answer &answer)
{
    using namespace Negotiation;
    if (const auto *accepted = std::get_if<Accepted>(&answer)) {
        // The names are joined in the order the answer holds them, which makes the order of
        // preference part of what a row checks.
        QStringList transports;
        for (const HubTransportType type : accepted->transports)
            transports << hubTransportName(type);
        return QStringLiteral("accepted %1 %2 %3") .arg(accepted->connectionId, accepted->connectionToken,
                                                        transports.join(QLatin1Char(',')));
    }
    if (const auto *redirect = std::get_if<Redirect>(&answer))
        return QStringLiteral("redirect %1 %2").arg(redirect->url.toString(), redirect->accessToken);
    // With the other two ruled out, the answer has to be Refused; std::get would throw if the
    // variant held anything else.
    return QStringLiteral("refused ") + std::get<Refused>(answer).message;
}

// Passes the chunks through one splitter in order and gathers the records of all the calls, so a
// record may begin in one chunk and end in a later one.
QList<QByteArray> feedAll(HubProtocol::RecordSplitter &splitter, const QList<QByteArray> &chunks)
{
    QList<QByteArray> records;
    for (const QByteArray &chunk : chunks) {
        // The splitter hands out views, which own nothing. They are copied before the next feed(),
        // so the result does not depend on how long the splitter keeps the bytes behind them.
        for (const std::string_view record : splitter.feed(std::string_view(chunk.constData(), chunk.size())))
            records.append(QByteArray(record.data(), qsizetype(record.size())));
    }
    return records;
}

} // namespace

class TestHubProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitsRecords_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<QByteArray>>("records");
        // Bytes still held after the last chunk, which is what follows the last separator.
        QTest::addColumn<int>("pending");

        // A record ends at the byte 0x1e, and the separator is not part of the record handed out.
        // In these literals the character after \x1e must not be a hex digit, or the compiler
        // would read it as part of the escape.
        QTest::newRow("one per chunk") << QList<QByteArray>{"{\"type\":6}\x1e"} << QList<QByteArray>{"{\"type\":6}"} << 0;
        QTest::newRow("several in one chunk") << QList<QByteArray>{"{}\x1e{\"type\":6}\x1e{\"a\":1}\x1e"}
                                              << QList<QByteArray>{"{}", "{\"type\":6}", "{\"a\":1}"} << 0;
        QTest::newRow("one across three chunks")
            << QList<QByteArray>{"{\"type\":1,", "\"target\":\"x\"", ",\"arguments\":[]}\x1e"}
            << QList<QByteArray>{"{\"type\":1,\"target\":\"x\",\"arguments\":[]}"} << 0;
        // The middle chunk does two jobs: "1}" and the separator complete the first record, and
        // the four bytes {"b" stay behind until the last chunk brings :2} and its separator.
        QTest::newRow("end of one, start of the next")
            << QList<QByteArray>{"{\"a\":", "1}\x1e{\"b\"", ":2}\x1e"} << QList<QByteArray>{"{\"a\":1}", "{\"b\":2}"} << 0;
        QTest::newRow("separator in a chunk of its own")
            << QList<QByteArray>{"{\"a\":1}", "\x1e"} << QList<QByteArray>{"{\"a\":1}"} << 0;
        // Two separators with nothing before them give two empty records; the splitter does not
        // drop them.
        QTest::newRow("empty records") << QList<QByteArray>{"\x1e\x1e"} << QList<QByteArray>{"", ""} << 0;
        // The first record comes out at once, and the rest, {"ty, is 4 bytes long and stays
        // pending.
        QTest::newRow("unfinished rest waits") << QList<QByteArray>{"{}\x1e{\"ty"} << QList<QByteArray>{"{}"} << 4;
        // The cut falls inside a character: é is the two bytes c3 a9, and the first chunk ends
        // after c3. The splitter must join bytes and not decode chunk by chunk, or the é would be
        // lost.
        QTest::newRow("multi-byte text across chunks")
            << QList<QByteArray>{"[\"\xc3", "\xa9t\xc3\xa9\"]\x1e"} << QList<QByteArray>{"[\"\xc3\xa9t\xc3\xa9\"]"} << 0;
    }
    void splitsRecords()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<QByteArray>, records);
        QFETCH(int, pending);
        HubProtocol::RecordSplitter splitter;
        QCOMPARE(feedAll(splitter, chunks), records);
        // Asked after the feeding, since the count describes what the last chunk left over.
        QCOMPARE(int(splitter.pendingSize()), pending);
    }

    // The expected column is written in the format of summary(). "malformed" is an ordinary result
    // here: bad input comes back as a value that can be compared.
    void readsMessages_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("expected");

        QTest::newRow("server push") << QByteArray(R"({"type":1,"target":"lobby","arguments":[{"joined":2}]})")
                                     << R"(invocation lobby id=- [{"joined":2}])";
        // Left-out arguments read as an empty list, whereas arguments of the wrong kind, such as
        // {}, make the record malformed further down.
        QTest::newRow("push without arguments") << QByteArray(R"({"type":1,"target":"lobby"})") << "invocation lobby id=- []";
        QTest::newRow("invocation with id") << QByteArray(R"({"type":1,"invocationId":"7","target":"Echo","arguments":[1,"a"]})")
                                            << R"(invocation Echo id=7 [1,"a"])";
        QTest::newRow("result") << QByteArray(R"({"type":3,"invocationId":"0","result":{"status":"running"}})")
                                << R"(completion 0 result={"status":"running"})";
        // Together with the next row this keeps two cases apart: a method that returned null and a
        // method that returns nothing.
        QTest::newRow("null result") << QByteArray(R"({"type":3,"invocationId":"1","result":null})")
                                     << "completion 1 result=null";
        QTest::newRow("void") << QByteArray(R"({"type":3,"invocationId":"2"})") << "completion 2 void";
        QTest::newRow("error") << QByteArray(R"({"type":3,"invocationId":"3","error":"HubException: Not yours"})")
                               << "completion 3 error=HubException: Not yours";
        QTest::newRow("ping") << QByteArray(R"({"type":6})") << "ping";
        QTest::newRow("close") << QByteArray(R"({"type":7})") << "close error=- reconnect=no";
        QTest::newRow("close, reconnect") << QByteArray(R"({"type":7,"error":"Restarting","allowReconnect":true})")
                                          << "close error=Restarting reconnect=yes";
        QTest::newRow("close, reconnect refused")
            << QByteArray(R"({"type":7,"error":"Restarting","allowReconnect":false})") << "close error=Restarting reconnect=no";
        // Only a real boolean true permits reconnecting. The text "true" counts as no, and the
        // message is still read as a close, not rejected.
        QTest::newRow("close, odd allowReconnect")
            << QByteArray(R"({"type":7,"allowReconnect":"true"})") << "close error=- reconnect=no";
        QTest::newRow("key order free") << QByteArray(R"({"arguments":[],"target":"t","type":1})") << "invocation t id=- []";
        // A well-formed record of a type that is not handled is reported with its number and is
        // not malformed, so a caller can treat the two differently.
        QTest::newRow("stream item") << QByteArray(R"({"type":2,"invocationId":"0","item":1})") << "unsupported 2";
        QTest::newRow("ack") << QByteArray(R"({"type":8,"sequenceId":1})") << "unsupported 8";
        QTest::newRow("not JSON") << QByteArray("{\"type\":1,") << "malformed";
        // The length is given because the bytes contain a zero, where a plain literal would end:
        // ff, fe, 00 and the 7 letters of "garbage" make 10.
        QTest::newRow("garbage bytes") << QByteArray("\xff\xfe\x00garbage", 10) << "malformed";
        QTest::newRow("empty") << QByteArray() << "malformed";
        QTest::newRow("array") << QByteArray("[1,2]") << "malformed";
        QTest::newRow("number") << QByteArray("6") << "malformed";
        QTest::newRow("no type") << QByteArray(R"({"target":"x"})") << "malformed";
        QTest::newRow("type as text") << QByteArray(R"({"type":"1","target":"x"})") << "malformed";
        QTest::newRow("invocation without target") << QByteArray(R"({"type":1,"arguments":[]})") << "malformed";
        QTest::newRow("arguments not a list") << QByteArray(R"({"type":1,"target":"x","arguments":{}})") << "malformed";
        // Ids are text. A number is refused, not converted, though "0" as text is a valid id.
        QTest::newRow("numeric invocation id") << QByteArray(R"({"type":3,"invocationId":0})") << "malformed";
        QTest::newRow("error not text") << QByteArray(R"({"type":3,"invocationId":"0","error":42})") << "malformed";
        // Both halves would be valid alone; a record has to hold one JSON value and nothing after
        // it.
        QTest::newRow("two records in one") << QByteArray(R"({"type":6}{"type":6})") << "malformed";
        // Shapes the fast reader leaves to the general one.
        QTest::newRow("target twice, the last counts")
            << QByteArray(R"({"type":1,"target":"a","target":"b"})") << "invocation b id=- []";
        // The later of two equal keys counts, so this is type 6, a ping, and the missing target of
        // a type 1 does not matter.
        QTest::newRow("type twice") << QByteArray(R"({"type":1,"type":6})") << "ping";
        // The type must be written as an integer; 1.0 is not taken for 1.
        QTest::newRow("type as a real") << QByteArray(R"({"type":1.0,"target":"x"})") << "malformed";
        // A null id is the same as no id, unlike a numeric one, which is malformed.
        QTest::newRow("null invocation id") << QByteArray(R"({"type":1,"invocationId":null,"target":"x","arguments":[2]})")
                                            << "invocation x id=- [2]";
        QTest::newRow("arguments twice") << QByteArray(R"({"type":1,"target":"x","arguments":[1],"arguments":[2]})")
                                         << "invocation x id=- [2]";
        // This number is 2 to the power of 64, one more than an unsigned 64-bit integer can hold,
        // so it is read as a double and printed in that form.
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"type":1,"target":"x","arguments":[18446744073709551616]})")
                                        << "invocation x id=- [1.8446744073709552e+19]";
        // A double ends near 1.8e308, so 1e400 has no value to fall back on and the record fails
        // as a whole.
        QTest::newRow("beyond a double") << QByteArray(R"({"type":1,"target":"x","arguments":[1e400]})") << "malformed";
        QTest::newRow("escaped names") << QByteArray(R"({"typ\u0065":1,"target":"\u00e9t\u00e9"})")
                                       << QString::fromUtf8("invocation été id=- []");
        // d800 is the first half of a surrogate pair; without a second half it stands for no
        // character.
        QTest::newRow("lone surrogate") << QByteArray(R"({"type":1,"target":"\ud800"})") << "malformed";
    }
    // The fast reader and the general one agree on every record.
    void readsMessages()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, expected);
        // A view into the fetched array, which stays alive and unchanged while both readers use
        // it.
        const std::string_view text(record.constData(), std::size_t(record.size()));
        QCOMPARE(summary(HubProtocol::parseMessage(text)), expected);
        HubProtocol::MessageReader reader;
        QCOMPARE(summary(reader.read(text)), expected);
    }

    // A handshake answer is an object with neither an error nor a message type; extra members such
    // as minorVersion do no harm. An error sent by the server is passed on word for word, while
    // unreadable answers share one fixed text.
    void readsHandshakeAnswers_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("error"); // empty: accepted

        QTest::newRow("accepted") << QByteArray("{}") << QString();
        QTest::newRow("accepted, newer server") << QByteArray(R"({"minorVersion":1})") << QString();
        QTest::newRow("refused") << QByteArray(R"({"error":"Requested protocol 'json' is not available."})")
                                 << "Requested protocol 'json' is not available.";
        QTest::newRow("not JSON") << QByteArray("HTTP/1.1 400") << "Error parsing handshake response";
        QTest::newRow("not an object") << QByteArray("[]") << "Error parsing handshake response";
        QTest::newRow("a message instead") << QByteArray(R"({"type":6})") << "Expected a handshake response from the server";
    }
    void readsHandshakeAnswers()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, error);
        // No error becomes an empty string, which compares equal to the null QString of the
        // accepted rows. An error with an empty text would therefore look like acceptance here.
        QCOMPARE(QString::fromStdString(HubProtocol::handshakeError(record.toStdString()).value_or("")), error);
    }

    // Compares whole records byte for byte, so the order of the keys, the absence of spaces and
    // the closing 0x1e are all part of the check.
    void writesRecords()
    {
        QCOMPARE(HubProtocol::handshakeRequest(), std::string("{\"protocol\":\"json\",\"version\":1}\x1e"));
        QCOMPARE(HubProtocol::pingRecord(), std::string("{\"type\":6}\x1e"));
        QCOMPARE(HubProtocol::closeRecord(), std::string("{\"type\":7}\x1e"));

        // Without an id the key is left out altogether; it is not written as null or as an empty
        // text.
        HubProtocol::Invocation invocation;
        invocation.target = "ShowQuestion";
        invocation.arguments = Json::array({"s-1", 2});
        QCOMPARE(HubProtocol::invocationRecord(invocation),
                 std::string("{\"type\":1,\"target\":\"ShowQuestion\",\"arguments\":[\"s-1\",2]}\x1e"));
        // The same invocation with an id gains one key, placed between type and target, and the
        // rest stays as it was.
        invocation.invocationId = "12";
        QCOMPARE(HubProtocol::invocationRecord(invocation),
                 std::string("{\"type\":1,\"invocationId\":\"12\",\"target\":\"ShowQuestion\",\"arguments\":[\"s-1\",2]}\x1e"));
    }

    void readsNegotiateAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        // The version decides what identifies the connection. In version 1 the id and the token
        // are two values and both appear in the expected text.
        QTest::newRow("version 1: the token opens the socket") << QByteArray(
            R"({"negotiateVersion":1,"connectionId":"id-1","connectionToken":"tok-1","availableTransports":[{"transport":"WebSockets","transferFormats":["Text","Binary"]}]})")
                                                               << "accepted id-1 tok-1 WebSockets";
        // With no version given, the id also serves as the token, hence "id-0" twice. With no list
        // of transports, all three are assumed, in this order.
        QTest::newRow("version 0: the id does")
            << QByteArray(R"({"connectionId":"id-0"})") << "accepted id-0 id-0 WebSockets,ServerSentEvents,LongPolling";
        // The server's order is kept: LongPolling stays first although WebSockets is on offer.
        QTest::newRow("all three, the server's order")
            << QByteArray(R"({"negotiateVersion":1,"connectionId":"a","connectionToken":"b","availableTransports":[)"
                          R"({"transport":"LongPolling","transferFormats":["Text","Binary"]},)"
                          R"({"transport":"WebSockets","transferFormats":["Text","Binary"]},)"
                          R"({"transport":"ServerSentEvents","transferFormats":["Text"]}]})")
            << "accepted a b LongPolling,WebSockets,ServerSentEvents";
        QTest::newRow("no WebSockets") << QByteArray(
            R"({"negotiateVersion":1,"connectionId":"a","connectionToken":"b","availableTransports":[{"transport":"LongPolling","transferFormats":["Text"]}]})")
                                       << "accepted a b LongPolling";
        // One usable entry is left of seven. The others fall out for an unknown name, formats
        // without Text, no formats at all, a repeat of LongPolling, an entry that is not an
        // object, and a name that is a number. A bad entry is passed over and does not spoil the
        // answer.
        QTest::newRow("unknown, binary-only and repeated transports skipped")
            << QByteArray(R"({"negotiateVersion":1,"connectionId":"a","connectionToken":"b","availableTransports":[)"
                          R"({"transport":"ForeverFrame","transferFormats":["Text"]},)"
                          R"({"transport":"WebSockets","transferFormats":["Binary"]},)"
                          R"({"transport":"ServerSentEvents"},)"
                          R"({"transport":"LongPolling","transferFormats":["Text"]},)"
                          R"({"transport":"LongPolling","transferFormats":["Text"]},)"
                          R"("WebSockets",{"transport":7,"transferFormats":["Text"]}]})")
            << "accepted a b LongPolling";
        QTest::newRow("redirect") << QByteArray("{\"url\":\"https://other.example.org/hub\",\"accessToken\":\"abc\"}")
                                  << "redirect https://other.example.org/hub abc";
        // A relative address is resolved against the request's address, which supplies the scheme
        // and host. The expected text ends in a space because no access token was sent.
        QTest::newRow("relative redirect") << QByteArray(R"({"url":"/elsewhere/hub"})")
                                           << "redirect https://hub.example.org/elsewhere/hub ";
        QTest::newRow("error") << QByteArray(R"({"error":"Tenant is suspended"})") << "refused Tenant is suspended";
        QTest::newRow("no transport for text") << QByteArray(
            R"({"negotiateVersion":1,"connectionId":"a","connectionToken":"b","availableTransports":[{"transport":"WebSockets","transferFormats":["Binary"]}]})")
                                               << "refused Unable to connect to the server with any of the available transports.";
        // An empty list is not the same as a missing one: here the server offers nothing and the
        // answer is refused, while the version 0 row above gets all three transports.
        QTest::newRow("an empty list") << QByteArray(
            R"({"negotiateVersion":1,"connectionId":"a","connectionToken":"b","availableTransports":[]})")
                                       << "refused Unable to connect to the server with any of the available transports.";
        // Version 1 does not fall back on the id when the token is missing.
        QTest::newRow("no token")
            << QByteArray(R"({"negotiateVersion":1,"connectionId":"a"})")
            << "refused Failed to complete negotiation with the server: the answer has no connection token.";
        QTest::newRow("not JSON") << QByteArray("<html>")
                                  << "refused Failed to complete negotiation with the server: the answer is not a JSON object.";
    }
    void readsNegotiateAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // The base for relative redirects. A path that begins with a slash replaces the whole path
        // and query of this address.
        const QUrl requestUrl(QStringLiteral("https://hub.example.org/hubs/live/negotiate?negotiateVersion=1"));
        QCOMPARE(summary(Negotiation::parseAnswer(body.toStdString(), requestUrl)), expected);
    }

    void buildsAddresses_data()
    {
        QTest::addColumn<QString>("hub");
        QTest::addColumn<QString>("negotiate");
        QTest::addColumn<QString>("socket"); // connection token "a+b/c=", access token "x.y&z"

        // The scheme turns from https to wss, and the tokens are escaped as query values: +
        // becomes %2B, / becomes %2F, = becomes %3D and & becomes %26. A bare & would end the
        // access token after "x.y", and many servers read a bare + as a space.
        QTest::newRow("https") << "https://api.example.org/hubs/study/livetest"
                               << "https://api.example.org/hubs/study/livetest/negotiate?negotiateVersion=1"
                               << "wss://api.example.org/hubs/study/livetest?id=a%2Bb%2Fc%3D&access_token=x.y%26z";
        // A slash at the end of the hub's path is not doubled before "negotiate", and the socket
        // address keeps it.
        QTest::newRow("http, trailing slash") << "http://127.0.0.1:4780/hub/"
                                              << "http://127.0.0.1:4780/hub/negotiate?negotiateVersion=1"
                                              << "ws://127.0.0.1:4780/hub/?id=a%2Bb%2Fc%3D&access_token=x.y%26z";
        // "negotiate" goes into the path, before the hub's own query, and new parameters are added
        // behind the existing ones.
        QTest::newRow("own query kept") << "https://h.example.org/hub?tenant=7"
                                        << "https://h.example.org/hub/negotiate?tenant=7&negotiateVersion=1"
                                        << "wss://h.example.org/hub?tenant=7&id=a%2Bb%2Fc%3D&access_token=x.y%26z";
    }
    void buildsAddresses()
    {
        QFETCH(QString, hub);
        QFETCH(QString, negotiate);
        QFETCH(QString, socket);
        // FullyEncoded keeps the escapes visible. The default form may decode some of them, and
        // the comparison would then say less about what is sent.
        QCOMPARE(Negotiation::negotiateUrl(QUrl(hub)).toString(QUrl::FullyEncoded), negotiate);
        QCOMPARE(Negotiation::socketUrl(QUrl(hub),
                                        QStringLiteral("a+b/c="), QStringLiteral("x.y&z")).toString(QUrl::FullyEncoded), socket);
    }

    // connectUrl adds the escaped id as socketUrl does, but keeps the http or https scheme and
    // takes no access token.
    void buildsConnectAddresses()
    {
        QCOMPARE(Negotiation::connectUrl(QUrl(QStringLiteral("https://h.example.org/hub?tenant=7")),
                                              QStringLiteral("a+b/c=")).toString(QUrl::FullyEncoded),
                                         QStringLiteral("https://h.example.org/hub?tenant=7&id=a%2Bb%2Fc%3D"));
        QCOMPARE(Negotiation::connectUrl(QUrl(QStringLiteral("http://127.0.0.1:4780/hub")),
                                              QStringLiteral("t")).toString(QUrl::FullyEncoded),
                                         QStringLiteral("http://127.0.0.1:4780/hub?id=t"));
    }

    // Events as the stream's text says them; each table row is also fed in every two-piece
    // cut and one byte at a time, with the same result.
    void readsEventStreams_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<QByteArray>>("events");

        // A line starting with a colon is a comment. The 0x1e stays in the data: the parser knows
        // events, not hub records, so the separator is left for a later step.
        QTest::newRow("ASP.NET Core's form") << QByteArray(":\r\ndata: {\"type\":6}\x1e\r\n\r\ndata: {}\x1e\r\n\r\n")
                                             << QList<QByteArray>{"{\"type\":6}\x1e", "{}\x1e"};
        QTest::newRow("LF only") << QByteArray("data: a\n\ndata: b\n\n") << QList<QByteArray>{"a", "b"};
        QTest::newRow("CR only") << QByteArray("data: a\r\rdata: b\r\r") << QList<QByteArray>{"a", "b"};
        // The data lines of one event are joined by line feeds. One space after the colon is
        // dropped, so the two before "three" leave one, and "data" without a colon adds an empty
        // line: one, two, nothing, " three".
        QTest::newRow("lines joined") << QByteArray("data: one\r\ndata:two\r\ndata\r\ndata:  three\r\n\r\n")
                                      << QList<QByteArray>{"one\ntwo\n\n three"};
        QTest::newRow("other fields and comments")
            << QByteArray("event: x\nid: 7\nretry: 10\n: note\ndata: a\nfoo: b\n\n") << QList<QByteArray>{"a"};
        // A blank line ends an event, but with no data line before it there is nothing to hand
        // out. The next row differs: there a data line came, though an empty one.
        QTest::newRow("no data, no event") << QByteArray(":\n\nevent: x\n\n\n\n") << QList<QByteArray>{};
        QTest::newRow("an empty data line is an event") << QByteArray("data:\n\n") << QList<QByteArray>{""};
        // The blank line after b is missing, so b is not handed out when the input ends.
        QTest::newRow("unfinished event dropped") << QByteArray("data: a\n\ndata: b\n") << QList<QByteArray>{"a"};
        // The literal is split because the d and a of "data" are hex digits and would be taken
        // into the \xBF escape.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "data: a\n\n")
                                         << QList<QByteArray>{"a"};
        QTest::newRow("colon in the value") << QByteArray("data: {\"a\":\"b:c\"}\n\n") << QList<QByteArray>{R"({"a":"b:c"})"};
        // Upper case, a space before the colon and a space before the name each make a different
        // field, which is ignored.
        QTest::newRow("field names are exact") << QByteArray("Data: a\ndata : b\n data: c\n\n") << QList<QByteArray>{};
    }
    void readsEventStreams()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QList<QByteArray>, events);

        // A new parser for each call, so that every way of cutting starts at the beginning of a
        // stream with nothing left from the last one.
        const auto read = [](const QList<QByteArray> &chunks) {
            EventStreamParser parser;
            QList<QByteArray> heard;
            for (const QByteArray &chunk : chunks) {
                parser.feed(std::string_view(chunk.constData(), std::size_t(chunk.size())), [&](std::string_view data) {
                    heard.append(QByteArray(data.data(), qsizetype(data.size())));
                    // True asks the parser to go on; stopsReadingWhenAsked covers the other
                    // answer.
                    return true;
                });
            }
            return heard;
        };
        QCOMPARE(read({stream}), events);
        // Every cut with two non-empty pieces: a stream of 7 bytes gets six. Some fall between CR
        // and LF, as after byte 10 of "data: one\r\n", where the LF must not count as a second
        // line end, or the blank line it made would close the event early.
        for (qsizetype cut = 1; cut < stream.size(); ++cut)
            QCOMPARE(read({stream.left(cut), stream.mid(cut)}), events);
        QList<QByteArray> bytes;
        for (const char byte : stream)
            bytes.append(QByteArray(1, byte));
        QCOMPARE(read(bytes), events);
    }

    // False from the callback ends the reading at once, even with a complete event left in the
    // same chunk: b is not heard. After clear() the parser takes new input, and b does not turn up
    // late.
    void stopsReadingWhenAsked()
    {
        EventStreamParser parser;
        QList<QByteArray> heard;
        const auto note = [&](std::string_view data) {
            heard.append(QByteArray(data.data(), qsizetype(data.size())));
            return false;
        };
        parser.feed("data: a\n\ndata: b\n\n", note);
        QCOMPARE(heard, (QList<QByteArray>{"a"}));
        parser.clear();
        parser.feed("data: c\n\n", note);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(heard, (QList<QByteArray>{"a", "c"}));
    }

    // An empty access token adds no parameter at all, instead of a bare "access_token=".
    void leavesAnEmptyAccessTokenOut()
    {
        const QUrl url = Negotiation::socketUrl(QUrl(QStringLiteral("http://h/hub")), QStringLiteral("t"), QString());
        QCOMPARE(url.toString(QUrl::FullyEncoded), QStringLiteral("ws://h/hub?id=t"));
    }
};

// A class with Q_OBJECT defined in a .cpp needs moc's output included in that same file, after the
// class.
QB_TEST_GUILESS_MAIN(TestHubProtocol)
#include "test_hub_protocol.moc"
