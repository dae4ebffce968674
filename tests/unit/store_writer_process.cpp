// Stores sessions in the system's credential store through the program's store, one after
// another, until it is killed:
//
//   store_writer_process SERVICE FIRST
//
// Session n (from FIRST on) has the refresh token "r<n>" and an access token whose size
// changes from one to the next, so that its value takes one to four chunks. Prints "n" as
// each write begins.
#include "auth/auth_session.h"
#include "store/secure_key_value_store.h"
#include "store/store_keys.h"
#include "test_tokens.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <cstdio>

namespace {

QString sessionNumber(qint64 n)
{
    const nlohmann::ordered_json claims = {{"email", "asha.verma@quillbay.test"},
                                           {"company_id", "c1"},
                                           {"exp", TestTokens::epochSecondsIn(std::chrono::hours(1))},
                                           {"pad", std::string(std::size_t(700 + (n % 4) * 1300), char('a' + n % 26))}};
    const AuthSession session = AuthSession::fromTokens(TestTokens::jwt(claims), QStringLiteral("r") + QString::number(n));
    return QString::fromStdString(session.toJson().dump());
}

QCoro::Task<> storeForEver(SecureKeyValueStore *store, qint64 first)
{
    for (qint64 n = first;; ++n) {
        const QString value = sessionNumber(n);
        std::printf("%lld\n", static_cast<long long>(n));
        std::fflush(stdout);
        co_await store->write(StoreKeys::session(), value);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: store_writer_process SERVICE FIRST\n");
        return 2;
    }
    SecureKeyValueStore store(QString::fromLocal8Bit(argv[1]));
    storeForEver(&store, QByteArray(argv[2]).toLongLong());
    return app.exec();
}
