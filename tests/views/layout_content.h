/*
 * Supplies fixed sample texts in three scripts and stretches them to the count or length a layout
 * test asks for. textsOf hands out one set per script, built once and shared by reference. namesOf
 * draws on that set for a class of any size, while filled works on whatever string it is given.
 * Nothing here is random, so the same arguments give the same screen content in every run.
 */
#pragma once

#include "live/host_payloads.h"

#include <nlohmann/json.hpp>
#include <QStringList>

// What a real class brings to the screens: names and texts in the scripts of its students,
// long titles, six options, 140-character questions.
namespace LayoutContent {

enum class Script { Latin, Devanagari, Tamil };

// The result ends up in LayoutScenes::Cell::name and from there in folder names, so it stays plain
// lower-case ASCII.
inline QString scriptName(Script script)
{
    switch (script) {
    case Script::Latin:
        return QStringLiteral("latin");
    case Script::Devanagari:
        return QStringLiteral("devanagari");
    case Script::Tamil:
        return QStringLiteral("tamil");
    }
    // Reached only by a value outside the enum. The switch has no default, which lets the compiler
    // warn when a new script is not handled.
    return {};
}

struct Texts {
    // Ten per script, long and short mixed. Callers also index the list directly: the batches in
    // the layout scenes take the first six, so a shorter list would break them.
    QStringList names;
    QString title;
    QString course;
    QString question;
    // Six per script, the most a question can show before questionOf starts to repeat texts.
    QStringList options;
    QString passage;
};

// The returned reference stays valid until the program ends, because the sets are function-local
// statics. That is why LayoutScenes::Program can keep it as a member. The first call builds all
// three sets, whichever script it asks for.
inline const Texts &textsOf(Script script)
{
    // Accented letters and a hyphenated double name are included, so that even this set goes
    // beyond plain ASCII in height and width.
    static const Texts latin{{QStringLiteral("Dhruv Malhotra"),
        QStringLiteral("Nguyễn Thị Minh Khai"),
            QStringLiteral("Asha Verma"),
                QStringLiteral("Maximiliana Okonkwo-Delacroix"),
                    QStringLiteral("Ben Thomas"),
                        QStringLiteral("Chitra Rao"),
                            QStringLiteral("Zoë Ångström"),
                                QStringLiteral("Farhan Siddiqui"), QStringLiteral("Li Wei"), QStringLiteral("Gabriela Fernández-Castillo")},
                                    QStringLiteral("Kinematics Quick Check"),
                                        QStringLiteral("JEE Physics 2026"),
                                            QStringLiteral("A ball is thrown straight up at 20 m/s. Which quantities are zero at the top of its flight?"),
                                                {QStringLiteral("Its velocity only"),
                                                    QStringLiteral("Its acceleration only"),
                                                        QStringLiteral("Both"),
                                                            QStringLiteral("Neither"),
                                                                           QStringLiteral("Its kinetic energy and its velocity"),
                                                                                          QStringLiteral("It depends on g")},
                                                                           QStringLiteral("Air resistance is small enough to ignore. Take g as 10 m/s² downwards throughout the flight.")};
    // Vowel signs above and below the letters need more line height than Latin text. Digits and
    // the Latin "g" stand inside the sentences, so one line can mix fonts.
    static const Texts devanagari{{QStringLiteral("आराध्या शर्मा"),
        QStringLiteral("विहान मल्होत्रा"),
            QStringLiteral("अनन्या कुलकर्णी"),
                QStringLiteral("श्रेयस देशपांडे"),
                    QStringLiteral("ऋतिका चतुर्वेदी"),
                        QStringLiteral("प्रियांशु त्रिपाठी"),
                            QStringLiteral("क्षितिज श्रीवास्तव"),
                                QStringLiteral("ज्ञानेश्वरी पाटील"), QStringLiteral("दिव्या"), QStringLiteral("हर्षवर्धन बंद्योपाध्याय")},
                                    QStringLiteral("गतिकी त्वरित जाँच — अध्याय 3"),
                                        QStringLiteral("भौतिकी जेईई 2026"),
                                            QStringLiteral("एक गेंद को 20 मी/से की चाल से सीधे ऊपर फेंका गया। उच्चतम बिंदु पर कौन-सी राशियाँ शून्य होती हैं?"),
                                                {QStringLiteral("केवल वेग"),
                                                    QStringLiteral("केवल त्वरण"),
                                                        QStringLiteral("दोनों"),
                                                            QStringLiteral("कोई नहीं"),
                                                                           QStringLiteral("गतिज ऊर्जा और वेग"),
                                                                                          QStringLiteral("यह g पर निर्भर है")},
                                                                           QStringLiteral("वायु का प्रतिरोध नगण्य है। पूरी उड़ान में g को 10 मी/से² नीचे की ओर लें।")};
    // Long words with no space inside them leave few places to break a line, which is hard on
    // narrow buttons and name lists.
    static const Texts tamil{{QStringLiteral("அருண்மொழி சுப்பிரமணியன்"),
        QStringLiteral("கயல்விழி ராஜேந்திரன்"),
            QStringLiteral("தமிழ்செல்வி முருகேசன்"),
                QStringLiteral("விக்னேஷ் பாலசுப்ரமணியம்"),
                    QStringLiteral("நிலா கார்த்திகேயன்"),
                        QStringLiteral("இளங்கோ வெங்கடேசன்"),
                            QStringLiteral("பூங்குழலி"),
                                QStringLiteral("செந்தாமரைக்கண்ணன் நடராஜன்"), QStringLiteral("மதி"), QStringLiteral("ஸ்ரீநிதி ஐயர்")},
                                    QStringLiteral("இயக்கவியல் விரைவு சோதனை — பாடம் 3"),
                                        QStringLiteral("இயற்பியல் ஜேஇஇ 2026"),
                                            QStringLiteral("ஒரு பந்து 20 மீ/வி வேகத்தில் நேராக மேலே எறியப்படுகிறது. உச்சியில் எந்த அளவுகள் பூஜ்யம்?"),
                                                {QStringLiteral("திசைவேகம் மட்டும்"),
                                                    QStringLiteral("முடுக்கம் மட்டும்"),
                                                        QStringLiteral("இரண்டும்"),
                                                            QStringLiteral("எதுவும் இல்லை"),
                                                                           QStringLiteral("இயக்க ஆற்றலும் திசைவேகமும்"),
                                                                                          QStringLiteral("g-ஐப் பொறுத்தது")},
                                                                           QStringLiteral("காற்றின் தடை புறக்கணிக்கத்தக்கது. பறப்பு முழுவதும் g = 10 மீ/வி² கீழ்நோக்கி.")};
    switch (script) {
    case Script::Latin:
        return latin;
    case Script::Devanagari:
        return devanagari;
    case Script::Tamil:
        return tamil;
    }
    // A reference has to refer to something, so a value outside the enum gets the Latin set.
    return latin;
}

// `count` names of the script, numbered past the first round so that each is one student.
inline QStringList namesOf(Script script, int count)
{
    const QStringList &pool = textsOf(script).names;
    QStringList names;
    // With ten names in the pool, index 3 gives the plain fourth name, index 13 the same name with
    // " 1" and index 23 with " 2". A count of 0 gives an empty list.
    for (int i = 0; i < count; ++i)
        names << pool[i % pool.size()] + (i >= pool.size() ? QStringLiteral(" ") + QString::number(i / pool.size()) : QString());
    return names;
}

// Exactly `length` characters of `text`, repeated as needed.
inline QString filled(const QString &text, int length = 140)
{
    // The length is counted in UTF-16 units, as QString::size does, so a vowel sign counts on its
    // own. A 22-unit title filled to 90 grows to 45, 68 and 91 units and is then cut to 90. A text
    // already longer than `length` is only cut.
    QString out = text;
    while (out.size() < length)
        out += u' ' + text;
    return out.left(length);
}

} // namespace LayoutContent
