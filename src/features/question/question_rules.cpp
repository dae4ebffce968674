/*
 * Turns the state of a question into what its view shows: the grid's shape, sizes, fills, colours
 * and lines of text. The functions are static and keep nothing between calls, so they can be
 * called in whatever order suits the view. Some build on others: gridRows starts from gridColumns,
 * pictureHeight from pictureMaxHeight, and the look chosen by tileLook is what tileFill and
 * optionName take.
 */
#include "question_rules.h"

#include "core/number_text.h"
#include "l10n/l10n.h"
#include "ui/tokens.h"

#include <algorithm>
#include <iterator>

int QuestionRules::gridColumns(int options)
{
    // A count of zero or less gives 0 columns, 1 gives 1, and 2 or more give 2.
    return options <= 2 ? std::max(options, 0) : 2;
}

int QuestionRules::gridRows(int options)
{
    const int columns = std::max(gridColumns(options), 1);
    // Rounds up: 5 options in 2 columns give (5 + 1) / 2 = 3 rows. The divisor is held at 1 or
    // more, so no options give 0 rows instead of a division by zero.
    return (std::max(options, 0) + columns - 1) / columns;
}

double QuestionRules::rowHeight(double areaHeight, int rows, double gap, double floor)
{
    const int shared = std::max(rows, 1);
    // Three rows sharing 400 with gaps of 18 get (400 - 36) / 3, about 121 each. The upper bound
    // follows a floor above 150 because std::clamp requires that its bounds are not reversed.
    return std::clamp((areaHeight - (shared - 1) * gap) / shared, floor, std::max(floor, maxRowHeight));
}

int QuestionRules::questionTextSize(const QString &text)
{
    // The size counts UTF-16 units, not visible characters: 140 still give 44, 141 give 34.
    return text.size() >= longTextFrom ? 34 : 44;
}

int QuestionRules::shownTotal(int runTotal, int questionTotal)
{
    return runTotal >= 1 ? runTotal : questionTotal;
}

QuestionRules::Hint QuestionRules::hintOf(QuestionType::Value type)
{
    switch (type) {
    case QuestionType::Multi:
        return MultiHint;
    case QuestionType::Numeric:
        return NumericHint;
    case QuestionType::Single:
    case QuestionType::TrueFalse:
        break;
    }
    return NoHint;
}

int QuestionRules::meterOf(const AnsweredCount &answered, int joined)
{
    return answered.of >= 1 ? answered.of : joined;
}

double QuestionRules::meterFill(int count, int of)
{
    // The cast comes before the division, as whole numbers would drop the fraction: 3 of 4 gives
    // 0.75. A count above the total stays at 1.
    return of <= 0 ? 0.0 : std::clamp(double(count) / of, 0.0, 1.0);
}

double QuestionRules::ringFraction(qint64 remainingMs, int timeLimitMs)
{
    return timeLimitMs <= 0 ? 0.0 : std::clamp(double(remainingMs) / timeLimitMs, 0.0, 1.0);
}

QuestionRules::RingTone QuestionRules::ringTone(bool done, int seconds)
{
    if (done)
        return Done;
    // Exactly 5 seconds is already Hurry; 6 is still Calm.
    return seconds > tickFrom ? Calm : Hurry;
}

QuestionRules::TileLook QuestionRules::tileLook(bool revealed, const RevealInfo &reveal, const QString &optionId)
{
    if (!revealed)
        return Plain;
    // An option outside the correct ones is Wrong even if nobody picked it.
    return reveal.correctOptionIds.contains(optionId) ? Correct : Wrong;
}

QColor QuestionRules::tileFill(TileLook look, int index)
{
    switch (look) {
    case Plain:
        break;
    case Correct:
        return QColor::fromRgba(Tokens::correct);
    case Wrong:
        return QColor::fromRgba(Tokens::stagePanel);
    }
    constexpr int colours = int(std::size(Tokens::optionColors));
    // The remainder keeps the sign of the index in C++, so it is shifted and taken again: with 4
    // colours, say, index -1 becomes (-1 + 4) % 4 = 3, and 5 becomes 1.
    return QColor::fromRgba(Tokens::optionColors[((index % colours) + colours) % colours]);
}

int QuestionRules::pickedCount(const RevealInfo &reveal, const QString &optionId)
{
    return int(reveal.pickedBy(optionId).size());
}

QString QuestionRules::numericLine(bool revealed, const RevealInfo &reveal)
{
    if (!revealed)
        return L10n::studentsTypeANumber();
    if (!reveal.correctNumeric)
        return L10n::revealAnswer();
    return L10n::correctAnswerIs(NumberText::shortest(*reveal.correctNumeric));
}

bool QuestionRules::showsWhoAnswered(bool revealed, double width)
{
    return revealed && width >= 1100;
}

double QuestionRules::whoAnsweredWidth(double width)
{
    // A width of 1100 gives 374; the limit of 520 takes over from about 1530.
    return std::min(0.34 * width, 520.0);
}

QString QuestionRules::optionName(int index, const QString &text, TileLook look, int count)
{
    const QString named = L10n::optionLetter(index) + QStringLiteral(", ") + text;
    switch (look) {
    case Plain:
        break;
    case Correct:
        return named + QStringLiteral(", ") + L10n::pickedCount(count) + QStringLiteral(", ") + L10n::correctWord();
    case Wrong:
        return named + QStringLiteral(", ") + L10n::pickedCount(count) + QStringLiteral(", ") + L10n::wrongWord();
    }
    return named;
}

QColor QuestionRules::groupColor(WhoAnsweredKind::Value kind)
{
    switch (kind) {
    case WhoAnsweredKind::CorrectOption:
    case WhoAnsweredKind::NumericCorrect:
        return QColor::fromRgba(Tokens::correct);
    case WhoAnsweredKind::OtherOption:
    case WhoAnsweredKind::NumericWrong:
        return QColor::fromRgba(Tokens::coral);
    case WhoAnsweredKind::NoAnswer:
        break;
    }
    return QColor::fromRgba(Tokens::stageMuted);
}

QColor QuestionRules::ringColor(RingTone tone)
{
    switch (tone) {
    case Calm:
        return QColor::fromRgba(Tokens::aqua);
    case Hurry:
        return QColor::fromRgba(Tokens::coral);
    case Done:
        break;
    }
    return QColor::fromRgba(Tokens::stageMuted);
}

double QuestionRules::pictureMaxHeight(double givenHeight)
{
    return std::clamp(givenHeight, 120.0, 420.0);
}

double QuestionRules::passageHeight(double wanted, double viewHeight, double room, double floor)
{
    // In a view 1000 high with ample room and a floor of 96, a wanted 300 is cut to 220, while a
    // wanted 50 passes whole because the bar drops to 50 with it. With only 60 of room, the wanted
    // 300 falls below 96 and gives 0.
    const double height = std::min({wanted, 0.22 * viewHeight, room});
    // A passage shorter than the floor is still shown when it is shown whole.
    return height >= std::min(floor, wanted) && height > 0 ? height : 0;
}

double QuestionRules::pictureHeight(double viewHeight, double room, double floor)
{
    // A view 1000 high asks for 300; one 300 high asks for 90, which pictureMaxHeight lifts to
    // 120. The room is applied last, so that lift can't push the picture past what is left.
    const double height = std::min(pictureMaxHeight(0.3 * viewHeight), room);
    return height >= floor ? height : 0;
}

QSizeF QuestionRules::pictureSize(double naturalWidth, double naturalHeight, double maxHeight, double maxWidth)
{
    if (naturalWidth <= 0 || naturalHeight <= 0)
        return {};
    // A column not laid out yet has no width: the picture then takes none, never a negative one.
    const double scale
        = std::clamp(std::min({1.0, std::min(520.0, maxWidth) / naturalWidth, maxHeight / naturalHeight}), 0.0, 1.0);
    // One factor for both sides keeps the proportions: 1040 by 600 in a box 520 wide and 420 high
    // scales by min(1, 0.5, 0.7) = 0.5 to 520 by 300.
    return {naturalWidth * scale, naturalHeight * scale};
}
