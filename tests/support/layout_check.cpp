/*
 * Walks the visible items of a window and collects a list of faults in how they are drawn, reached
 * and announced. Walk::run() picks the starting item, visit() decides which checks an item gets,
 * and each check appends through add(). The helpers above the class answer geometry and press
 * questions in scene coordinates, so items under different parents can be compared. Types are
 * recognised by class name and values read as dynamic properties, which give an invalid or zero
 * value where an item lacks them.
 */
#include "layout_check.h"

#include <QAccessible>
#include <QFont>
#include <QLineF>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <functional>
#include <optional>

namespace LayoutCheck {
namespace {

constexpr qreal slack = 1.5; // anti-aliasing and rounding of fractional layouts

bool isA(const QObject *object, const char *type)
{
    return object && object->inherits(type);
}

// Takes a rectangle in the item's own coordinates, so text can be measured where it is drawn and
// not by its box.
QRectF sceneRect(const QQuickItem *item, const QRectF &local)
{
    return item->mapRectToScene(local);
}

QRectF sceneRect(const QQuickItem *item)
{
    return sceneRect(item, QRectF(0, 0, item->width(), item->height()));
}

bool inside(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack && inner.right() <= outer.right() + slack
        && inner.bottom() <= outer.bottom() + slack;
}

// Measures how long a line of 100 units becomes in the scene, which takes in the scale of all
// ancestors: inside a parent scaled to 0.5 it becomes 50, giving 0.5.
qreal sceneScale(const QQuickItem *item)
{
    return QLineF(item->mapToScene(QPointF(0, 0)), item->mapToScene(QPointF(0, 100))).length() / 100;
}

QString nameOf(const QQuickItem *item)
{
    if (!item)
        return QStringLiteral("?");
    const QString text = item->property("text").toString().simplified();
    QString key;
    // An item without a key borrows that of its nearest named ancestor; only when there is none
    // does the class name stand in.
    for (const QQuickItem *at = item; at && key.isEmpty(); at = at->parentItem())
        key = at->objectName();
    QString where = key.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : key;
    if (!text.isEmpty())
        where += QStringLiteral(" \"%1\"").arg(text.size() > 40 ? text.left(40) + u'…' : text);
    return where;
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
    return node ? node->text(QAccessible::Name) : QString();
}

bool isEnabled(const QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (!item->isEnabled())
            return false;
    }
    return true;
}

// Visits a parent before its children. A hidden or fully transparent item ends the descent, so its
// whole subtree is skipped, whatever the children say of themselves.
void forEachShown(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
{
    if (!item || !item->isVisible() || item->opacity() <= 0.01)
        return;
    visit(item);
    for (QQuickItem *child : item->childItems())
        forEachShown(child, visit);
}

// Handlers are plain objects, not items, so they are found in children() and not in childItems().
bool hasTapHandler(const QQuickItem *item)
{
    const auto children = item->children();
    return std::any_of(children.begin(), children.end(), [](const QObject *child) {
        return isA(child, "QQuickTapHandler") && child->property("enabled").toBool();
    });
}

bool acceptsPress(const QQuickItem *item)
{
    // These span large areas and would otherwise be found as the target in place of what is
    // pressed, and count as covering it.
    if (isA(item, "QQuickFlickable") || isA(item, "QQuickOverlay"))
        return false;
    return (item->acceptedMouseButtons() & Qt::LeftButton) || hasTapHandler(item);
}

// The item a press at `point` (scene) reaches first, as Qt delivers it: the topmost visible,
// enabled item that takes presses, children above their parent unless below it in z.
QQuickItem *pressTarget(QQuickItem *item, QPointF point)
{
    if (!item->isVisible() || !item->isEnabled())
        return nullptr;
    const QPointF local = item->mapFromScene(point);
    // Only a clipping item rules out its children here; without clipping, a child may reach past
    // its parent and still take the press.
    if (item->clip() && !item->contains(local))
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    // The sort is stable so that siblings of equal z keep their order, and the reverse walk then
    // tries the later one first. Children a, b, c with z 0, 1, 0 sort to a, c, b and are tried as
    // b, c, a.
    std::stable_sort(children.begin(), children.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->z() < 0)
            continue;
        if (QQuickItem *found = pressTarget(*it, point))
            return found;
    }
    if (acceptsPress(item) && item->contains(local))
        return item;
    // Children with a negative z lie behind their parent, so they get their turn only after the
    // item itself has declined.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->z() >= 0)
            continue;
        if (QQuickItem *found = pressTarget(*it, point))
            return found;
    }
    return nullptr;
}

bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// A flickable that lets its content be scrolled shows a visible scroll bar for it.
bool showsScrollBar(const QQuickItem *flickable)
{
    // The bar is looked for among the flickable's direct child items. A size below 1 means that
    // part of the content is out of view; a bar that is not always on counts only while it is
    // active.
    const auto children = flickable->childItems();
    return std::any_of(children.begin(), children.end(), [](const QQuickItem *child) {
        constexpr int alwaysOn = 2; // ScrollBar.AlwaysOn
        return isA(child, "QQuickScrollBar") && child->isVisible() && child->opacity() > 0.01
            && child->property("size").toReal() < 1
            && (child->property("policy").toInt() == alwaysOn || child->property("active").toBool());
    });
}

bool overflows(const QQuickItem *flickable)
{
    return flickable->property("contentHeight").toReal() > flickable->height() + slack
        || flickable->property("contentWidth").toReal() > flickable->width() + slack;
}

// Where the text is drawn, in the item's coordinates: its lines can reach past its box.
QRectF drawnRect(const QQuickItem *text)
{
    const qreal width = text->property("contentWidth").toReal();
    const qreal height = text->property("contentHeight").toReal();
    const int horizontal = text->property("effectiveHorizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    // Negative when the text is wider than its box: 120 units centred in 100 start at -10, and
    // aligned right at -20. The overflow then shows on the side where it is drawn.
    qreal x = 0;
    if (horizontal & Qt::AlignRight)
        x = text->width() - width;
    else if (horizontal & Qt::AlignHCenter)
        x = (text->width() - width) / 2;
    qreal y = 0;
    if (vertical & Qt::AlignBottom)
        y = text->height() - height;
    else if (vertical & Qt::AlignVCenter)
        y = (text->height() - height) / 2;
    return QRectF(x, y, width, height);
}

// A pattern ending in '*' matches by prefix, so "row*" takes "row3" and "row"; any other pattern
// must equal the key.
bool matches(const QString &key, const QStringList &patterns)
{
    return std::any_of(patterns.begin(), patterns.end(), [&key](const QString &pattern) {
        return pattern.endsWith(u'*') ? key.startsWith(pattern.chopped(1)) : key == pattern;
    });
}

// One pass over one window. The options are held by reference and must outlive the object; the
// bounds are taken at construction, so the window must not be resized before run() ends.
class Walk
{
public:
    Walk(QQuickWindow *window, const Options &options)
        : m_window(window)
        , m_options(options)
        , m_bounds(0, 0, window->width(), window->height())
    {
    }

    QList<Fault> run()
    {
        QQuickItem *root = m_window->contentItem();
        // With a modal pop-up open, only its subtree is visited, since items behind it would be
        // reported as covered. Bounds and press targets still refer to the whole window.
        QQuickItem *modal = topModal(root);
        forEachShown(modal ? modal : root, [this](QQuickItem *item) { visit(item); });
        return m_faults;
    }

private:
    // The open modal pop-up on top: all a teacher can reach while it is open.
    static QQuickItem *topModal(QQuickItem *root)
    {
        // The pop-up's `modal` property sits on the item's parent object, not on the item. On
        // equal z the one visited later wins.
        QQuickItem *top = nullptr;
        forEachShown(root, [&top](QQuickItem *item) {
            if (isA(item, "QQuickPopupItem") && item->parent() && item->parent()->property("modal").toBool()
                && (!top || item->z() >= top->z()))
                top = item;
        });
        return top;
    }

    void add(Fault::Kind kind, QQuickItem *item, const QString &detail) { m_faults.append(Fault{kind, nameOf(item), detail}); }

    // The checks are independent, so one item can yield several faults.
    void visit(QQuickItem *item)
    {
        if (isA(item, "QQuickFlickable") && item->property("interactive").toBool() && overflows(item) && !showsScrollBar(item))
            add(Fault::Scrolls, item, QStringLiteral("scrolls without a scroll bar"));
        if (!item->objectName().isEmpty() && matches(item->objectName(), m_options.mustShow))
            checkWhole(item);
        if (isA(item, "QQuickText"))
            checkText(item);
        // The control can be another item than the one visited, such as the parent of a mouse
        // area.
        if (QQuickItem *control = controlOf(item))
            checkControl(control);
    }

    // Seen whole, without scrolling: inside the window and every clipping ancestor.
    void checkWhole(QQuickItem *item)
    {
        const QRectF rect = sceneRect(item);
        if (!inside(rect, m_bounds)) {
            add(Fault::Cut, item, QStringLiteral("not whole in the window"));
            return;
        }
        for (QQuickItem *at = item->parentItem(); at; at = at->parentItem()) {
            if (at->clip() && !inside(rect, sceneRect(at))) {
                add(Fault::Cut, item, QStringLiteral("scrolled or cut by %1").arg(nameOf(at)));
                return;
            }
        }
    }

    void checkText(QQuickItem *text)
    {
        const QString content = text->property("text").toString();
        // An icon is a glyph by its ligature name, not text anyone reads.
        const bool icon = text->property("name").toString() == content && text->property("size").isValid();
        if (content.trimmed().isEmpty() || icon)
            return;
        if (text->property("truncated").toBool() && !mayElide(text, content))
            add(Fault::Elided, text, QStringLiteral("elided"));
        const QRectF drawn = drawnRect(text);
        const QRectF box(0, 0, text->width(), text->height());
        // With the slack added, text may pass its box by 2.5 units: in a box 100 wide,
        // left-aligned text of 102 passes and 103 is a fault. Truncated text is left to the
        // eliding check above.
        if (!text->property("truncated").toBool() && !inside(drawn, box.adjusted(-1, -1, 1, 1)))
            add(Fault::Cut, text,
                QStringLiteral("overflows its box (%1×%2 in %3×%4)")
                                   .arg(drawn.width(), 0, 'f', 0)
                                   .arg(drawn.height(), 0, 'f', 0)
                                   .arg(box.width(), 0, 'f', 0)
                                   .arg(box.height(), 0, 'f', 0));
        // Uses the drawn rectangle, as a box can fit inside a clip while its text does not.
        if (std::optional<QString> cut = cutBy(text, sceneRect(text, drawn)))
            add(Fault::Cut, text, *cut);
        if (m_options.stage && isAncestor(m_options.stage, text) && !text->property("decorative").toBool())
            checkSize(text);
    }

    // Eliding is intended only where the whole text stays reachable: as the accessible name
    // of the text or of the element that holds it.
    static bool mayElide(QQuickItem *text, const QString &content)
    {
        if (!text->property("elideAllowed").toBool())
            return false;
        // The name must equal the full text exactly; a name that merely contains it does not
        // count.
        for (QQuickItem *at = text; at; at = at->parentItem()) {
            if (accessibleName(at) == content)
                return true;
        }
        return false;
    }

    // Text the window or a clipping ancestor cuts; text scrolled away in a list with a scroll
    // bar is not cut, it is further down.
    std::optional<QString> cutBy(QQuickItem *item, const QRectF &rect) const
    {
        // Starts with the text itself if it clips, then goes outwards. The innermost clip that
        // does not hold the text decides the result.
        for (QQuickItem *at = item->clip() ? item : item->parentItem(); at; at = at->parentItem()) {
            if (!at->clip())
                continue;
            const QRectF clip = sceneRect(at);
            if (inside(rect, clip))
                continue;
            QQuickItem *flickable = isA(at, "QQuickFlickable") ? at : nullptr;
            // Text wholly out of view is passed over even without a scroll bar, which visit()
            // reports for an interactive flickable. Text partly out of view is passed over only if
            // a bar shows.
            if (flickable && (!rect.intersects(clip) || showsScrollBar(flickable)))
                return std::nullopt;
            return QStringLiteral("cut by %1").arg(nameOf(at));
        }
        // Reached only when every clipping ancestor holds the text.
        if (!inside(rect, m_bounds))
            return QStringLiteral("cut by the window's edge");
        return std::nullopt;
    }

    void checkSize(QQuickItem *text)
    {
        const QFont font = text->property("font").value<QFont>();
        // pixelSize() is -1 for a font set in points, which are converted at 96 dpi: 12 pt gives
        // 16 px. The scale then applies, so 24 px on a stage drawn at half size counts as 12 and
        // falls below the default floor of 18.
        const qreal size = (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72) * sceneScale(text);
        if (size < m_options.stageTextFloor - 0.01)
            add(Fault::Small, text, QStringLiteral("%1 px on the stage").arg(size, 0, 'f', 1));
    }

    // The element a teacher presses: a button or field, or the item that holds a tap handler
    // or a mouse area.
    static QQuickItem *controlOf(QQuickItem *item)
    {
        // A card without an action is a button underneath, but nothing to press.
        if (isA(item, "QQuickAbstractButton") && item->property("tappable").isValid())
            return item->property("tappable").toBool() ? item : nullptr;
        if (isA(item, "QQuickAbstractButton") || isA(item, "QQuickTextField"))
            return item;
        // A direct child of a button is part of that button, which is checked on its own visit.
        if (isA(item->parentItem(), "QQuickAbstractButton"))
            return nullptr;
        if (hasTapHandler(item))
            return item;
        // A mouse area's own `enabled` hides the item's.
        if (!isA(item, "QQuickMouseArea") || !item->property("enabled").toBool() || !item->parentItem()
            || !(item->acceptedMouseButtons() & Qt::LeftButton))
            return nullptr;
        // A control's background that takes presses stands for the control.
        QQuickItem *holder = item->parentItem();
        QQuickItem *control = holder->parentItem();
        if (isA(control, "QQuickControl") && control->property("background").value<QQuickItem *>() == holder)
            return control;
        return holder;
    }

    void checkControl(QQuickItem *control)
    {
        // Several visited items can lead to the same control, for instance a holder with both a
        // tap handler and a mouse area; without this its faults would be listed twice.
        if (m_controls.contains(control))
            return;
        m_controls.append(control);
        if (m_options.noControls)
            add(Fault::Control, control, QStringLiteral("a teacher's control on the class's screen"));
        checkReach(control);
        checkName(control);
    }

    // Judges a control by its centre alone, so one partly outside the window or partly covered
    // passes as long as its centre can be pressed.
    void checkReach(QQuickItem *control)
    {
        const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
        if (!m_bounds.contains(centre)) {
            if (!scrolledAway(control, centre))
                add(Fault::Unreachable, control, QStringLiteral("outside the window"));
            return;
        }
        // pressTarget() passes over disabled items and would name whatever lies behind, so a
        // disabled control is not tested for cover.
        if (scrolledAway(control, centre) || !isEnabled(control))
            return;
        QQuickItem *target = pressTarget(m_window->contentItem(), centre);
        // A target inside the control or around it counts as the control's own. Finding no target
        // at all is not reported as covered.
        if (target && !isAncestor(control, target) && !isAncestor(target, control))
            add(Fault::Covered, control, QStringLiteral("a press lands on %1").arg(nameOf(target)));
    }

    // Out of a scrolling list's view, where its scroll bar leads to it.
    static bool scrolledAway(QQuickItem *control, QPointF centre)
    {
        // The nearest clipping flickable that leaves the centre out of view decides; if it shows
        // no scroll bar, the control does not count as scrolled away.
        for (QQuickItem *at = control->parentItem(); at; at = at->parentItem()) {
            if (isA(at, "QQuickFlickable") && at->clip() && !sceneRect(at).contains(centre))
                return showsScrollBar(at);
        }
        return false;
    }

    void checkName(QQuickItem *control)
    {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(control);
        if (!node)
            return;
        // Qt 6.4 reports no name for a masked field whatever the view sets on it.
        const bool masked = node->role() == QAccessible::EditableText && node->state().passwordEdit;
        if (node->text(QAccessible::Name).trimmed().isEmpty() && !masked)
            add(Fault::Unnamed, control, QStringLiteral("no accessible name"));
        const QAccessible::Role role = node->role();
        const bool checkable = control->property("checkable").toBool();
        // These have roles of their own, so only their name is checked.
        if (isA(control, "QQuickTabButton") || isA(control, "QQuickTextField") || isA(control, "QQuickMenuItem"))
            return;
        if (checkable) {
            // One of several is a radio button; a switch or a tick box a check box.
            const bool exclusive = control->property("autoExclusive").toBool();
            const QAccessible::Role want = exclusive ? QAccessible::RadioButton : QAccessible::CheckBox;
            // A radio button is also accepted where `autoExclusive` is off, but a check box is not
            // accepted where it is on.
            const bool fits = role == want || (!exclusive && role == QAccessible::RadioButton);
            if (!fits || !node->state().checkable)
                add(Fault::WrongRole, control,
                    QStringLiteral("role %1, want %2 with a checked state").arg(int(role)).arg(int(want)));
            return;
        }
        static const QList<QAccessible::Role> pressable{QAccessible::Button,   QAccessible::PushButton, QAccessible::RadioButton,
                                                        QAccessible::CheckBox, QAccessible::Link,       QAccessible::ButtonMenu};
        if (!pressable.contains(role))
            add(Fault::WrongRole, control, QStringLiteral("pressable, but role %1").arg(int(role)));
        // Catches items that take a choice's role without being `checkable` controls, such as a
        // tap area announced as a check box: a screen reader could not tell whether it is ticked.
        if ((role == QAccessible::RadioButton || role == QAccessible::CheckBox) && !node->state().checkable)
            add(Fault::WrongRole, control, QStringLiteral("a choice without a checked state"));
    }

    QQuickWindow *m_window;
    const Options &m_options;
    const QRectF m_bounds;
    QList<Fault> m_faults;
    QList<QQuickItem *> m_controls;
};

} // namespace

QString Fault::toString() const
{
    // Indexed by Fault::Kind, so the order must follow the enum: Small is 4 and gives "small". A
    // new kind needs its word at the same position.
    static const char *const kinds[]
        = {"cut", "elided", "unreachable", "covered", "small", "unnamed", "role", "scrolls", "control"};
    // One arg() call fills all three places at once, so a "%1" within an item's text is not taken
    // for a placeholder.
    return QStringLiteral("[%1] %2: %3").arg(QLatin1String(kinds[kind]), where, detail);
}

QList<Fault> run(QQuickWindow *window, const Options &options)
{
    // Comes before the walk because the name and role checks query accessibility interfaces.
    QAccessible::setActive(true);
    return Walk(window, options).run();
}

// Gives one line per fault, and an empty string when there are none.
QString describe(const QList<Fault> &faults)
{
    QStringList lines;
    for (const Fault &fault : faults)
        lines << fault.toString();
    return lines.join(u'\n');
}

} // namespace LayoutCheck
