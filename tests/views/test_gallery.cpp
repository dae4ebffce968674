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
    void sheets_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<double>("scale");
        for (const char *look : {"desk", "stage", "popups"}) {
            for (const double scale : {1.0, 1.75})
                QTest::addRow("%s-%.2f", look, scale) << QString::fromLatin1(look) << scale;
        }
    }
    void sheets()
    {
        QFETCH(QString, look);
        QFETCH(double, scale);
        ViewHarness view({1700, 1250});
        QFile source(QStringLiteral(QB_GALLERY_QML));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QQuickItem *gallery = view.load(source.readAll());
        QVERIFY(gallery);
        gallery->setProperty("look", look == QLatin1String("popups") ? QStringLiteral("desk") : look);
        QObject *qb = view.engine.singletonInstance<QObject *>(qmlTypeId("QuillBay.Teacher", 1, 0, "Qb"));
        qb->property("text").value<QObject *>()->setProperty("scale", scale);
        QVERIFY(view.show());
        QMetaObject::invokeMethod(gallery, "focusField");
        if (look == QLatin1String("popups"))
            QMetaObject::invokeMethod(gallery, "openPopups");
        QTest::qWait(400); // let the pop-ups finish opening

        const QImage shot = view.window.grabWindow();
        QVERIFY(!shot.isNull());
        const QDir folder(QStringLiteral(QB_GALLERY_OUT));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        const QString file = folder.filePath(QStringLiteral("%1-%2.png").arg(look).arg(scale, 0, 'f', 2));
        QVERIFY(shot.save(file));
        qInfo().noquote() << "Gallery:" << file;
    }
};

QTEST_MAIN(TestGallery)
#include "test_gallery.moc"
