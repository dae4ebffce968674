/*
 * Pins the visual constants of the interface: option letters and colours, card shadows, text
 * styles, and the two rules that fit text and stage to a window. Most tests call a static function
 * with table rows and compare the result with the design's numbers; one sets a scale on a
 * Typography object and reads several styles back. The font tests also ask Qt which family it
 * really resolved, so they depend on the bundled fonts being loaded.
 */
#include "test_main.h"
#include "ui/fonts.h"
#include "ui/qb.h"

#include <QFontInfo>
#include <QTest>

class TestTokens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void options_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("first") << 0 << "A" << Tokens::brand;
        QTest::newRow("second") << 1 << "B" << Tokens::sky;
        QTest::newRow("sixth") << 5 << "F" << Tokens::coral;
        // The colours repeat after six: 6 mod 6 is 0, the first one again.
        QTest::newRow("seventh reuses the first colour") << 6 << "G" << Tokens::brand;
        QTest::newRow("eighth") << 7 << "H" << Tokens::sky;
        // Letters simply count on from "A": 65 + 26 is 91, which is "[". The colour still wraps,
        // 26 mod 6 being 2, the third.
        QTest::newRow("27th does not wrap its letter") << 26 << "[" << QRgb(0xFFE29B1E);
    }
    void options()
    {
        QFETCH(int, index);
        QFETCH(QString, letter);
        QFETCH(QRgb, color);
        QCOMPARE(Qb::optionLetter(index), letter);
        QCOMPARE(Qb::optionColor(index).rgba(), color);
    }

    void shadowIsTwoSoftNavyLayers()
    {
        const auto shadows = Qb::shadows();
        QCOMPARE(shadows.size(), 2);
        // rgb() leaves the alpha out, so this compares the navy alone; the opacity is checked
        // next.
        QCOMPARE(shadows[0].color.rgb(), QColor::fromRgba(Tokens::navy).rgb());
        // QColor keeps alpha in 16 bits, so 0.042 comes back slightly rounded. The tolerance
        // allows for that but not for 8-bit rounding, where 11/255 is about 0.0431.
        QVERIFY(qAbs(shadows[0].color.alphaF() - 0.042f) < 1e-4f);
        QCOMPARE(shadows[0].dy, 10.0);
        QCOMPARE(shadows[0].blur, 24.0);
        QVERIFY(qAbs(shadows[1].color.alphaF() - 0.018f) < 1e-4f);
        QCOMPARE(shadows[1].dy, 1.0);
        QCOMPARE(shadows[1].blur, 4.0);
    }

    void textRolesUseTheBundledFamily_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::newRow("display large") << int(Typography::Role::DisplayLarge) << 64 << 800;
        QTest::newRow("body medium") << int(Typography::Role::BodyMedium) << 16 << 400;
        QTest::newRow("body small") << int(Typography::Role::BodySmall) << 14 << 500;
        QTest::newRow("label medium") << int(Typography::Role::LabelMedium) << 15 << 600;
        QTest::newRow("title large") << int(Typography::Role::TitleLarge) << 21 << 700;
    }
    void textRolesUseTheBundledFamily()
    {
        QFETCH(int, role);
        const TextStyle style = Typography::style(Typography::Role(role), 1.0);
        QFETCH(int, size);
        QCOMPARE(style.font.pixelSize(), size);
        QFETCH(int, weight);
        // This is only the weight asked for; the resolved font below shows whether it was
        // available.
        QCOMPARE(style.font.weight(), weight);
        // The family the font database resolves is the bundled one, read from the file.
        const QFontInfo resolved(style.font);
        QVERIFY2(resolved.family().startsWith(QStringLiteral("Public Sans")), qPrintable(resolved.family()));
        QCOMPARE(resolved.weight(), weight);
    }

    void textScaleIsLinear()
    {
        Typography text;
        text.setScale(1.5 * 1.25);
        QCOMPARE(text.bodyMedium().font.pixelSize(), 30); // 16 × 1.875
        // 64 × 1.875.
        QCOMPARE(text.displayLarge().font.pixelSize(), 120);
        // Letter spacing grows with the scale, while the line height below is a ratio and stays as
        // it is.
        QCOMPARE(text.labelSmall().font.letterSpacing(), 1.2 * 1.875);
        QCOMPARE(text.bodyLarge().lineHeight, 1.45);
    }

    // On the stage a small window lowers a large text size until a question with all its
    // options fits; the teacher's own screens and the user's 100 % never change.
    void stageTextGivesWayInASmallWindow_data()
    {
        QTest::addColumn<double>("user");
        QTest::addColumn<bool>("onStage");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("scale");
        QTest::newRow("desk keeps 175 %") << 1.75 << false << QSize(1024, 640) << 1.75;
        // The window allows 640 / 640 = 1.0, so the 1.75 is cut down to that.
        QTest::newRow("stage, smallest window") << 1.75 << true << QSize(1024, 640) << 1.0;
        QTest::newRow("stage, 100 % stays") << 1.0 << true << QSize(1024, 640) << 1.0;
        // Spare room never raises a size the user has set low.
        QTest::newRow("stage, a small 0.9 stays") << 0.9 << true << QSize(1920, 1080) << 0.9;
        // 900 / 640 is about 1.41, less than the 1.75 asked for.
        QTest::newRow("stage, the lower side decides") << 1.75 << true << QSize(1440, 900) << 900.0 / 640;
        // The height would allow 1080 / 640, about 1.69, so the user's 1.25 stands.
        QTest::newRow("stage, room for 125 %") << 1.25 << true << QSize(1920, 1080) << 1.25;
    }
    void stageTextGivesWayInASmallWindow()
    {
        QFETCH(double, user);
        QFETCH(bool, onStage);
        QFETCH(QSize, window);
        QTEST(Typography::pageScale(user, onStage, window.width(), window.height()), "scale");
    }

    // A stage window of its own shows the laptop's stage enlarged, as a slide; never smaller.
    void aStageOfItsOwnGrowsLikeASlide_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("growth");
        QTest::newRow("the laptop's size") << QSize(1440, 900) << 1.0;
        // 1024 / 1440 is about 0.71, which is raised to 1.0.
        QTest::newRow("a smaller projector") << QSize(1024, 768) << 1.0;
        // Both sides agree: 1920 / 1440 and 1080 / 810 are each 4 / 3.
        QTest::newRow("full HD, a third larger") << QSize(1920, 1080) << 4.0 / 3;
        QTest::newRow("4K") << QSize(3840, 2160) << 8.0 / 3;
        // The width gives about 1.11 and the height 1200 / 810, about 1.48; the smaller wins, so
        // the slide still fits.
        QTest::newRow("4:3, the width decides") << QSize(1600, 1200) << 1600.0 / 1440;
        // Here the width would give 3440 / 1440, about 2.39, against 1.33 from the height.
        QTest::newRow("a low wide one, the height decides") << QSize(3440, 1080) << 1080.0 / 810;
    }
    void aStageOfItsOwnGrowsLikeASlide()
    {
        QFETCH(QSize, window);
        QTEST(Typography::stageGrowth(window.width(), window.height()), "growth");
    }

    void iconFontLoads() { QCOMPARE(Fonts::iconFamily(), QStringLiteral("Material Icons Round")); }
};

// QFont and QFontInfo need a GUI application, so a guiless main would not do here.
QB_TEST_MAIN(TestTokens)
#include "test_tokens.moc"
