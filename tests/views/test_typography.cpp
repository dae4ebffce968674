/*
 * Checks the app's typography at three levels: line spacing, the choice of font families, and
 * glyph coverage for names in many scripts. The spacing test loads a small QML scene in a
 * ViewHarness, then compares item heights and the rows of ink in a grabbed image with the expected
 * value. The family test calls Fonts::familiesFor() directly with a table of texts and weights.
 * The coverage test lays out each name again with the font its QML item ended up with, inspects
 * the glyph runs, and saves a screenshot.
 */
#include "test_main.h"
#include "view_harness.h"

#include "ui/fonts.h"

#include <QDir>
#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

namespace {

// Returns the object behind Qb.text in this engine, or null if the singleton is unavailable, so
// callers must check it. Setting its properties affects the items bound to it in the same engine.
QObject *typography(QQmlEngine &engine)
{
    QObject *qb = engine.singletonInstance<QObject *>(qmlTypeId("QuillBay.Teacher.Ui", 1, 0, "Qb"));
    return qb ? qb->property("text").value<QObject *>() : nullptr;
}

// The rows of the image, top to bottom, that hold ink darker than mid-grey within `area`.
QList<int> inkedRows(const QImage &image, const QRect &area)
{
    QList<int> rows;
    // Both loops are clipped to the image, so an area reaching past an edge is harmless: a top of
    // -3 starts at row 0. QRect's bottom() and right() are inclusive, hence the <=.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                rows.append(y);
                // One dark pixel settles the row. Each row is thus listed once, in ascending
                // order, which bandTops() relies on.
                break;
            }
        }
    }
    return rows;
}

// The first row of each band of inked rows.
QList<int> bandTops(const QList<int> &rows)
{
    QList<int> tops;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A row opens a band when it does not directly follow the one before it. Rows 20, 21, 22,
        // 46, 47 give tops 20 and 46; an empty list gives none.
        if (i == 0 || rows[i] != rows[i - 1] + 1)
            tops.append(rows[i]);
    }
    return tops;
}

// Names as the classrooms write them, one per script the program bundles a font for.
const QList<std::pair<const char *, QString>> &names()
{
    // Built once and returned by reference. The position in this list becomes part of the object
    // names in namesInEveryScript(), whose two loops must walk it in the same order.
    static const QList<std::pair<const char *, QString>> all = {
        {"Devanagari", QStringLiteral("हिंदी साहित्य")},
         {"Devanagari name", QStringLiteral("राहुल शर्मा")},
          {"Bengali", QStringLiteral("রবীন্দ্রনাথ ঠাকুর")},
           {"Tamil", QStringLiteral("தமிழ்செல்வி முருகன்")},
            {"Telugu", QStringLiteral("శ్రీనివాస్ రెడ్డి")},
             {"Gujarati", QStringLiteral("ધ્રુવ પટેલ")},
              {"Gurmukhi", QStringLiteral("ਹਰਪ੍ਰੀਤ ਕੌਰ ਢਿੱਲੋਂ")},
               {"Kannada", QStringLiteral("ಕನ್ನಡ ಸಾಹಿತ್ಯ")},
                {"Malayalam", QStringLiteral("കാവ്യ മേനോൻ")},
                 {"Odia", QStringLiteral("ଓଡ଼ିଆ ସାହିତ୍ୟ")},
                  {"Latin with diacritics", QStringLiteral("Zoë Ångström, Sérgio Müller")},
                   {"Latin extended", QStringLiteral("Dvořák Łukasz Śrīnivāsa Ṛṣi")},
                    {"Vietnamese", QStringLiteral("Nguyễn Thị Minh Khai")},
                     {"Latin and Devanagari", QStringLiteral("Class 10 – हिंदी व्याकरण: संधि")},
                    };
    return all;
}

} // namespace

class TestTypography : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init() before each test function and data row, and failOnWarning() lasts for one
    // of them, so the pattern has to be set again here.
    void init()
    {
        // Qt logs this when a font it tries for a script lacks it: the bundled fonts must
        // be tried first.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("OpenType support missing")));
    }

    // Line height is a multiple of the size: a second line adds the size times the role's
    // factor to the text's height, and is drawn that far below the first, at any text scale.
    void lineHeight_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("scale");
        QTest::newRow("body large") << "bodyLarge" << 18.0 << 1.45 << 1.0;
        // 18 × 1.75 = 31.5 rounds to 32 px, so the expected spacing is 32 × 1.45 = 46.4 px.
        QTest::newRow("body large at 175 %") << "bodyLarge" << 18.0 << 1.45 << 1.75;
        QTest::newRow("display small") << "displaySmall" << 38.0 << 1.1 << 1.0;
        QTest::newRow("display small at 175 %") << "displaySmall" << 38.0 << 1.1 << 1.75;
    }
    void lineHeight()
    {
        QFETCH(QString, role);
        QFETCH(double, size);
        QFETCH(double, factor);
        QFETCH(double, scale);
        ViewHarness view(QSize(900, 400));
        // Capital H has a flat top and no descender, so two lines leave two separate bands of ink.
        // The single-line item stands at x 500, to the right of the two-line one, and serves as
        // the height to subtract.
        QQuickItem *root
            = view.load("import QtQuick\nimport QuillBay.Teacher.Ui\n"
                        "Item { QbText { objectName: 'lines'; x: 20; y: 20; role: Qb.text."
                        + role.toUtf8() + "; text: 'HH\\nHH' }\n QbText { objectName: 'line'; x: 500; y: 20; role: Qb.text."
                        + role.toUtf8() + "; text: 'HH' } }\n");
        QVERIFY(root);
        QObject *text = typography(view.engine);
        QVERIFY(text);
        // Set after the scene is loaded, so the items have to pick up the new scale through their
        // bindings.
        text->setProperty("scale", scale);
        QVERIFY(view.show());
        auto *lines = view.find<QQuickItem>("lines");
        QVERIFY(lines);

        const int pixelSize = lines->property("font").value<QFont>().pixelSize();
        QCOMPARE(pixelSize, int(std::lround(size * scale)));
        // Based on the rounded pixel size, not the exact product: 31.5 × 1.45 would give 45.675
        // instead of 46.4, a gap wider than the tolerance below.
        const double spacing = pixelSize * factor;
        QCOMPARE(lines->property("lineCount").toInt(), 2);
        // Subtracting the single line cancels the height both items share and leaves what the
        // second line adds.
        const double added = lines->height() - view.find<QQuickItem>("line")->height();
        QVERIFY2(std::abs(added - spacing) <= 0.5,
                 qPrintable(QStringLiteral("a second line adds %1, expected %2").arg(added).arg(spacing)));

        // As drawn: the second line's capitals start one line height below the first's.
        const QImage image = view.window.grabWindow();
        // The area reaches one spacing below the item, so ink drawn too low is still seen. Scene
        // coordinates are used directly as image pixels, which fits a device pixel ratio of 1.
        const QRect area = lines->mapRectToScene(QRectF(0, 0, lines->width(), lines->height() + spacing)).toAlignedRect();
        const QList<int> tops = bandTops(inkedRows(image, area));
        // Also guards the indexing of tops[0] and tops[1] below.
        QCOMPARE(tops.size(), 2);
        // Band tops are whole rows while the spacing can be fractional, so 46.4 may show as 46 or
        // 47; one pixel of slack covers that.
        QVERIFY2(std::abs(tops[1] - tops[0] - spacing) <= 1.0,
                 qPrintable(QStringLiteral("lines %1 px apart, expected %2").arg(tops[1] - tops[0]).arg(spacing)));
    }

    // Which families draw a text, first to last: Public Sans leads unless an Indic script
    // needs its own font first.
    void familiesFor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QStringList>("families");
        QTest::newRow("Latin-1 alone") << QStringLiteral("Zoë Ångström") << 400 << QStringList{"Public Sans"};
        QTest::newRow("Devanagari") << QStringLiteral("हिंदी साहित्य") << 400 << QStringList{"Noto Sans Devanagari", "Public Sans"};
        // The Indic font leads even though the text begins with Latin. Weight 700 keeps the plain
        // family names, as 400 does, while 500 and 900 select families named after their weight.
        QTest::newRow("Latin then Devanagari") << QStringLiteral("Class 10 – हिंदी")
                                                                 << 700 << QStringList{"Noto Sans Devanagari", "Public Sans"};
        // The letter ř lies outside Latin-1, which brings in Noto Sans as the last family.
        QTest::newRow("Latin extended") << QStringLiteral("Dvořák") << 400 << QStringList{"Public Sans", "Noto Sans"};
        // Tamil comes first in the text and leads; Devanagari follows Public Sans, and Ł adds Noto
        // Sans at the end.
        QTest::newRow("two scripts: the first leads")
            << QStringLiteral("தமிழ் and हिंदी, Łukasz")
                              << 400 << QStringList{"Noto Sans Tamil", "Public Sans", "Noto Sans Devanagari", "Noto Sans"};
        QTest::newRow("weight by its own family")
            << QStringLiteral("ਕੌਰ") << 500 << QStringList{"Noto Sans Gurmukhi Medium", "Public Sans Medium"};
        QTest::newRow("900 draws as 800") << QStringLiteral("ଓଡ଼ିଆ")
                                                            << 900
                                                            << QStringList{"Noto Sans Oriya ExtraBold", "Public Sans ExtraBold"};
        QTest::newRow("empty") << QString() << 400 << QStringList{"Public Sans"};
    }
    void familiesFor()
    {
        QFETCH(QString, text);
        QFETCH(int, weight);
        QFETCH(QStringList, families);
        // Comparing whole lists checks the order and the number of families, not just their
        // presence.
        QCOMPARE(Fonts::familiesFor(text, weight), families);
    }

    // Every character of a name in any of the scripts has a glyph, from a bundled font,
    // in every weight the roles use; the window shows them (screenshot beside the others).
    void namesInEveryScript()
    {
        ViewHarness view(QSize(1100, 1000));
        QByteArray qml = "import QtQuick\nimport QuillBay.Teacher.Ui\nColumn { x: 24; y: 16; spacing: 2\n";
        int index = 0;
        for (const auto &[script, name] : names()) {
            for (const char *role : {"bodyLarge", "titleMedium", "labelSmall"}) {
                // The first arg() fills %1; the second fills both uses of %2 and the text in %3 in
                // one pass. The name lands in a single-quoted QML string, so an entry in names()
                // must not contain an apostrophe.
                qml += QStringLiteral("QbText { objectName: 'name.%1.%2'; role: Qb.text.%2; text: '%3' }\n")
                                          .arg(index)
                                          .arg(QLatin1String(role), name)
                                          .toUtf8();
            }
            ++index;
        }
        qml += "Initials { name: 'राहुल शर्मा'; size: 48 }\n}\n";
        QVERIFY(view.load(qml));
        QVERIFY(view.show());

        // Restarts the count so that the object names match those generated above.
        index = 0;
        for (const auto &[script, name] : names()) {
            for (const char *role : {"bodyLarge", "titleMedium", "labelSmall"}) {
                auto *item = view.find<QQuickItem>(QStringLiteral("name.%1.%2").arg(index).arg(QLatin1String(role)));
                QVERIFY(item);
                const QFont font = item->property("font").value<QFont>();
                // Lays the name out again with the item's own font to get at its glyph runs. The
                // line is given no width, so it takes the whole text.
                QTextLayout layout(name, font);
                layout.beginLayout();
                layout.createLine();
                layout.endLayout();
                const QList<QGlyphRun> runs = layout.glyphRuns();
                QVERIFY(!runs.isEmpty());
                QList<QRawFont> used;
                for (const QGlyphRun &run : runs) {
                    const QString family = run.rawFont().familyName();
                    // A prefix match, so script and weight variants such as "Noto Sans Gurmukhi
                    // Medium" pass, while a system fallback font fails.
                    QVERIFY2(family.startsWith(QLatin1String("Public Sans")) || family.startsWith(QLatin1String("Noto Sans")),
                             qPrintable(
                                 QStringLiteral("%1 (%2): drawn in %3").arg(QLatin1String(script), QLatin1String(role), family)));
                    // Glyph 0 is the font's placeholder for a character it cannot draw.
                    QVERIFY2(!run.glyphIndexes().contains(0),
                             qPrintable(QStringLiteral("%1 (%2): a missing glyph in %3").arg(QLatin1String(script),
                                                                                             QLatin1String(role), family)));
                    used.append(run.rawFont());
                }
                // UCS-4 yields whole code points, so a character stored as a surrogate pair is
                // checked as one.
                for (const char32_t c : name.toUcs4()) {
                    // Spaces and invisible format characters, such as joiners, need no visible
                    // glyph.
                    if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format)
                        continue;
                    // A name may be split over several fonts, so support in one of the fonts used
                    // is enough. On failure the code point is padded to four hex digits, as in
                    // U+0939.
                    QVERIFY2(
                        std::any_of(used.cbegin(), used.cend(), [c](const QRawFont &raw) { return raw.supportsCharacter(c); }),
                        qPrintable(QStringLiteral("%1 (%2): U+%3 unsupported")
                                                      .arg(QLatin1String(script), QLatin1String(role))
                                                      .arg(uint(c), 4, 16, QLatin1Char('0'))));
                }
            }
            ++index;
        }

        QTest::qWait(200);
        const QString dir = QStringLiteral(QB_SCREENSHOT_DIR);
        // Creates missing parent directories too, and succeeds if the directory already exists.
        QDir().mkpath(dir);
        // save() returns false when the file cannot be written, which fails the test.
        QVERIFY(view.window.grabWindow().save(dir + QStringLiteral("/names-in-every-script.png")));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file, not
// in a header.
QB_TEST_MAIN(TestTypography)
#include "test_typography.moc"
