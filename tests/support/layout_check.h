#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QQuickItem;
class QQuickWindow;

// What a class or a teacher would miss on a window as it is drawn now: text that is elided
// or cut, controls off the window or under something else, stage text too small to read from
// the back row, and controls a screen reader cannot name or calls by the wrong role.
namespace LayoutCheck {

struct Fault {
    enum Kind { Cut, Elided, Unreachable, Covered, Small, Unnamed, WrongRole, Scrolls, Control };
    Kind kind;
    QString where; // the item: its key, or its type and text
    QString detail;

    QString toString() const;
};

struct Options {
    // Items under this one are on the stage: their text is read from across the room.
    QQuickItem *stage = nullptr;
    // Keys (or key prefixes ending in '*') of items the class must see whole without scrolling.
    QStringList mustShow;
    double stageTextFloor = 18;
    // The class's own window: any control on it is one of the teacher's on the wrong screen.
    bool noControls = false;
};

// The options for a page on the stage, with the keys the class must see whole.
inline Options onStage(QQuickItem *stage, QStringList mustShow = {})
{
    Options options;
    options.stage = stage;
    options.mustShow = std::move(mustShow);
    return options;
}

// Walks every shown item of `window`, pop-ups included. Text that may elide says so with a
// property `elideAllowed: true` and carries its full text as its accessible name (and tooltip);
// text that only pictures something written out nearby (an avatar's initials) says
// `decorative: true` and may be smaller than the stage's floor.
QList<Fault> run(QQuickWindow *window, const Options &options = {});

QString describe(const QList<Fault> &faults);

} // namespace LayoutCheck
