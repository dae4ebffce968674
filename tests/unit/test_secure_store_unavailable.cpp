/*
 * Runs a store that cannot reach its backend and checks that both coroutines still finish, with a
 * warning that names the key. Each expected message is registered before the call that logs it,
 * since QTest fails a slot whose ignored message never arrives.
 */
#include "store/secure_key_value_store.h"
#include "test_main.h"

#include <QCoroTask>
#include <QTest>

// With no Secret Service to talk to, the store logs and carries on: nothing is thrown,
// nothing is kept in the clear anywhere else.
class TestSecureStoreUnavailable : public QObject
{
    Q_OBJECT

    SecureKeyValueStore store{QStringLiteral("QuillBay Teacher tests")};

private Q_SLOTS:
    void readIsNoneAndLogged()
    {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Secure store: qb\\.teacher\\.session unreadable: .+")));
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("qb.teacher.session"))), std::nullopt);
    }

    void writeCompletesAndIsLogged()
    {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Secure store: qb\\.teacher\\.settings not written: .+")));
        QCoro::waitFor(store.write(QStringLiteral("qb.teacher.settings"), QStringLiteral("{}")));
        // Reading back after the failed write shows that the value was not kept in memory: the
        // read logs its own warning and gives nothing.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Secure store: qb\\.teacher\\.settings unreadable: .+")));
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("qb.teacher.settings"))), std::nullopt);
    }
};

QB_TEST_GUILESS_MAIN(TestSecureStoreUnavailable)
#include "test_secure_store_unavailable.moc"
