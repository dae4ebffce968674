/*
 * Tests the shared QML components and the Ui helper functions on small pages written inline. A
 * page declares counters or strings that its handlers and callbacks change, and the test reads
 * them back as properties after a click or key press. Most checks look at properties of items
 * found by key; the toast over a dialog is also checked in the stacking order and in the pixels of
 * a grabbed window. Anything animated is awaited before it is measured or pressed.
 */
#include "test_main.h"
#include "view_harness.h"

#include "ui/full_screen.h"

#include <QLoggingCategory>
#include <QQmlProperty>
#include <QTest>

#include <algorithm>

class TestComponents : public QObject
{
    Q_OBJECT

private:
    // The item drawn on top at `point` (scene coordinates): children above their parent,
    // higher z above lower, later siblings above earlier ones.
    static QQuickItem *topmostAt(QQuickItem *item, QPointF point)
    {
        // An invisible or fully transparent item hides its whole subtree, so its children are not
        // searched either.
        if (!item->isVisible() || item->opacity() <= 0)
            return nullptr;
        QList<QQuickItem *> children = item->childItems();
        // The sort has to be stable: siblings with equal z keep their order, and the later one is
        // drawn above. With z values 0, 1, 0 for a, b, c the sorted list is a, c, b, and the loop
        // below tries b, then c, then a.
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        for (auto child = children.crbegin(); child != children.crend(); ++child) {
            if (QQuickItem *found = topmostAt(*child, point))
                return found;
        }
        // An item without contents paints nothing, so a plain container or mouse area lying above
        // does not count as covering the point.
        const bool paints = item->flags().testFlag(QQuickItem::ItemHasContents);
        return paints && item->contains(item->mapFromScene(point)) ? item : nullptr;
    }

private Q_SLOTS:
    // The expired row also allows a retry and passes the connection message, which shows that
    // expiry wins over both: its own message and the sign-in button appear instead.
    void errorPane_data()
    {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("withRetry");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");
        QTest::newRow("failure with retry") << false << true << "No connection to the server. Check the internet and try again."
                                            << "error.retry";
        QTest::newRow("failure without retry") << false << false << "The server did not answer in time. Try again."
                                               << "";
        QTest::newRow("expired sign-in never retries") << true << true << "Your sign-in has expired. Sign in again."
                                                       << "error.signIn";
    }
    void errorPane()
    {
        QFETCH(bool, expired);
        QFETCH(bool, withRetry);
        ViewHarness view;
        // The page counts its own signals in `retried` and `signedOut`, so the test can tell which
        // one a press caused. The retry handler is added only where a retry is allowed.
        const QByteArray qml = QByteArrayLiteral("import QtQuick\nimport QuillBay.Teacher.Ui\n"
                                                 "ErrorPane {\n"
                                                 "  property int retried: 0\n property int signedOut: 0\n"
                                                 "  message: 'No connection to the server. Check the internet and try again.'\n")
            + (expired ? "  sessionExpired: true\n" : "") + (withRetry ? "  canRetry: true\n  onRetryRequested: retried++\n" : "")
            + (!expired && !withRetry ? "  message: 'The server did not answer in time. Try again.'\n" : "")
            + "  onSignInRequested: signedOut++\n}\n";
        // QML refuses a component that sets the same property twice. The row without retry adds
        // its own message above, so the first one is cut out here.
        QQuickItem *pane = view.load(
            expired || withRetry
                ? qml
                : QByteArray(qml).replace("  message: 'No connection to the server. Check the internet and try again.'\n", ""));
        QVERIFY(pane);
        QVERIFY(view.show());

        QCOMPARE(view.find("error.title")->property("text").toString(), QStringLiteral("Something went wrong"));
        QFETCH(QString, message);
        QCOMPARE(view.find("error.message")->property("text").toString(), message);

        auto *retry = view.find<QQuickItem>("error.retry");
        auto *signIn = view.find<QQuickItem>("error.signIn");
        QFETCH(QString, button);
        if (button.isEmpty()) {
            // Either form of absence will do: the button may not exist or may just be hidden.
            QVERIFY(!retry || !retry->isVisible());
            QVERIFY(!signIn || !signIn->isVisible());
            return;
        }
        auto *shown = view.find<QQuickItem>(button);
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->property("text").toString(), expired ? QStringLiteral("Sign in") : QStringLiteral("Try again"));
        view.click(shown);
        // Both counters are checked, so a press that sent the wrong signal, or both, would be
        // noticed.
        QCOMPARE(pane->property("retried").toInt(), expired ? 0 : 1);
        QCOMPARE(pane->property("signedOut").toInt(), expired ? 1 : 0);
    }

    // Two rows use a button key, the others name a way out of the dialog. Closing without pressing
    // the confirm button has to count as a no.
    void confirm_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::newRow("confirm") << "confirm.yes"
                                 << "yes";
        QTest::newRow("keep going") << "confirm.no"
                                    << "no";
        QTest::newRow("escape") << "escape"
                                << "no";
        QTest::newRow("click outside") << "outside"
                                       << "no";
    }
    void confirm()
    {
        ViewHarness view;
        // `answer` starts empty and changes only in the callback, so "no" proves that the callback
        // ran with false and was not simply left out.
        QQuickItem *page
            = view.load("import QtQuick\nimport QuillBay.Teacher.Ui\n"
                        "Item {\n  id: page\n  property string answer: ''\n"
                        "  function ask(danger) { Ui.confirm(page, 'The test ends for every student.', "
                        "'Cancel this test?', 'Cancel test', danger, function (yes) { answer = yes ? 'yes' : 'no' }) }\n}\n");
        QVERIFY(page);
        QVERIFY(view.show());
        // Functions written in QML take their parameters as QVariant, so the argument has to be
        // wrapped to match.
        QMetaObject::invokeMethod(page, "ask", Q_ARG(QVariant, false));
        auto *dialog = view.find("confirm");
        QVERIFY(dialog);
        // The dialog is usable once it has finished opening; a key or click before that might not
        // reach it.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(view.find("confirm.body")->property("text").toString(), QStringLiteral("The test ends for every student."));
        // This label was not passed to Ui.confirm(), so it is the dialog's default.
        QCOMPARE(view.find("confirm.no")->property("text").toString(), QStringLiteral("Keep going"));
        QCOMPARE(view.find("confirm.yes")->property("text").toString(), QStringLiteral("Cancel test"));

        QFETCH(QString, how);
        // A point five pixels from the window's corner lies outside the dialog. Any other name in
        // the column is taken as the key of a button.
        if (how == QLatin1String("escape"))
            QTest::keyClick(&view.window, Qt::Key_Escape);
        else if (how == QLatin1String("outside"))
            QTest::mouseClick(&view.window, Qt::LeftButton, {}, QPoint(5, 5));
        else
            view.click(view.find<QQuickItem>(how));
        QFETCH(QString, answer);
        QTRY_COMPARE(page->property("answer").toString(), answer);
    }

    void dangerOnlyRecoloursTheConfirmButton()
    {
        QColor fills[2];
        // A new view in each round, so the second dialog cannot take over anything from the first.
        // The bool serves as index: false fills slot 0 and true slot 1.
        for (const bool danger : {false, true}) {
            ViewHarness view;
            QQuickItem *page = view.load(
                "import QtQuick\nimport QuillBay.Teacher.Ui\n"
                "Item { id: page\n function ask(danger) { Ui.confirm(page, 'b', 't', 'OK', danger, function () {}) } }\n");
            QVERIFY(view.show());
            QMetaObject::invokeMethod(page, "ask", Q_ARG(QVariant, danger));
            QTRY_VERIFY(view.find("confirm.yes"));
            fills[danger] = view.find("confirm.yes")->property("fill").value<QColor>();
            QCOMPARE(view.find("confirm.no")->property("text").toString(), QStringLiteral("Keep going"));
        }
        QCOMPARE(fills[false], QColor(0xFF6A5ACD));
        QCOMPARE(fills[true], QColor(0xFFC4342A));
    }

    void aSecondToastReplacesTheFirst()
    {
        ViewHarness view;
        QQuickItem *page = view.load("import QtQuick\nimport QuillBay.Teacher.Ui\n"
                                     "Item { id: page\n function say(text) { Ui.toast(page, text) } }\n");
        QVERIFY(view.show());
        // Two messages back to back, with no time for the first to end. They have to share one
        // host and show the later text, not queue up or stack.
        QMetaObject::invokeMethod(page, "say", Q_ARG(QVariant, QStringLiteral("Everyone has joined")));
        QMetaObject::invokeMethod(page, "say", Q_ARG(QVariant, QStringLiteral("Invite sent again to 3 students")));
        const auto hosts = view.window.findChildren<QQuickItem *>(QStringLiteral("toast.host"));
        QCOMPARE(hosts.size(), 1);
        QVERIFY(view.find<QQuickItem>("toast")->isVisible());
        QCOMPARE(view.find("toast.text")->property("text").toString(), QStringLiteral("Invite sent again to 3 students"));
        // It goes away by itself.
        hosts.first()->setProperty("duration", 50);
        QMetaObject::invokeMethod(page, "say", Q_ARG(QVariant, QStringLiteral("Short")));
        QTRY_VERIFY(!view.find<QQuickItem>("toast")->isVisible());
    }

    void noticeWithActionPersists()
    {
        ViewHarness view;
        QQuickItem *page = view.load(
            "import QtQuick\nimport QuillBay.Teacher.Ui\n"
            "Item { id: page\n property int opened: 0\n"
            "  function say() { Ui.notice(page, 'Report saved: x.csv', 'Open', function () { opened++ }, true, 30) } }\n");
        QVERIFY(view.show());
        QMetaObject::invokeMethod(page, "say");
        // Four times the given duration, so a notice that obeyed it would be gone. One with an
        // action stays until it is used.
        QTest::qWait(120); // longer than the 30 ms it was given
        QVERIFY(view.find<QQuickItem>("toast")->isVisible());
        // Pressing the action runs the callback and hides the notice at once, hence no waiting in
        // the two checks that follow.
        view.click(view.find<QQuickItem>("toast.action"));
        QCOMPARE(page->property("opened").toInt(), 1);
        QVERIFY(!view.find<QQuickItem>("toast")->isVisible());
    }

    // Above a modal dialog and its dimming, also where the dialog covers the bottom of the
    // window: the toast is the topmost item under its centre, drawn in its own colours, and
    // its action takes a click without closing the dialog.
    void toastAboveADialog()
    {
        ViewHarness view(QSize(1024, 640));
        // The dialog leaves 24 pixels free on each side when centred. With a page filling 1024 by
        // 640 it measures 976 by 592 and reaches into the area at the bottom where the toast
        // appears. The notice is raised from the dialog's own content, as code inside a dialog
        // would do it.
        QQuickItem *page = view.load("import QtQuick\nimport QuillBay.Teacher.Ui\n"
                                     "Item { id: page\n property int opened: 0\n"
                                     "  QbDialog { id: dialog; objectName: 'dialog'; title: 'Settings'\n"
                                     "    width: page.width - 48; height: page.height - 48 }\n"
                                     "  function openDialog() { dialog.open() }\n"
                                     "  function say() { Ui.notice(dialog.contentItem, 'You are not a member of this coaching.',"
                                     " 'Retry', function () { opened++ }, true) } }\n");
        QVERIFY(page);
        QVERIFY(view.show());
        QMetaObject::invokeMethod(page, "openDialog");
        QObject *dialog = view.find("dialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QMetaObject::invokeMethod(page, "say");
        auto *toast = view.find<QQuickItem>("toast");
        QTRY_VERIFY(toast && toast->isVisible());
        // The colours are measured below, and a toast still fading in would be mixed with what
        // lies behind it.
        QTRY_COMPARE(toast->opacity(), 1.0);

        const QPointF centre = toast->mapToScene(QPointF(toast->width() / 2, toast->height() / 2));
        QQuickItem *top = topmostAt(view.window.contentItem(), centre);
        // The topmost item may be the toast itself or something inside it, such as its text. On
        // failure the class name of the item in the way is printed.
        QVERIFY2(top == toast || toast->isAncestorOf(top), top ? top->metaObject()->className() : "nothing");

        const QImage image = view.window.grabWindow();
        // Eight pixels in from the left edge at half height, where there is background and no
        // text. Scene coordinates are used as image pixels, which holds at a device pixel ratio of
        // 1.
        const QPoint besideText = toast->mapToScene(QPointF(8, toast->height() / 2)).toPoint();
        QCOMPARE(QColor(image.pixel(besideText)), QColor(0xFF0D0D54)); // navy, undimmed
        auto *text = view.find<QQuickItem>("toast.text");
        const QRect textArea = text->mapRectToScene(QRectF(0, 0, text->width(), text->height())).toAlignedRect();
        // Looks for the brightest pixel because the edges of letters are smoothed and most of the
        // area is background. Pure white gives 255, and 245 leaves some room for smoothing;
        // half-transparent black above the toast would bring white down to about 128.
        int brightest = 0;
        for (int y = textArea.top(); y <= textArea.bottom(); ++y) {
            for (int x = textArea.left(); x <= textArea.right(); ++x)
                brightest = std::max(brightest, qGray(image.pixel(x, y)));
        }
        QVERIFY2(brightest >= 245, qPrintable(QStringLiteral("brightest text pixel %1").arg(brightest))); // white text

        view.click(view.find<QQuickItem>("toast.action"));
        QCOMPARE(page->property("opened").toInt(), 1);
        QVERIFY(!toast->isVisible());
        // A press that went through to the dimming could have closed the dialog, so it has to be
        // open still.
        QVERIFY(dialog->property("opened").toBool());
    }

    void focusedFieldHasABrandBorder()
    {
        ViewHarness view;
        view.load(
            "import QtQuick\nimport QuillBay.Teacher.Ui\n"
            "Column { QbTextField { objectName: 'a'; label: 'Email' } QbTextField { objectName: 'b'; label: 'Password' } }\n");
        QVERIFY(view.show());
        auto *first = view.find<QQuickItem>("a");
        first->forceActiveFocus();
        const auto borderOf = [](QObject *field) {
            // The border colour is a grouped property inside the background item.
            // QObject::property() does not follow the dot in "border.color", QQmlProperty does.
            auto *background = field->property("background").value<QQuickItem *>();
            return QQmlProperty::read(background, QStringLiteral("border.color")).value<QColor>();
        };
        QCOMPARE(borderOf(first), QColor(0xFF6A5ACD));
        // The second field has no focus and shows the plain border, which proves that the brand
        // colour comes from focus and is not the default.
        QCOMPARE(borderOf(view.find("b")), QColor(0xFFE5E3F0));
    }

    void toggleWithoutAWindowOnlyLogs()
    {
        // Debug output of this category has to be on for the message to be seen. ignoreMessage()
        // also demands it: the test fails if the text does not come, so it is set before the call.
        QLoggingCategory::setFilterRules(QStringLiteral("qb.ui.debug=true"));
        QTest::ignoreMessage(QtDebugMsg, "Full screen: no window");
        FullScreen::toggleFullScreen(nullptr);
        QVERIFY(!FullScreen::isFullScreen(nullptr));
    }

    void fullScreenButtonShowsTheReadBackState()
    {
        ViewHarness view;
        // The window is in full screen before the button exists, so the first tip shows whether
        // the button reads the real state when it is created instead of assuming a normal window.
        view.window.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&view.window));
        view.load("import QtQuick\nimport QuillBay.Teacher.Ui\nItem { FullScreenButton {} }\n");
        auto *button = view.find<QQuickItem>("stage.fullScreen");
        QVERIFY(button);
        QCOMPARE(button->property("tip").toString(), QStringLiteral("Exit full screen"));
        // Each click is checked on both sides, the window's state and the button's tip, to show
        // that the tip follows the window in both directions.
        view.click(button);
        QVERIFY(!FullScreen::isFullScreen(&view.window));
        QCOMPARE(button->property("tip").toString(), QStringLiteral("Full screen"));
        view.click(button);
        QVERIFY(FullScreen::isFullScreen(&view.window));
        QCOMPARE(button->property("tip").toString(), QStringLiteral("Exit full screen"));
    }
};

QB_TEST_MAIN(TestComponents)
#include "test_components.moc"
