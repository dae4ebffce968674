#include "view_tools.h"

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
    return item ? item->window() : nullptr;
}
