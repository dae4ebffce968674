/*
 * Drives the login screen against a fake back end, from a refused sign-in to the home page. The
 * Login fixture starts signed out with both home lists empty; a test shows the window, sets the
 * fake's token answer, fills in the form and submits it by the button or by Enter. It then reads
 * the error text, the session, the store or the number of token requests. The answer has to be in
 * place before the form is sent, and the fields can be filled only after the window is shown.
 */
#include "screen_harness.h"
#include "store/store_keys.h"
#include "test_main.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>

using Answer = StubHttpServer::Answer;
using namespace std::chrono_literals;

namespace {

// Builds the body of a successful sign-in whose access token belongs to `companyId` and runs out
// in an hour. An empty id stands for an account that is in no coaching.
QByteArray tokenAnswerFor(const QString &companyId)
{
    return TestTokens::tokenAnswer(teacherSession(companyId).accessToken(),
                                   QStringLiteral("refresh-1"), TestTokens::epochSecondsIn(1h));
}

// The order of the members matters: the harness is built on the back end, so `backend` is declared
// first and is destroyed last. Passing nullopt for the session is what makes the program open at
// the login screen.
struct Login {
    explicit Login(QSize size = {1440, 900})
        : harness(backend, std::nullopt, size)
    {
        // Both lists are empty but present, so the home page has an answer to load after a
        // sign-in.
        backend.setList(QStringLiteral("TeacherLiveTests"), "QuillBay_tutorLiveTests", nlohmann::ordered_json::array());
        backend.setList(QStringLiteral("TeacherLiveTestSessions"), "QuillBay_tutorLiveTestSessions",
                                       nlohmann::ordered_json::array());
    }

    void type(const QString &email, const QString &password)
    {
        // Sets the text directly without key presses, so focus and the keyboard layout play no
        // part.
        harness.find("login.email")->setProperty("text", email);
        harness.find("login.password")->setProperty("text", password);
    }
    void pressEnterInPassword()
    {
        QQuickItem *password = harness.find("login.password");
        // Without focus on the field, the Return key would go to whatever item has it.
        password->forceActiveFocus();
        QTest::keyClick(harness.window.get(), Qt::Key_Return);
    }
    QString error() const { return ScreenHarness::textOf(harness.find("login.errorText")); }
    // Tells a form refused by the screen itself, with 0 requests, from one refused by the server,
    // with 1.
    int tokenRequests() const { return backend.countOf("/auth/v1/token"); }

    FakeBackend backend;
    ScreenHarness harness;
};

} // namespace

class TestLoginScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every refusal the teacher can meet, in the words of the box above the button. The form
    // stays filled in and can be sent again.
    void failureTexts_data()
    {
        // `requests` is 0 where the screen refuses the form by itself; status and body are unused
        // in those rows, as no request asks for them.
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("requests");
        const QString email = QStringLiteral("asha@school.test");
        // Three spaces count as no email, yet the field must still hold those three spaces
        // afterwards.
        QTest::newRow("blank email") << "   "
                                     << "secret" << 0 << QByteArray() << "Enter your email and password." << 0;
        QTest::newRow("empty password") << email << "" << 0 << QByteArray() << "Enter your email and password." << 0;
        QTest::newRow("wrong credentials") << email << "secret" << 400 << QByteArray(R"({"error_code":"invalid_credentials"})")
                                           << "Wrong email or password." << 1;
        QTest::newRow("invalid grant") << email << "secret" << 400 << QByteArray(R"({"error":"invalid_grant"})")
                                       << "Wrong email or password." << 1;
        QTest::newRow("not confirmed") << email << "secret" << 400 << QByteArray(R"({"error_code":"email_not_confirmed"})")
                                       << "Confirm your email first (see the mail from QuillBay), then sign in." << 1;
        QTest::newRow("rate limit") << email << "secret" << 429 << QByteArray(R"({"error_code":"over_request_rate_limit"})")
                                    << "Too many tries. Wait a minute and try again." << 1;
        QTest::newRow("mail rate limit") << email << "secret" << 429
                                         << QByteArray(R"({"error_code":"over_email_send_rate_limit"})")
                                         << "Too many tries. Wait a minute and try again." << 1;
        // A message from the service is shown as it came. The next row has an empty object and
        // falls back to the status, giving "Sign-in failed (HTTP 422)."
        QTest::newRow("service's own text") << email << "secret" << 422 << QByteArray(R"({"msg":"Signups not allowed"})")
                                            << "Signups not allowed" << 1;
        QTest::newRow("no text") << email << "secret" << 422 << QByteArray("{}") << "Sign-in failed (HTTP 422)." << 1;
        // A 503 is reported like a lost connection, and its body is ignored because it is not JSON
        // meant for the teacher.
        QTest::newRow("server error") << email << "secret" << 503 << QByteArray("busy")
                                      << "No connection to the server. Check the internet and try again." << 1;
    }
    void failureTexts()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(int, requests);
        Login login;
        QVERIFY(login.harness.show());
        login.backend.token = Answer::json(status, body);
        login.type(email, password);
        login.harness.click(login.harness.find("login.submit"));
        // The error has to be awaited, but the count after it needs no wait: by the time the text
        // shows, the one request has been made.
        QTRY_COMPARE(login.error(), text);
        QCOMPARE(login.tokenRequests(), requests);
        QCOMPARE(ScreenHarness::textOf(login.harness.find("login.email")), email);
        QCOMPARE(ScreenHarness::textOf(login.harness.find("login.password")), password);
        // The button is locked while a request runs, so its return to enabled is what allows
        // another try.
        QTRY_VERIFY(login.harness.find("login.submit")->isEnabled());
        QVERIFY(!login.harness.providers.sessionProvider()->signedIn());
    }

    void noAnswerIsNoConnection()
    {
        Login login;
        QVERIFY(login.harness.show());
        // Answers every request by dropping the connection, so there is no status at all. Enter is
        // used here in place of the button, which covers the other way to submit.
        login.backend.server.setHandler([](const StubHttpServer::Request &) { return Answer::dropConnection(); });
        login.type(QStringLiteral("asha@school.test"), QStringLiteral("secret"));
        login.pressEnterInPassword();
        QTRY_COMPARE(login.error(), QStringLiteral("No connection to the server. Check the internet and try again."));
    }

    // Refused before anything is published: the view stays, says why, and nothing is stored.
    void accountWithoutCoaching()
    {
        Login login;
        QVERIFY(login.harness.show());
        // The server accepts the sign-in with a 200; it is the missing company in the token that
        // makes the program turn it down.
        login.backend.token = Answer::json(200, tokenAnswerFor(QString()));
        login.type(QStringLiteral("noor@school.test"), QStringLiteral("secret"));
        login.pressEnterInPassword();
        QTRY_COMPARE(login.error(),
                     QStringLiteral("This account is not part of a coaching yet. Open the QuillBay web "
                                                   "admin to set it up."));
        QVERIFY(!login.harness.providers.sessionProvider()->signedIn());
        QCOMPARE(login.harness.providers.routerProvider()->current().name, QStringLiteral("LoginScreen"));
        QVERIFY(!login.harness.store->values.contains(StoreKeys::session()));
        // Counting writes is stricter than looking for the key: a session stored and then removed
        // would leave no key but would still have been written.
        QCOMPARE(login.harness.store->writes, 0);
        // The server had already opened a session, so the program has to end it there too. That
        // request goes out on its own, hence the wait.
        QTRY_COMPARE(login.backend.countOf("/auth/v1/logout"), 1);
        login.harness.shoot(QStringLiteral("login-no-coaching"));
    }

    void signInLeadsHome()
    {
        Login login;
        QVERIFY(login.harness.show());
        login.harness.shoot(QStringLiteral("login"));
        login.backend.token = Answer::json(200, tokenAnswerFor(QStringLiteral("c1")));
        // The spaces around the address must not stand in the way of signing in.
        login.type(QStringLiteral("  asha@school.test "), QStringLiteral("secret"));
        login.pressEnterInPassword();
        QTRY_VERIFY(login.harness.find("home.tabs"));
        // The session has to be in the store by the time the home page shows, since that is what a
        // later start would read.
        QVERIFY(login.harness.store->values.contains(StoreKeys::session()));
    }

    // One request at a time: Enter again does nothing, the fields are locked, the eye is not.
    void busyIgnoresASecondAttempt()
    {
        Login login;
        QVERIFY(login.harness.show());
        // Keeps the first attempt pending, so everything below is seen in the busy state.
        login.backend.token = Answer::neverAnswer();
        login.type(QStringLiteral("asha@school.test"), QStringLiteral("secret"));
        login.pressEnterInPassword();
        QTRY_COMPARE(login.tokenRequests(), 1);
        QVERIFY(!login.harness.find("login.submit")->isEnabled());
        QVERIFY(!login.harness.find("login.email")->isEnabled());
        QVERIFY(!login.harness.find("login.password")->isEnabled());
        // The button loses its text while it is busy.
        QCOMPARE(ScreenHarness::textOf(login.harness.find("login.submit")), QString());
        // The locked field takes no key press, so the signal is sent directly. This tests the
        // guard in the submit path itself and not just the lock on the field.
        QMetaObject::invokeMethod(login.harness.find("login.password"), "accepted");
        QTest::qWait(200);
        QCOMPARE(login.tokenRequests(), 1);

        QQuickItem *password = login.harness.find("login.password");
        QCOMPARE(password->property("echoMode").toInt(), 2); // TextInput.Password
        // The eye has to work while the fields are locked, so the teacher can still check what was
        // typed.
        login.harness.click(login.harness.find("login.eye"));
        QCOMPARE(password->property("echoMode").toInt(), 0); // TextInput.Normal
        QCOMPARE(login.harness.find("login.eye")->property("tip").toString(), QStringLiteral("Hide password"));
        login.harness.shoot(QStringLiteral("login-busy"));
    }

    void brandPanelOnlyWhenWide()
    {
        Login login(QSize(1024, 640));
        QVERIFY(login.harness.show());
        QVERIFY(login.harness.find("login.brand"));
        login.harness.shoot(QStringLiteral("login"));
        login.type(QStringLiteral("asha@school.test"), QStringLiteral("secret"));
        // The panel is there at 1024 and gone at 900, so the limit lies between the two. The
        // height stays at 640, which leaves the width as the only cause.
        login.harness.window->resize(900, 640);
        QTRY_VERIFY(!login.harness.find("login.brand"));
        login.harness.shoot(QStringLiteral("login-narrow"));
        login.harness.window->resize(1200, 800);
        QTRY_VERIFY(login.harness.find("login.brand"));
        // The form was filled in before the resizing, so this shows that switching between the two
        // layouts doesn't lose what was typed.
        QCOMPARE(ScreenHarness::textOf(login.harness.find("login.email")), QStringLiteral("asha@school.test"));
        QCOMPARE(ScreenHarness::textOf(login.harness.find("login.password")), QStringLiteral("secret"));
    }

    void errorScreenshots()
    {
        for (const QSize size : {QSize(1440, 900), QSize(1024, 640)}) {
            // A new fixture for each size, so that the second shot doesn't start from the first
            // one's error.
            Login login(size);
            QVERIFY(login.harness.show());
            login.type(QStringLiteral("asha@school.test"), QStringLiteral("secret"));
            login.pressEnterInPassword();
            // No token answer is set here, so the refusal is the one that the fake back end gives
            // by default.
            QTRY_COMPARE(login.error(), QStringLiteral("Wrong email or password."));
            login.harness.shoot(QStringLiteral("login-error"));
        }
    }
};

QB_TEST_MAIN(TestLoginScreen)
#include "test_login_screen.moc"
