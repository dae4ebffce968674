/*
 * Checks the rectangle that WindowOptions::startGeometry picks from a screen's available area and
 * the window's frame margins. Each row states the rectangle without the frame, and the minimum
 * size is checked for all rows.
 */
#include "shell/window_options.h"
#include "test_main.h"

#include <QTest>

// The first window fits the screen it opens on, down to the minimum size.
class TestWindowOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startGeometry_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("expected");
        const QMargins none;
        // QMargins takes left, top, right, bottom.
        const QMargins windows(8, 31, 8, 8); // title bar and borders
        // Centred: (1920 - 1440) / 2 = 240 and (1040 - 900) / 2 = 70.
        QTest::newRow("large screen: start size, centred") << QRect(0, 0, 1920, 1040) << none << QRect(240, 70, 1440, 900);
        QTest::newRow("exactly the start size") << QRect(0, 0, 1440, 900) << none << QRect(0, 0, 1440, 900);
        QTest::newRow("1366 × 768 laptop, taskbar below") << QRect(0, 0, 1366, 728) << none << QRect(0, 0, 1366, 728);
        // The frame comes off the area: 1366 - 8 - 8 = 1350 and 728 - 31 - 8 = 689.
        QTest::newRow("laptop with its frame") << QRect(0, 0, 1366, 728) << windows << QRect(8, 31, 1350, 689);
        QTest::newRow("wide enough, too short") << QRect(0, 0, 1920, 768) << none << QRect(240, 0, 1440, 768);
        QTest::newRow("tall enough, too narrow") << QRect(0, 0, 1280, 1024) << none << QRect(0, 62, 1280, 900);
        QTest::newRow("1024 × 640 display") << QRect(0, 0, 1024, 640) << none << QRect(0, 0, 1024, 640);
        // Only 784 × 561 is left inside the frame, so the minimum applies and the window runs off
        // the right and bottom edges.
        QTest::newRow("smaller than the minimum: the minimum, title bar on screen")
            << QRect(0, 0, 800, 600) << windows << QRect(8, 31, 1024, 640);
        QTest::newRow("second screen to the right, panel on top")
            << QRect(1920, 32, 1366, 736) << none << QRect(1920, 32, 1366, 736);
        // The framed window is centred: 1920 + (2560 - 1456) / 2 + 8 = 2480.
        QTest::newRow("second screen, large, with frame") << QRect(1920, 0, 2560, 1400) << windows << QRect(2480, 261, 1440, 900);
    }
    void startGeometry()
    {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QRect, expected);
        const QRect geometry = WindowOptions::startGeometry(available, frame);
        QCOMPARE(geometry, expected);
        QVERIFY(geometry.width() >= WindowOptions::minimumSize.width());
        QVERIFY(geometry.height() >= WindowOptions::minimumSize.height());
    }
};

QB_TEST_GUILESS_MAIN(TestWindowOptions)
#include "test_window_options.moc"
