/*
 * Follows the settings from stored JSON text to AppSettings and back, on an in-memory store whose
 * values and write count the slots can inspect. Loading turns unusable text into defaults, while
 * copyWith() and toJson() cover changing and saving. The controller slots then check the order of
 * an update: the new value is published first and written afterwards, and quick updates in a row
 * end with the latest values in the store.
 */
#include "memory_key_value_store.h"
#include "shell/startup.h"
#include "store/settings_controller.h"
#include "store/store_keys.h"
#include "test_main.h"

#include <QSignalSpy>
#include <QTest>

using JsonValue = nlohmann::ordered_json;

// Makes the optional known to the meta-type system; it is the type of the "stored" column that
// addColumn() and QFETCH pass along.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What start-up makes of every stored text.
    void loadSettings_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<double>("textScale");
        QTest::addColumn<bool>("signOutAfterTest");

        using S = std::optional<QString>;
        // No entry at all, unlike the next row, where the entry exists but holds empty text. Both
        // give the defaults.
        QTest::newRow("absent") << S() << false << 1.0 << false;
        QTest::newRow("empty text") << S(u""_qs) << false << 1.0 << false;
        QTest::newRow("not JSON") << S(u"{muted: true"_qs) << false << 1.0 << false;
        QTest::newRow("a list") << S(u"[true, 1.5]"_qs) << false << 1.0 << false;
        QTest::newRow("a number") << S(u"1.5"_qs) << false << 1.0 << false;
        QTest::newRow("all set") << S(uR"({"muted":true,"textScale":1.5,"signOutAfterTest":true})"_qs) << true << 1.5 << true;
        // Flags are not converted: neither the text "true" nor the number 1 counts as true, so the
        // default stays.
        QTest::newRow("muted as text is not muted") << S(uR"({"muted":"true"})"_qs) << false << 1.0 << false;
        QTest::newRow("muted as 1 is not muted") << S(uR"({"muted":1})"_qs) << false << 1.0 << false;
        // A number outside 0.85 to 2.0 is moved to the nearer end, not replaced by the default:
        // 0.5 gives 0.85 and 3 gives 2.0.
        QTest::newRow("scale below range") << S(uR"({"textScale":0.5})"_qs) << false << 0.85 << false;
        QTest::newRow("scale above range") << S(uR"({"textScale":3})"_qs) << false << 2.0 << false;
        QTest::newRow("scale above range as 5") << S(uR"({"textScale":5})"_qs) << false << 2.0 << false;
        QTest::newRow("scale integer") << S(uR"({"textScale":1})"_qs) << false << 1.0 << false;
        // A null scale counts as missing, so the other keys survive and muted stays true.
        QTest::newRow("scale null") << S(uR"({"textScale":null,"muted":true})"_qs) << true << 1.0 << false;
        // Unlike null, a scale of the wrong type discards the whole object: muted is true in the
        // text but loads as false.
        QTest::newRow("scale as text drops everything") << S(uR"({"textScale":"1.5","muted":true})"_qs) << false << 1.0 << false;
        QTest::newRow("scale as list drops everything")
            << S(uR"({"textScale":[1],"signOutAfterTest":true})"_qs) << false << 1.0 << false;
        QTest::newRow("missing keys take defaults, others ignored")
            << S(uR"({"signOutAfterTest":true,"theme":"dark"})"_qs) << false << 1.0 << true;
    }
    void loadSettings()
    {
        QFETCH(std::optional<QString>, stored);
        MemoryKeyValueStore store;
        // A null column leaves the key out of the store, which is how the "absent" row differs
        // from empty text.
        if (stored)
            store.values.insert(StoreKeys::settings(), *stored);

        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        const AppSettings settings = QCoro::waitFor(::loadSettings(store));

        QFETCH(bool, muted);
        QCOMPARE(settings.muted, muted);
        QFETCH(double, textScale);
        QCOMPARE(settings.textScale, textScale);
        QFETCH(bool, signOutAfterTest);
        QCOMPARE(settings.signOutAfterTest, signOutAfterTest);
    }

    void readStoredObjectAcceptsOnlyObjects()
    {
        MemoryKeyValueStore store;
        store.values.insert(u"k"_qs, uR"({"a":7,"b":7.0})"_qs);
        const auto object = QCoro::waitFor(readStoredObject(store, u"k"_qs));
        QVERIFY(object);
        // 7 and 7.0 must keep their number kinds through the read, so that callers can tell an
        // integer from a float.
        QVERIFY((*object)["a"].is_number_integer());
        QVERIFY((*object)["b"].is_number_float());
        // This is valid JSON, but a string and not an object, so the read must give nothing.
        store.values.insert(u"k"_qs, u"\"text\""_qs);
        QVERIFY(!QCoro::waitFor(readStoredObject(store, u"k"_qs)));
    }

    void copyWithReplacesOnlyWhatIsGivenAndDoesNotClamp()
    {
        const AppSettings base{.muted = true, .textScale = 1.25, .signOutAfterTest = false};
        // Null arguments keep the old value. The scale of 3.0 stays although loading would cut it
        // to 2.0, so a caller of copyWith() cannot count on the range being enforced here.
        QCOMPARE(base.copyWith(std::nullopt, 3.0), (AppSettings{.muted = true, .textScale = 3.0, .signOutAfterTest = false}));
        QCOMPARE(base.copyWith(false, std::nullopt, true),
                 (AppSettings{.muted = false, .textScale = 1.25, .signOutAfterTest = true}));
    }

    void presenterViewIsOnUnlessStoredOff_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("written");
        // With the view on, its key is left out of the written text; it appears only in the "off"
        // row. Missing keys are filled in with their defaults.
        QTest::newRow("absent") << uR"({"muted":true})"_qs << true
                                << uR"({"muted":true,"textScale":1.0,"signOutAfterTest":false})"_qs;
        QTest::newRow("off") << uR"({"presenterView":false})"_qs << false
                             << uR"({"muted":false,"textScale":1.0,"signOutAfterTest":false,"presenterView":false})"_qs;
        // 0 is not a JSON boolean, so the view stays on and the odd value is gone from the text
        // written back.
        QTest::newRow("not a flag") << uR"({"presenterView":0})"_qs << true
                                    << uR"({"muted":false,"textScale":1.0,"signOutAfterTest":false})"_qs;
    }

    void presenterViewIsOnUnlessStoredOff()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        QFETCH(QString, written);
        const AppSettings settings = AppSettings::fromJson(JsonValue::parse(stored.toStdString()));
        QCOMPARE(settings.presenterView, on);
        // The whole text is compared, so the order of the keys counts too, not just their values.
        QCOMPARE(QString::fromStdString(settings.toJson().dump()), written);
        // Any other change keeps it.
        QCOMPARE(settings.copyWith(true).presenterView, on);
    }

    void updatePublishesBeforeItWritesAndStoresThreeKeysInOrder()
    {
        MemoryKeyValueStore store;
        SettingsController controller(AppSettings{}, store);
        QSignalSpy published(&controller, &SettingsController::valueChanged);
        // -1 tells a signal that never came from one that came before any write, which leaves 0.
        int writesSeenAtPublish = -1;
        // Notes the write count at the moment of the signal; by the time update() has finished,
        // the write has been made and the order could no longer be seen.
        connect(&controller, &SettingsController::valueChanged, this, [&] { writesSeenAtPublish = store.writes; });

        // The update is given as a function from the current settings to the next ones, so it
        // changes two fields and carries the rest over.
        QCoro::waitFor(controller.update([](const AppSettings &s) { return s.copyWith(true, 1.75); }));

        QCOMPARE(published.count(), 1);
        QCOMPARE(writesSeenAtPublish, 0);
        QVERIFY(controller.muted());
        QCOMPARE(store.values.value(StoreKeys::settings()), uR"({"muted":true,"textScale":1.75,"signOutAfterTest":false})"_qs);
    }

    void lastOfQuickUpdatesWins()
    {
        MemoryKeyValueStore store;
        SettingsController controller(AppSettings{}, store);
        // The setters are not waited for, so these three updates can overlap. Each must build on
        // the one before: the last sets a different field and still has to carry the scale of
        // 1.25.
        controller.setTextScale(1.5);
        controller.setTextScale(1.25);
        controller.setSignOutAfterTest(true);
        // Runs the event loop until three writes are counted, one for each setter; reading the
        // store earlier could find an older value.
        QTRY_COMPARE(store.writes, 3);
        const auto stored = JsonValue::parse(store.values.value(StoreKeys::settings()).toStdString());
        QCOMPARE(stored["textScale"].get<double>(), 1.25);
        QCOMPARE(stored["signOutAfterTest"].get<bool>(), true);
    }
};

QB_TEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
