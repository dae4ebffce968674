#include "core/app_config.h"
#include "shell/window_options.h"
#include "test_main.h"

#include <QTest>

class TestAppConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("graphql");
        QTest::addColumn<QString>("hub");

        QTest::newRow("no slash") << "https://api.example.org"
                                  << "https://api.example.org/graphql"
                                  << "https://api.example.org/hubs/study/livetest";
        QTest::newRow("one slash") << "https://api.example.org/"
                                   << "https://api.example.org/graphql"
                                   << "https://api.example.org/hubs/study/livetest";
        QTest::newRow("two slashes keep one") << "https://api.example.org//"
                                              << "https://api.example.org//graphql"
                                              << "https://api.example.org//hubs/study/livetest";
        QTest::newRow("base with a path") << "https://example.org/platform/"
                                          << "https://example.org/platform/graphql"
                                          << "https://example.org/platform/hubs/study/livetest";
    }
    void addresses()
    {
        QFETCH(QString, base);
        const AppConfig config{.backendBaseUrl = base, .authBaseUrl = {}, .authApiKey = {}};
        QFETCH(QString, graphql);
        QCOMPARE(config.graphqlUri().toString(QUrl::FullyEncoded), graphql);
        QFETCH(QString, hub);
        QCOMPARE(config.liveTestHubUri().toString(QUrl::FullyEncoded), hub);
    }

    void reportUri_data()
    {
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QString>("expected");
        const QString prefix = QStringLiteral("https://api.example.org/study/v1/live-tests/");
        QTest::newRow("plain") << "run-42" << prefix + "run-42/report.csv";
        QTest::newRow("space and slash") << "a b/c" << prefix + "a%20b%2Fc/report.csv";
        QTest::newRow("kept marks") << "x-_.!~*'()" << prefix + "x-_.!~*'()/report.csv";
        QTest::newRow("non-ASCII as UTF-8") << QStringLiteral("é€") << prefix + "%C3%A9%E2%82%AC/report.csv";
        QTest::newRow("query and fragment marks") << "a?b#c&d" << prefix + "a%3Fb%23c%26d/report.csv";
    }
    void reportUri()
    {
        const AppConfig config{.backendBaseUrl = QStringLiteral("https://api.example.org/"), .authBaseUrl = {}, .authApiKey = {}};
        QFETCH(QString, sessionId);
        QFETCH(QString, expected);
        QCOMPARE(config.reportUri(sessionId).toString(QUrl::FullyEncoded), expected);
    }

    void mediaUrl_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full address kept") << "https://cdn.example.net/a.png"
                                           << "https://cdn.example.net/a.png";
        QTest::newRow("plain http kept") << "http://cdn.example.net/a.png"
                                         << "http://cdn.example.net/a.png";
        QTest::newRow("path") << "/media/a.png"
                              << "https://api.example.org/media/a.png";
        QTest::newRow("path without slash") << "media/a.png"
                                            << "https://api.example.org/media/a.png";
        QTest::newRow("httpish path") << "httpdocs/a.png"
                                      << "httpdocs/a.png";
    }
    void mediaUrl()
    {
        const AppConfig config{.backendBaseUrl = QStringLiteral("https://api.example.org/"), .authBaseUrl = {}, .authApiKey = {}};
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(config.mediaUrl(address).toString(QUrl::FullyEncoded), expected);
    }

    void supabaseKeepsTheQuery()
    {
        const AppConfig config{.backendBaseUrl = {},
                               .authBaseUrl = QStringLiteral("https://auth.example.org/"), .authApiKey = {}};
        QCOMPARE(config.supabase(QStringLiteral("/auth/v1/token?grant_type=password")).toString(QUrl::FullyEncoded),
                                 QStringLiteral("https://auth.example.org/auth/v1/token?grant_type=password"));
    }

    void buildDefaultsPointAtTheSimulator()
    {
        const AppConfig config = AppConfig::fromBuild();
        QVERIFY(!config.backendBaseUrl.isEmpty());
        QCOMPARE(config.authApiKey.size(), 46);
    }

    void windowPlacement_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("centred on a large screen") << QRect(0, 0, 1920, 1040) << QRect(240, 70, 1440, 900);
        QTest::newRow("second screen to the right") << QRect(1920, 0, 2560, 1400) << QRect(2480, 250, 1440, 900);
        QTest::newRow("small screen keeps the title bar on it") << QRect(0, 0, 1366, 728) << QRect(0, 0, 1440, 900);
    }
    void windowPlacement()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(WindowOptions::centredIn(available, WindowOptions::startSize), expected);
    }
};

QB_TEST_GUILESS_MAIN(TestAppConfig)
#include "test_app_config.moc"
