/*
 * Checks the debug log from the masking of secrets to the files on disk, together with the
 * command-line options, the help text and the switch that decides whether a log is wanted. The
 * table tests call the parsing and masking functions directly. The others open a DebugLog in a
 * temporary folder, write through Qt's logging and look at the result. Because the log acts on
 * process-wide state, the message handler and the category settings, each of them keeps it in an
 * inner scope and checks the outcome after its destructor has run.
 */
#include "debug_log.h"
#include "host_options.h"
#include "log_redaction.h"
#include "test_tokens.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace std::chrono_literals;

namespace {

// The threshold leaves debug off and warnings on, so an enabled debug level can only come from the
// open log.
Q_LOGGING_CATEGORY(lcProbe, "qb.probe", QtInfoMsg)

QString readAll(const QString &path)
{
    // A file that can't be opened reads as empty, so a missing log fails the comparison that
    // follows.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestDebugLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void redaction_data()
    {
        // Rows hold whole lines, so the text around a secret is checked as strictly as the secret
        // itself.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");

        const QString jwt = TestTokens::forCompany(QStringLiteral("c1"), 1h);
        QTest::newRow("bare JWT") << "token came back: " + jwt + " (ok)"
                                  << "token came back: [redacted] (ok)";
        // A single segment without dots must be masked too, not just the full three-part token.
        QTest::newRow("JWT payload alone") << "claims eyJlbWFpbCI6ImFubkBzY2hvb2wudGVzdCJ9 read"
                                           << "claims [redacted] read";
        // The number under expires_at stays readable: it is the key that decides, as the JSON
        // number row further down shows.
        QTest::newRow("JSON token answer")
            << "{\"access_token\":\"" + jwt + "\",\"refresh_token\":\"Xk2pQ9aZr4Tw\",\"expires_at\":1700000000}"
            << "{\"access_token\":\"[redacted]\",\"refresh_token\":\"[redacted]\",\"expires_at\":1700000000}";
        // As qDebug quotes a QString holding JSON.
        QTest::newRow("escaped JSON in a quoted dump") << "\"{\\\"refresh_token\\\":\\\"Xk2pQ9aZr4Tw\\\"}\""
                                                       << "\"{\\\"refresh_token\\\":\\\"[redacted]\\\"}\"";
        // The value ends at the ampersand, so the parameter after it survives.
        QTest::newRow("hub address with its query token")
            << "connecting ws://127.0.0.1:4780/hubs/study/livetest?id=abc&access_token=opaque42xyz&x=1"
            << "connecting ws://127.0.0.1:4780/hubs/study/livetest?id=abc&access_token=[redacted]&x=1";
        // The scheme word is kept and only the credential goes; the next row does the same in
        // lower case without a header name.
        QTest::newRow("authorization header") << "Authorization: Bearer opaque.token-value"
                                              << "Authorization: Bearer [redacted]";
        QTest::newRow("bearer in prose") << "sent with bearer abc123def"
                                         << "sent with bearer [redacted]";
        QTest::newRow("password field") << "grant password=hunter2&email=a@b.c"
                                        << "grant password=[redacted]&email=a@b.c";
        QTest::newRow("camel-case field") << "refreshToken: Xk2pQ9aZr4Tw"
                                          << "refreshToken: [redacted]";
        // Here neither a colon nor an equals sign stands between the word and its value.
        QTest::newRow("service key") << "apikey sb_publishable_QuillBaySimulatorDemoKey4780abc sent"
                                     << "apikey [redacted] sent";
        // Values read whole, whatever they hold.
        QTest::newRow("JSON value with an ampersand") << "{\"email\":\"a@b.c\",\"password\":\"ab&cd\"}"
                                                      << "{\"email\":\"a@b.c\",\"password\":\"[redacted]\"}";
        // The logged text is {"password":"a\"b\\c, d}","x":1}. The escaped quote, the comma and
        // the brace all belong to the value, which ends at the first unescaped quote.
        QTest::newRow("JSON value with escapes") << "{\"password\":\"a\\\"b\\\\c, d}\",\"x\":1}"
                                                 << "{\"password\":\"[redacted]\",\"x\":1}";
        // The value is ab followed by two backslashes. They form one escaped backslash, so the
        // quote after them closes the value; looking only at the character before the quote would
        // run on into the next field.
        QTest::newRow("JSON value ending in a backslash") << "{\"client_secret\":\"ab\\\\\",\"x\":1}"
                                                          << "{\"client_secret\":\"[redacted]\",\"x\":1}";
        // One level deeper, a quote behind a single backslash closes the value, while the one
        // behind three backslashes is part of it.
        QTest::newRow("escaped JSON value with escapes") << "\"{\\\"password\\\":\\\"a\\\\\\\"b&c d\\\",\\\"x\\\":1}\""
                                                         << "\"{\\\"password\\\":\\\"[redacted]\\\",\\\"x\\\":1}\"";
        // The mask goes in without quotes, so the result is readable log text but no longer valid
        // JSON.
        QTest::newRow("JSON number") << "{\"password\":12345,\"x\":1}"
                                     << "{\"password\":[redacted],\"x\":1}";
        // In a query only a literal ampersand ends the value: the comma, semicolon, brace, bracket
        // and the encoded %26 are all masked with it.
        QTest::newRow("query token to the next parameter") << "GET /report?access_token=a,b;c}d]e%26f&page=2 done"
                                                           << "GET /report?access_token=[redacted]&page=2 done";
        QTest::newRow("JWT in free text") << "the panel sent " + jwt + ", then waited"
                                          << "the panel sent [redacted], then waited";
        // A signed picture address: its signature and credential, whatever the key is called.
        QTest::newRow("signed address (S3)")
            << "picture "
               "https://b.s3.amazonaws.com/q1.png?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential=AKIAEXAMPLE%2F20260101"
               "%2Fap-south-1%2Fs3%2Faws4_request&X-Amz-Expires=300&X-Amz-Signature=5f1c0a9d8e7b6a5f4e3d2c1b0a9f8e7d failed"
            << "picture https://b.s3.amazonaws.com/q1.png?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential=[redacted]"
               "&X-Amz-Expires=300&X-Amz-Signature=[redacted] failed";
        // The key is just sig, and the value stops before the closing quote, so the QUrl wrapper
        // stays whole.
        QTest::newRow("signed address (SAS)")
            << "QUrl(\"https://a.blob.core.windows.net/m/q.png?sv=2022-11-02&sr=b&sig=ab%2Bc%3D\")"
            << "QUrl(\"https://a.blob.core.windows.net/m/q.png?sv=2022-11-02&sr=b&sig=[redacted]\")";
        QTest::newRow("signed address (CloudFront)") << "/q.png?Expires=1767225600&Signature=Ab~c_d-e&Key-Pair-Id=K2JCJ"
                                                     << "/q.png?Expires=1767225600&Signature=[redacted]&Key-Pair-Id=K2JCJ";
        // Guards against matching too much: design contains sig and is followed by an equals sign,
        // and sign is followed by a colon, yet neither is a secret's key.
        QTest::newRow("design unchanged") << "design=wide; signed in; sign: 3"
                                          << "design=wide; signed in; sign: 3";
        // Three parts joined by dots have the outline of a JWT, but this is a plain name and must
        // stay.
        QTest::newRow("store line unchanged") << "Secure store: qb.teacher.session unreadable: No such item"
                                              << "Secure store: qb.teacher.session unreadable: No such item";
        // The plural tokens with a colon is a count, not a field holding a token.
        QTest::newRow("counts unchanged") << "First frame shown after 412 ms; tokens: 3 refreshes"
                                          << "First frame shown after 412 ms; tokens: 3 refreshes";
    }
    void redaction()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(redactSecrets(line), expected);
        QCOMPARE(redactSecrets(expected), expected); // masking twice changes nothing
    }

    void linesAreSingleAndMasked()
    {
        // One message must stay one line in the file. Both \n and \r\n become the two characters
        // \n, and the only real line break is the one at the end. The secret after the first break
        // is still masked.
        const QString line = debugLogLine(QStringLiteral("T"), QtWarningMsg, "qb.auth",
                                                         QStringLiteral("refused:\n{\"refresh_token\":\"abc\"}\r\nend"));
        QCOMPARE(line, QStringLiteral("T warning qb.auth: refused:\\n{\"refresh_token\":\"[redacted]\"}\\nend\n"));
        // A null category is allowed and is written as default.
        QCOMPARE(debugLogLine(QStringLiteral("T"), QtDebugMsg, nullptr, QStringLiteral("x")),
                              QStringLiteral("T debug default: x\n"));
    }

    void writesDebugLinesAndRestoresTheConsole()
    {
        QTemporaryDir folder;
        QVERIFY(!lcProbe().isDebugEnabled());
        QString path;
        {
            // The logs folder does not exist yet, so opening the log has to create it.
            const DebugLog log(folder.filePath(QStringLiteral("logs")));
            // Copied out because the file is read after the log object is gone.
            path = log.filePath();
            QVERIFY(lcProbe().isDebugEnabled());
            qCDebug(lcProbe) << "signed in with" << TestTokens::forCompany(QStringLiteral("c1"), 1h);
            qCWarning(lcProbe, "two\nlines");
        }
        QVERIFY(!lcProbe().isDebugEnabled());
        // Must not reach the file: the count of two lines below would become three.
        qCWarning(lcProbe, "after the log closed");

        const QStringList lines = readAll(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // Only the end of each line is compared, since what stands before the level varies from
        // run to run. The quotes around the mask come from streaming a string through qCDebug
        // without noquote().
        QVERIFY2(lines[0].endsWith(QLatin1String(" debug qb.probe: signed in with \"[redacted]\"")), qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith(QLatin1String(" warning qb.probe: two\\nlines")), qPrintable(lines[1]));
#ifdef Q_OS_UNIX
        // The log may be read by its owner only; neither the group nor others get the read bit.
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
#endif
    }

    // Whoever handled messages before the log (the console, the journal) sees no more than the
    // file does.
    void thePreviousHandlerGetsTheMaskedText()
    {
        // Static because a message handler is a plain function pointer, so the lambda can't
        // capture a local. Cleared in case the test runs more than once in a process.
        static QStringList seen;
        seen.clear();
        // Installed before the log opens, so that this is the handler the log finds in place and
        // passes messages on to.
        const QtMessageHandler outer
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) { seen << message; });
        QTemporaryDir folder;
        {
            const DebugLog log(folder.path());
            qCWarning(lcProbe).noquote() << "refused {\"password\":\"ab&cd\"} for" << TestTokens::forCompany(u"c1"_qs, 1h);
        }
        // Handlers are undone in the reverse order of their installation: the log's scope has to
        // end first.
        qInstallMessageHandler(outer);
        QCOMPARE(seen, QStringList{u"refused {\"password\":\"[redacted]\"} for [redacted]"_qs});
    }

    void rotatesAtStartAndWhenFull()
    {
        QTemporaryDir folder;
        // Two kept files besides the current one make three at most: path, path.1 and path.2.
        const DebugLog::Limits limits{.maxBytes = 400, .keptFiles = 2};
        QString path;
        // Each start moves the older files along by one, so after three starts run 3 is in path,
        // run 2 in .1 and run 1 in .2. One short line is far below 400 bytes, so it is the start
        // that rotates here, not the size.
        for (int run = 1; run <= 3; ++run) {
            const DebugLog log(folder.path(), limits);
            path = log.filePath();
            qCWarning(lcProbe) << "run" << run;
        }
        QVERIFY(readAll(path).contains(QLatin1String("run 3")));
        QVERIFY(readAll(path + ".1").contains(QLatin1String("run 2")));
        QVERIFY(readAll(path + ".2").contains(QLatin1String("run 1")));

        {
            // Forty lines of at least 26 bytes come to more than 1,000, which two files of 400
            // can't hold, so the log has to rotate at least twice while it is open.
            const DebugLog log(folder.path(), limits);
            for (int i = 0; i < 40; ++i)
                qCWarning(lcProbe) << "line" << i;
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3); // the oldest are gone
        // A missing file would pass this with size 0; the count of three above is what shows that
        // the files are there.
        for (const QString &file : {path, path + ".1", path + ".2"})
            QVERIFY2(QFile(file).size() <= limits.maxBytes, qPrintable(file));
        // The last line must be in the current file, so rotating does not lose the message being
        // written.
        QVERIFY(readAll(path).contains(QLatin1String("line 39")));
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("log");
        // Kept apart from the name, so that a --renderer without a name (true and empty) differs
        // from no such option at all (false and empty).
        QTest::addColumn<bool>("rendererGiven");
        QTest::addColumn<QString>("renderer");
        QTest::newRow("none") << QStringList{} << false << false << false << false << "";
        QTest::newRow("help") << QStringList{"--help"} << true << false << false << false << "";
        // Switches the host does not know, and their values, are passed over without stopping the
        // search.
        QTest::newRow("short help among Qt's") << QStringList{"-platform", "xcb", "-h"} << true << false << false << false << "";
        QTest::newRow("log and version") << QStringList{"--log", "--version"} << false << true << true << false << "";
        QTest::newRow("after -- nothing counts")
            << QStringList{"--", "--log", "--renderer", "gpu"} << false << false << false << false << "";
        // Names must match exactly: neither a longer word nor a single dash in front of the long
        // name counts.
        QTest::newRow("no prefixes") << QStringList{"--logs", "-help", "--renderers"} << false << false << false << false << "";
        QTest::newRow("renderer, its name next")
            << QStringList{"--renderer", "software", "--log"} << false << false << true << true << "software";
        QTest::newRow("renderer=name") << QStringList{"--renderer=gpu"} << false << false << false << true << "gpu";
        // Its value is taken whole, even when it looks like a switch: the caller refuses it.
        QTest::newRow("renderer eats the next argument")
            << QStringList{"--renderer", "--log"} << false << false << false << true << "--log";
        QTest::newRow("renderer last, no name") << QStringList{"--renderer"} << false << false << false << true << "";
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        // Starts with the program name, as argv does. These arrays own the bytes that argv points
        // to, so they must stay alive and unchanged until parse has returned.
        std::vector<QByteArray> storage{"quillbay_teacher"};
        for (const QString &argument : arguments)
            storage.push_back(argument.toUtf8());
        std::vector<const char *> argv;
        for (const QByteArray &argument : storage)
            argv.push_back(argument.constData());
        // Unlike main's argv, this one has no null pointer at its end, so parse has to go by the
        // count.
        const HostOptions options = HostOptions::parse(int(argv.size()), argv.data());
        QTEST(options.help, "help");
        QTEST(options.version, "version");
        QTEST(options.log, "log");
        QTEST(options.rendererGiven, "rendererGiven");
        QTEST(options.renderer, "renderer");
    }

    void logSwitch_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("debugBuild");
        // The rows fix the precedence: the option wins, then QB_LOG with 1 for on and 0 for off,
        // and only when it is empty does the kind of build decide.
        QTest::addColumn<bool>("wanted");
        QTest::newRow("release, nothing") << false << "" << false << false;
        QTest::newRow("release, --log") << true << "" << false << true;
        QTest::newRow("release, QB_LOG=1") << false << "1" << false << true;
        QTest::newRow("release, QB_LOG=0") << false << "0" << false << false;
        QTest::newRow("debug, nothing") << false << "" << true << true;
        QTest::newRow("debug, QB_LOG=0") << false << "0" << true << false;
        QTest::newRow("--log beats QB_LOG=0") << true << "0" << false << true;
    }
    void logSwitch()
    {
        QFETCH(bool, option);
        QFETCH(QString, environment);
        QFETCH(bool, debugBuild);
        QTEST(debugLogWanted(option, environment, debugBuild), "wanted");
    }

    void helpNamesTheBuild()
    {
        const QString text
            = helpText({.version = QStringLiteral("1.0.0+4"),
                                                  .backendUrl = QStringLiteral("https://api.example.org"),
                                                      .authUrl = QStringLiteral("https://auth.example.org"),
                                                                                .logFolder = QStringLiteral("/home/ann/logs")});
        // The runs of spaces are part of the expected text, so changing the column width of the
        // help breaks this test.
        for (const char *part : {"QuillBay Teacher 1.0.0+4", "back end      https://api.example.org",
                                 "auth service  https://auth.example.org", "--log", "QB_LOG=1", "/home/ann/logs"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
    }
};

// Needs no display: only a core application is created.
QTEST_GUILESS_MAIN(TestDebugLog)
#include "test_debug_log.moc"
