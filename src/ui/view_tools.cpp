#include "view_tools.h"

#include <QQmlEngine>
#include <QQuickWindow>

ViewTools::ViewTools(QObject *parent)
    : QObject(parent)
{
}

QQuickItem *ViewTools::windowRoot(QQuickItem *item)
{
    return item && item->window() ? item->window()->contentItem() : nullptr;
}

bool ViewTools::isShown(QQuickItem *item)
{
    return item && item->window() && item->isVisible();
}

QWindow *ViewTools::windowOf(QQuickItem *item)
{
    QQuickWindow *window = item ? item->window() : nullptr;
    // A window has no parent; handed to QML without this, the garbage collector would
    // take it for its own and delete it.
    if (window)
        QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    return window;
}
