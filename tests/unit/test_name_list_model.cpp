/*
 * Checks that NameListModel turns one list of names into another with the expected number of row
 * signals, and without a model reset. Each table row gives a list before, a list after and the
 * signal counts; the test fills the model with the first, attaches its spies, sets the second and
 * compares both content and counts. A model tester stays attached throughout, so a change
 * announced wrongly fails too.
 */
#include "features/stage/name_list_model.h"
#include "test_main.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Skipping empty parts makes names("") an empty list; without it the result would be a list
// holding one empty name.
QStringList names(const char *spaced)
{
    return QString::fromUtf8(spaced).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

class TestNameListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each change is the fewest row signals that keep every other row's identity.
    void namesSyncRowByRow_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");

        QTest::newRow("first name") << names("") << names("Asha") << 1 << 0 << 0;
        QTest::newRow("new name in front") << names("Ben Asha") << names("Chitra Ben Asha") << 1 << 0 << 0;
        QTest::newRow("name leaves") << names("Chitra Ben Asha") << names("Chitra Asha") << 0 << 1 << 0;
        QTest::newRow("unchanged") << names("Ben Asha") << names("Ben Asha") << 0 << 0 << 0;
        // Two names that change places cost one move, since moving either of them past the other
        // is enough.
        QTest::newRow("order turned") << names("Asha Ben") << names("Ben Asha") << 0 << 0 << 1;
        QTest::newRow("twins, one more") << names("Ravi Ravi") << names("Ravi Ravi Ravi") << 1 << 0 << 0;
        QTest::newRow("twins, one leaves") << names("Ravi Asha Ravi") << names("Ravi Asha") << 0 << 1 << 0;
        QTest::newRow("everyone replaced") << names("Asha Ben") << names("Chitra Dev") << 2 << 2 << 0;
        QTest::newRow("emptied") << names("Asha Ben") << names("") << 0 << 2 << 0;
        QTest::newRow("joins at the end") << names("Asha Ben Chitra") << names("Asha Ben Chitra Dev") << 1 << 0 << 0;
        QTest::newRow("one moves to the front between kept ends")
            << names("Asha Ben Chitra Dev Esha") << names("Asha Dev Ben Chitra Esha") << 0 << 0 << 1;
        // Equal names are matched by position as well: both Ravi rows stay, and only the middle
        // one is exchanged, with one insert and one remove.
        QTest::newRow("twins around a change") << names("Ravi Asha Ravi") << names("Ravi Ben Ravi") << 1 << 1 << 0;
        QTest::newRow("twin at both ends goes") << names("Ravi Ravi") << names("Ravi") << 0 << 1 << 0;
    }

    void namesSyncRowByRow()
    {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        QFETCH(int, moved);

        NameListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setNames(from);
        // The spies are attached after the first setNames(), so the signals from filling the model
        // are not counted.
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &NameListModel::countChanged);

        model.setNames(to);
        QCOMPARE(model.names(), to);
        QCOMPARE(model.rowCount(), to.size());
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.data(model.index(row), NameListModel::NameRole).toString(), to[row]);
        // These count signals, not rows. "emptied" expects 2 removals for two names, so a single
        // signal spanning both rows would fail.
        QCOMPARE(inserts.size(), inserted);
        QCOMPARE(removes.size(), removed);
        QCOMPARE(moves.size(), moved);
        QCOMPARE(resets.size(), 0);
        // The count signal follows the size alone: "everyone replaced" goes from 2 names to 2 and
        // expects none, despite its four row signals.
        QCOMPARE(count.size(), from.size() == to.size() ? 0 : 1);
    }
};

QB_TEST_GUILESS_MAIN(TestNameListModel)
#include "test_name_list_model.moc"
