/*
 * Presses one item of a small QML component and counts what a chosen signal of that component
 * emits. A table gives the QML text, the key to press, the signal, the expected count and the
 * expected arguments, and one test body runs for each row. Rows with a count of 0 prove that a
 * press is ignored or leads to a different signal.
 */
#include "test_main.h"
#include "view_harness.h"

#include <QSignalSpy>
#include <QTest>

// Components below the pages, loaded with what their page would give them and no container:
// a press comes out as the component's signal, and only when the press can act.
class TestComponentSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QFETCH reads these columns by name and needs exactly the type given here, so a change of
    // type has to be made in pressEmits() as well.
    void pressEmits_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVariantList>("arguments");

        // Left open at the end: a row adds its own properties and the closing brace.
        const QByteArray failure = "ErrorPane { message: 'No connection to the server.'; ";
        QTest::newRow("retry") << failure + "canRetry: true }"
                               << "error.retry" << QByteArray(SIGNAL(retryRequested())) << 1 << QVariantList{};
        QTest::newRow("expired sign-in asks to sign in")
            << failure + "canRetry: true; sessionExpired: true }"
            << "error.signIn" << QByteArray(SIGNAL(signInRequested())) << 1 << QVariantList{};
        // Presses the same button as the row above but listens to the other signal, so an expired
        // sign-in cannot trigger both.
        QTest::newRow("expired sign-in never retries")
            << failure + "canRetry: true; sessionExpired: true }"
            << "error.signIn" << QByteArray(SIGNAL(retryRequested())) << 0 << QVariantList{};

        // The argument is the state asked for and not the current one: from muted false the press
        // sends true.
        QTest::newRow("sound on: mutes") << QByteArray("SoundToggle { muted: false }") << "stage.sound"
                                         << QByteArray(SIGNAL(muteToggled(bool))) << 1 << QVariantList{true};
        QTest::newRow("sound off: unmutes") << QByteArray("SoundToggle { muted: true }") << "stage.sound"
                                            << QByteArray(SIGNAL(muteToggled(bool))) << 1 << QVariantList{false};

        const QByteArray button = "StageButton { objectName: 'b'; text: 'Start the test'; ";
        const QByteArray clicked = SIGNAL(clicked());
        QTest::newRow("stage button") << button + "}"
                                      << "b" << clicked << 1 << QVariantList{};
        QTest::newRow("stage button, action not available") << button + "actionable: false }"
                                                            << "b" << clicked << 0 << QVariantList{};
        QTest::newRow("stage button, busy") << button + "busy: true }"
                                            << "b" << clicked << 0 << QVariantList{};
        const QByteArray outline = "StageOutlineButton { objectName: 'b'; text: 'Lock now'; ";
        QTest::newRow("outline button") << outline + "}"
                                        << "b" << clicked << 1 << QVariantList{};
        QTest::newRow("outline button, disabled") << outline + "enabled: false }"
                                                  << "b" << clicked << 0 << QVariantList{};

        // The card gets a fixed size, which at its position of (100, 100) fits inside the 800 by
        // 500 view.
        const QByteArray card = "QbCard { objectName: 'card'; width: 300; height: 200; ";
        QTest::newRow("tappable card") << card + "tappable: true }"
                                       << "card" << QByteArray(SIGNAL(tapped())) << 1 << QVariantList{};
        QTest::newRow("inert card") << card + "}"
                                    << "card" << QByteArray(SIGNAL(tapped())) << 0 << QVariantList{};
    }
    void pressEmits()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, press);
        QFETCH(QByteArray, signal);
        ComponentHarness view(QSize(800, 500));
        // Wrapped so that each component keeps its own size, centred.
        QQuickItem *root = view.load("import QtQuick\nimport QuillBay.Teacher.StageKit\nimport QuillBay.Teacher.Ui\nItem {\n "
                                     + qml + "\n}\n");
        QVERIFY(root);
        // value(0) gives null when nothing was created, so the next check fails cleanly where
        // first() would assert.
        QQuickItem *component = root->childItems().value(0);
        QVERIFY(component);
        component->setPosition(QPointF(100, 100));
        QSignalSpy emitted(component, signal.constData());
        // A spy on a signal the component does not have would record nothing, and the rows
        // expecting 0 would pass for the wrong reason.
        QVERIFY(emitted.isValid());
        QVERIFY(view.show());

        auto *target = view.find<QQuickItem>(press);
        // Checked for the rows expecting 0 as well: the press has to land on something visible
        // before its silence means anything.
        QVERIFY(target && target->isVisible());
        view.click(target);

        QFETCH(int, count);
        // Compared without waiting, so the signal has to be emitted during the click itself.
        QCOMPARE(emitted.size(), count);
        QFETCH(QVariantList, arguments);
        // Guarded because first() must not be called on an empty spy.
        if (count > 0)
            QCOMPARE(emitted.first(), arguments);
    }
};

QB_TEST_MAIN(TestComponentSignals)
#include "test_component_signals.moc"
