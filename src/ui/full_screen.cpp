#include "full_screen.h"

#include "ui_log.h"
#include <QWindow>

FullScreen::FullScreen(QObject *parent)
    : QObject(parent)
{
}

bool FullScreen::isFullScreen(QWindow *window)
{
    return window && window->windowStates().testFlag(Qt::WindowFullScreen);
}

void FullScreen::toggleFullScreen(QWindow *window)
{
    if (!window) {
        qCDebug(lcUi) << "Full screen: no window";
        return;
    }
    if (isFullScreen(window))
        window->showNormal();
    else
        window->showFullScreen();
}
