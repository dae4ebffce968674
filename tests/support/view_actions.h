#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <functional>

// What a teacher does with a mouse, for tests that drive whole screens.
namespace ViewActions {

// The item and all its ancestors are visible.
inline bool isShown(const QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (!item->isVisible())
            return false;
    }
    return true;
}

// The items with this key in the visual tree under `root` (pages and dialogs included).
inline QList<QQuickItem *> findAll(QQuickItem *root, const QString &key)
{
    QList<QQuickItem *> found;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->objectName() == key)
            found.append(item);
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    if (root)
        walk(root);
    return found;
}

// Calls `visit` for every visible item under `root` (root included); hidden subtrees are skipped.
inline void forEachShown(QQuickItem *root, const std::function<void(QQuickItem *)> &visit)
{
    if (!root || !root->isVisible() || root->opacity() <= 0)
        return;
    visit(root);
    for (QQuickItem *child : root->childItems())
        forEachShown(child, visit);
}

// The first shown item with this key; hidden ones (pages below the top one) do not count.
inline QQuickItem *findShown(QQuickItem *root, const QString &key)
{
    for (QQuickItem *item : findAll(root, key)) {
        if (isShown(item))
            return item;
    }
    return nullptr;
}

// Scrolls every enclosing Flickable so that the item is in its view, as a teacher would.
inline void reveal(QQuickItem *item)
{
    for (QQuickItem *parent = item ? item->parentItem() : nullptr; parent; parent = parent->parentItem()) {
        if (!parent->inherits("QQuickFlickable"))
            continue;
        auto *content = parent->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
        const qreal contentY = parent->property("contentY").toReal();
        const qreal height = parent->height();
        if (top >= contentY && top + item->height() <= contentY + height)
            continue;
        const qreal maxY = std::max<qreal>(0, parent->property("contentHeight").toReal() - height);
        parent->setProperty("contentY", std::clamp<qreal>(top - 24, 0, maxY));
    }
}

// Waits for page transitions above the item to end: a page in motion takes no clicks. False when
// a transition never ends or the item went away meanwhile, as a live screen's items may.
inline bool settle(const QPointer<QQuickItem> &item)
{
    for (QPointer<QQuickItem> parent = item ? item->parentItem() : nullptr; parent; parent = parent->parentItem()) {
        if (parent->inherits("QQuickStackView")
            && !QTest::qWaitFor([parent] { return !parent || !parent->property("busy").toBool(); }, 3000))
            return false;
        if (!parent)
            return false;
    }
    return !item.isNull();
}

// Clicks the item's centre once it can take the click; false when it went away before.
inline bool tryClick(QQuickWindow *window, QQuickItem *item)
{
    const QPointer<QQuickItem> target = item;
    if (!settle(target))
        return false;
    reveal(target);
    QTest::qWait(20);
    if (!target)
        return false;
    QTest::mouseClick(window, Qt::LeftButton, {},
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    return true;
}

inline void click(QQuickWindow *window, QQuickItem *item)
{
    QVERIFY2(item, "nothing to click");
    QVERIFY2(tryClick(window, item), "the item went away, or its page never settled, before the click");
}

} // namespace ViewActions
