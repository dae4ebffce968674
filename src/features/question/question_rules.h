#pragma once

#include "app_export.h"
#include "live/host_payloads.h"
#include "who_answered.h"

#include <QColor>
#include <QSizeF>

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the question view shows when: the option grid's shape, the text size, the ring's
// colour and fill, the tiles' looks after the reveal, the numeric panel's line, and the
// figures' spoken names.
class QB_APP_EXPORT QuestionRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int optionGap READ gap CONSTANT)
    Q_PROPERTY(double minRowHeight READ rowFloor CONSTANT)
    Q_PROPERTY(int tickFrom READ ticksFrom CONSTANT)

public:
    enum TileLook { Plain, Correct, Wrong };
    Q_ENUM(TileLook)
    enum RingTone { Calm, Hurry, Done };
    Q_ENUM(RingTone)
    enum Hint { NoHint, MultiHint, NumericHint };
    Q_ENUM(Hint)

    static constexpr int optionGap = 18;
    static constexpr double minRowHeight = 72;
    static constexpr double maxRowHeight = 150;
    static constexpr int longTextFrom = 141;
    static constexpr int tickFrom = 5;

    using QObject::QObject;

    static int gap() { return optionGap; }
    static double rowFloor() { return minRowHeight; }
    static int ticksFrom() { return tickFrom; }

    Q_INVOKABLE static int gridColumns(int options);
    Q_INVOKABLE static int gridRows(int options);
    // The height of each row when `rows` share `areaHeight`, kept readable and never huge.
    // A low window lowers the floor (`floor`) so that every row stays on the stage; long
    // options raise it (and the ceiling with it) so that their text fits.
    Q_INVOKABLE static double rowHeight(double areaHeight, int rows, double gap = optionGap, double floor = minRowHeight);

    // Long questions drop a size so that they still fit above the options.
    Q_INVOKABLE static int questionTextSize(const QString &text);
    // The run's count when it knows it, else the question's own.
    Q_INVOKABLE static int shownTotal(int runTotal, int questionTotal);
    Q_INVOKABLE static Hint hintOf(QuestionType::Value type);

    Q_INVOKABLE static int meterOf(const AnsweredCount &answered, int joined);
    // The answered bar's fill, 0…1.
    Q_INVOKABLE static double meterFill(int count, int of);

    // The ring's fill, 0…1; a question without a limit shows an empty ring.
    Q_INVOKABLE static double ringFraction(qint64 remainingMs, int timeLimitMs);
    Q_INVOKABLE static RingTone ringTone(bool done, int seconds);

    Q_INVOKABLE static TileLook tileLook(bool revealed, const RevealInfo &reveal, const QString &optionId);
    // Before the reveal the option's own colour; after it green when right, the panel's when not.
    Q_INVOKABLE static QColor tileFill(TileLook look, int index);
    Q_INVOKABLE static int pickedCount(const RevealInfo &reveal, const QString &optionId);

    // The numeric panel's line: before the reveal, after it without a value, or the value.
    Q_INVOKABLE static QString numericLine(bool revealed, const RevealInfo &reveal);

    // Who answered what takes the right of the body only when there is room for it.
    Q_INVOKABLE static bool showsWhoAnswered(bool revealed, double width);
    Q_INVOKABLE static double whoAnsweredWidth(double width);

    Q_INVOKABLE static QColor groupColor(WhoAnsweredKind::Value kind);
    Q_INVOKABLE static QColor ringColor(RingTone tone);

    // The picture box's height: the height it is given, held within 120…420.
    Q_INVOKABLE static double pictureMaxHeight(double givenHeight);

    // Above the question, the passage and, beside the question's text, the picture take
    // their shares of the view's height (0.22 and 0.3) out of `room`, what the body has left
    // once the answers and a line of the question have theirs: the passage first, as it is
    // read first. Each shrinks to what is left, and goes (0) only when shrunk below `floor`,
    // where it would show too little to be read.
    Q_INVOKABLE static double passageHeight(double wanted, double viewHeight, double room, double floor);
    Q_INVOKABLE static double pictureHeight(double viewHeight, double room, double floor = minPictureHeight);
    static constexpr double minPictureHeight = 96;
    // The picture whole inside its box, scaled down to fit and never enlarged.
    Q_INVOKABLE static QSizeF pictureSize(double naturalWidth, double naturalHeight, double maxHeight, double maxWidth = 520);

    // "A, Newton's law, 12 picked, correct".
    Q_INVOKABLE static QString optionName(int index, const QString &text, TileLook look, int count);
};
