#include "test_main.h"
#include "view_harness.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Renders every shared component in its main states to PNG files under the build folder
// (gallery/), for a person to look at. It fails only when a sheet cannot be drawn.
class TestGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One window for all sheets: each sheet replaces the last one's content.
    void initTestCase()
    {
        m_view = std::make_unique<ViewHarness>(QSize(1700, 1250));
        QVERIFY(m_view->show());
    }
    void cleanupTestCase() { m_view.reset(); }

    void sheets_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<double>("scale");
        for (const char *look : {"desk", "stage", "popups", "leaderboard"}) {
            for (const double scale : {1.0, 1.75})
                QTest::addRow("%s-%.2f", look, scale) << QString::fromLatin1(look) << scale;
        }
    }
    void sheets()
    {
        QFETCH(QString, look);
        QFETCH(double, scale);
        ViewHarness &view = *m_view;
        QFile source(QStringLiteral(QB_GALLERY_QML));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QQuickItem *gallery = view.load(source.readAll());
        QVERIFY(gallery);
        const bool overDesk = look == QLatin1String("popups") || look == QLatin1String("leaderboard");
        gallery->setProperty("look", overDesk ? QStringLiteral("desk") : look);
        QObject *qb = view.engine.singletonInstance<QObject *>(qmlTypeId("QuillBay.Teacher.Ui", 1, 0, "Qb"));
        qb->property("text").value<QObject *>()->setProperty("scale", scale);
        QMetaObject::invokeMethod(gallery, "focusField");
        if (look == QLatin1String("popups"))
            QMetaObject::invokeMethod(gallery, "openPopups");
        if (look == QLatin1String("leaderboard"))
            QMetaObject::invokeMethod(gallery, "openLeaderboard");
        QTest::qWait(400); // let the pop-ups finish opening

        const QImage shot = view.window.grabWindow();
        QVERIFY(!shot.isNull());
        const QDir folder(QStringLiteral(QB_GALLERY_OUT));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        const QString file = folder.filePath(QStringLiteral("%1-%2.png").arg(look).arg(scale, 0, 'f', 2));
        QVERIFY(shot.save(file));
        qInfo().noquote() << "Gallery:" << file;

        // Close what is open before the window goes, as a teacher's screen would.
        QMetaObject::invokeMethod(gallery, "closePopups");
        QTest::qWait(300);
        delete gallery;
    }

private:
    std::unique_ptr<ViewHarness> m_view;
};

QB_TEST_MAIN(TestGallery)
#include "test_gallery.moc"
