/*
 * Pins down how the program picks between drawing on the graphics card and in software. The choice
 * falls through four sources in order: Qt's environment, the command's option, the stored setting
 * and, when what is left says automatic, the name of the OpenGL adapter. The first test drives
 * that order with a made-up adapter name, the second takes the setting through JSON and back, and
 * the last asks the real OpenGL, so it needs a display.
 */
#include "shell/renderer_choice.h"
#include "store/app_settings.h"
#include "test_main.h"

#include <QTest>

// QTest keeps its table cells by meta-type, so the enum and its optional are both declared for
// addColumn and QFETCH.
Q_DECLARE_METATYPE(RendererPreference)
Q_DECLARE_METATYPE(std::optional<RendererPreference>)

using Preference = std::optional<RendererPreference>;

class TestRendererChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row holds four inputs, then two results: whether software is chosen and whether the
    // adapter was asked. The second is true just where the environment does not decide and the
    // option, or the setting when there is no option, is automatic.
    void choice_data()
    {
        QTest::addColumn<Preference>("option");
        QTest::addColumn<RendererPreference>("setting");
        QTest::addColumn<bool>("environmentDecides");
        QTest::addColumn<QString>("adapter");
        QTest::addColumn<bool>("software");
        QTest::addColumn<bool>("asked");

        constexpr auto automatic = RendererPreference::Automatic;
        constexpr auto gpu = RendererPreference::Gpu;
        constexpr auto software = RendererPreference::Software;
        const QString llvmpipe = u"llvmpipe (LLVM 15.0.6, 256 bits)"_qs;
        QTest::newRow("llvmpipe") << Preference() << automatic << false << llvmpipe << true << true;
        QTest::newRow("softpipe") << Preference() << automatic << false << u"softpipe"_qs << true << true;
        QTest::newRow("Windows' basic render driver")
            << Preference() << automatic << false << u"Microsoft Basic Render Driver"_qs << true << true;
        QTest::newRow("a graphics card") << Preference() << automatic << false << u"Mesa Intel(R) UHD Graphics 620 (KBL GT2)"_qs
                                         << false << true;
        QTest::newRow("a virtual machine's card is not named")
            << Preference() << automatic << false << u"SVGA3D; build: RELEASE;"_qs << false << true;
        // An empty adapter name is not taken for a software rasteriser, so the question is asked
        // and the answer is still false.
        QTest::newRow("no OpenGL at all") << Preference() << automatic << false << QString() << false << true;
        QTest::newRow("option auto asks") << Preference(automatic) << automatic << false << llvmpipe << true << true;
        // An explicit automatic is not the same as no option. It hides the setting gpu, so
        // llvmpipe is looked at and gives software; without the option, the setting alone would
        // give false and ask nothing.
        QTest::newRow("option auto over setting gpu, llvmpipe")
            << Preference(automatic) << gpu << false << llvmpipe << true << true;
        QTest::newRow("option auto over setting software, a card")
            << Preference(automatic) << software << false << u"Radeon"_qs << false << true;
        QTest::newRow("option gpu over llvmpipe") << Preference(gpu) << automatic << false << llvmpipe << false << false;
        QTest::newRow("option software over a card") << Preference(software) << gpu << false << u"Radeon"_qs << true << false;
        QTest::newRow("option gpu over setting software") << Preference(gpu) << software << false << llvmpipe << false << false;
        QTest::newRow("setting software") << Preference() << software << false << u"Radeon"_qs << true << false;
        QTest::newRow("setting gpu over llvmpipe") << Preference() << gpu << false << llvmpipe << false << false;
        // Option and setting both say software, yet false is expected: the environment comes
        // before them, and the adapter is not asked either.
        QTest::newRow("Qt's environment decides") << Preference(software) << software << true << llvmpipe << false << false;
    }
    void choice()
    {
        QFETCH(Preference, option);
        QFETCH(RendererPreference, setting);
        QFETCH(bool, environmentDecides);
        QFETCH(QString, adapter);
        bool asked = false;
        // The adapter name is handed over as a function, so the test can see whether it was
        // called. It refers to locals of this test and is of use only during the call.
        const RendererChoice chosen
            = chooseRenderer({.option = option, .setting = setting, .environmentDecides = environmentDecides, .adapterName = [&] {
                                  asked = true;
                                  return adapter;
                              }});
        QTEST(chosen.software, "software");
        // The probe costs a graphics context: only when nothing else decided.
        QTEST(asked, "asked");
        QVERIFY(!chosen.reason.isEmpty());
    }

    // The stored setting: an unknown or mistyped name is automatic, and keeps the others.
    void storedSetting_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<RendererPreference>("renderer");
        QTest::addColumn<bool>("muted");
        QTest::newRow("absent") << uR"({"muted":true})"_qs << RendererPreference::Automatic << true;
        QTest::newRow("software") << uR"({"renderer":"software"})"_qs << RendererPreference::Software << false;
        QTest::newRow("gpu") << uR"({"renderer":"gpu","muted":true})"_qs << RendererPreference::Gpu << true;
        QTest::newRow("unknown name") << uR"({"renderer":"vulkan","muted":true})"_qs << RendererPreference::Automatic << true;
        // A value of the wrong type must neither throw nor cost the neighbouring muted its value.
        QTest::newRow("not a text") << uR"({"renderer":1,"muted":true})"_qs << RendererPreference::Automatic << true;
    }
    void storedSetting()
    {
        QFETCH(QString, json);
        const AppSettings settings = AppSettings::fromJson(nlohmann::ordered_json::parse(json.toStdString()));
        QTEST(settings.renderer, "renderer");
        QTEST(settings.muted, "muted");
        // Written back only when it is not automatic, and kept by every update.
        const AppSettings updated = settings.copyWith(!settings.muted);
        // The copy flips muted, so it really differs from the original, and the renderer has to
        // come through that change untouched.
        QCOMPARE(updated.renderer, settings.renderer);
        QCOMPARE(AppSettings::fromJson(updated.toJson()), updated);
        QCOMPARE(settings.toJson().contains("renderer"), settings.renderer != RendererPreference::Automatic);
    }

    // Under Xvfb, OpenGL is Mesa's software rasteriser, asked here or on a thread of its own.
    void probeNamesXvfbsRasteriser()
    {
        const QString name = openGlRendererName();
        QVERIFY2(isSoftwareRasteriser(name), qPrintable(name));
        // The first call starts the question and returns a function; calling that one gives the
        // name, which must match the direct answer.
        QCOMPARE(askOpenGlAhead()(), name);
        // Asked and never waited for: the surface outlives the question all the same.
        askOpenGlAhead();
    }
};

QB_TEST_MAIN(TestRendererChoice)
#include "test_renderer_choice.moc"
