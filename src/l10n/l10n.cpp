/*
 * Builds the texts that hold a number, a name or a time. Counted texts hand their singular and
 * plural wording to Plural::english(), while many others join fixed words to the value or fill %1
 * and %2. None of the methods reads or changes object state, so the same arguments give the same
 * text, and a view must call again when a value changes.
 */
#include "l10n.h"

#include "plural.h"

L10n::L10n(QObject *parent)
    : QObject(parent)
{
}

QString L10n::questionsCount(int count)
{
    return Plural::english(count, QStringLiteral("1 question"), QStringLiteral("%1 questions"));
}

QString L10n::selectedSummary(int batches, int students)
{
    // The two counts are worded apart, as each needs its own singular: 1 and 30 give "1 batch · 30
    // students".
    return Plural::english(
        batches, QStringLiteral("1 batch"), QStringLiteral("%1 batches")) + QStringLiteral(" · ") + studentsCount(students);
}

QString L10n::secondsLeft(int seconds)
{
    return Plural::english(seconds, QStringLiteral("1 second left"), QStringLiteral("%1 seconds left"));
}

QString L10n::studentsCount(int count)
{
    return Plural::english(count, QStringLiteral("1 student"), QStringLiteral("%1 students"));
}

QString L10n::wholeCourseSummary(const QString &courseTitle)
{
    return QStringLiteral("All students of ") + courseTitle;
}

QString L10n::wholeCourseOptionHint(const QString &courseTitle)
{
    return QStringLiteral("Everyone enrolled in ") + courseTitle + QStringLiteral(", in a batch or not");
}

QString L10n::secondsEach(int seconds)
{
    return QString::number(seconds) + QStringLiteral(" s each");
}

QString L10n::secondsShort(int seconds)
{
    return QString::number(seconds) + QStringLiteral(" s");
}

QString L10n::autoStartAfter(int minutes)
{
    return Plural::english(minutes, QStringLiteral("By itself after 1 minute"), QStringLiteral("By itself after %1 minutes"));
}

QString L10n::autoNextHint(int seconds)
{
    return QStringLiteral("After ") + QString::number(seconds)
                          + QStringLiteral(" seconds on the answer. After the last question, the results.");
}

// countdown is ready-made text, here and in the three methods below, so the caller sets its form
// and calls again for each tick.
QString L10n::autoStartIn(const QString &countdown)
{
    return QStringLiteral("Question 1 in ") + countdown;
}
QString L10n::autoRevealIn(const QString &countdown)
{
    return QStringLiteral("Answer in ") + countdown;
}
QString L10n::autoNextIn(const QString &countdown)
{
    return QStringLiteral("Next question in ") + countdown;
}
QString L10n::autoFinishIn(const QString &countdown)
{
    return QStringLiteral("Results in ") + countdown;
}

QString L10n::runsCount(int count)
{
    // The fourth text is for a test with no runs, where "Run 0 times" would read badly.
    return Plural::english(count, QStringLiteral("Run once"), QStringLiteral("Run %1 times"), QStringLiteral("Not run yet"));
}

QString L10n::lastRun(const QString &relativeTime)
{
    return QStringLiteral("last ") + relativeTime;
}

QString L10n::joinedOf(int joined, int invited)
{
    // The first arg() fills %1 and the second %2, so the order of the calls matters: 12 and 30
    // give "12 of 30 joined".
    return QStringLiteral("%1 of %2 joined").arg(joined).arg(invited);
}

QString L10n::tookPart(int count)
{
    return Plural::english(count, QStringLiteral("1 took part"), QStringLiteral("%1 took part"));
}

QString L10n::averageScore(const QString &percent)
{
    // percent comes without its sign: "72" gives "Average 72%".
    return QStringLiteral("Average ") + percent + QStringLiteral("%");
}
QString L10n::correctPercent(const QString &percent)
{
    return percent + QStringLiteral("% correct");
}

QString L10n::questionOf(int number, int total)
{
    return QStringLiteral("Question %1 of %2").arg(number).arg(total);
}

QString L10n::answeredOf(int answered, int total)
{
    return QStringLiteral("Answered %1 / %2").arg(answered).arg(total);
}

QString L10n::correctAnswerIs(const QString &answer)
{
    return QStringLiteral("Correct answer: ") + answer;
}
QString L10n::optionLetter(int index)
{
    // index counts from 0 and is added to the code of 'A', so 2 gives "C". The alphabet ends at
    // 25, which gives "Z".
    return QString(QChar(char16_t(u'A' + index)));
}
QString L10n::correctCount(int count)
{
    return QStringLiteral("Correct ") + QString::number(count);
}
QString L10n::wrongCount(int count)
{
    return QStringLiteral("Wrong ") + QString::number(count);
}
QString L10n::noAnswerCount(int count)
{
    return QStringLiteral("No answer ") + QString::number(count);
}
QString L10n::points(int count)
{
    return QString::number(count) + QStringLiteral(" pts");
}
QString L10n::streakValue(int count)
{
    return QString::number(count) + QStringLiteral(" correct in a row");
}
QString L10n::fastestValue(const QString &seconds)
{
    return seconds + QStringLiteral(" s per correct answer");
}

QString L10n::sentAgain(int count)
{
    // With no invite to send, nobody was left waiting, hence the wording for zero.
    return Plural::english(count,
                           QStringLiteral("Invite sent again to 1 student"),
                                          QStringLiteral("Invite sent again to %1 students"),
                                                         QStringLiteral("Everyone has joined"));
}

QString L10n::reportSaved(const QString &filePath)
{
    return QStringLiteral("Report saved: ") + filePath;
}

QString L10n::nextQuestionOf(int number, int total)
{
    return QStringLiteral("Next: question %1 of %2; its text comes when it opens").arg(number).arg(total);
}

QString L10n::notAnsweredCount(int count)
{
    return Plural::english(
        count, QStringLiteral("1 gave no answer"), QStringLiteral("%1 gave no answer"), QStringLiteral("Everyone answered"));
}

QString L10n::notAnsweredYet(int count)
{
    return Plural::english(count,
                           QStringLiteral("1 has not answered yet; names come with the reveal"),
                                          QStringLiteral("%1 have not answered yet; names come with the reveal"),
                                                         QStringLiteral("Everyone has answered"));
}

QString L10n::secondsAgo(int seconds)
{
    return QStringLiteral("%1 s ago").arg(seconds);
}

QString L10n::placeName(int place, const QString &name, int points)
{
    // Built once, on the first call, and kept for later ones.
    static const QString ordinals[] = {QStringLiteral("1st"), QStringLiteral("2nd"), QStringLiteral("3rd")};
    // The range test comes before the array read, which must stay within 0 to 2: place 2 reads
    // ordinals[1], "2nd", while place 4 skips the array and gives "4th".
    const QString ordinal = place >= 1 && place <= 3 ? ordinals[place - 1] : QString::number(place) + QStringLiteral("th");
    // The name is joined on rather than passed through arg(), so a "%1" inside it stays plain text
    // and cannot swallow the points.
    return ordinal
        + QStringLiteral(", ") + name
                         + QStringLiteral(", ") + Plural::english(points, QStringLiteral("1 point"), QStringLiteral("%1 points"));
}
