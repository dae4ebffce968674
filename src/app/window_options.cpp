#include "window_options.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace WindowOptions {

QRect centredIn(const QRect &available, QSize size)
{
    QRect frame(QPoint(), size);
    frame.moveCenter(available.center());
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    return frame;
}

void applyStartOptions(QWindow &window)
{
    window.setWindowState(Qt::WindowNoState);
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window.setScreen(screen);
    window.setMinimumSize(minimumSize);
    window.setGeometry(screen ? centredIn(screen->availableGeometry(), startSize) : QRect(QPoint(), startSize));
    window.setTitle(QStringLiteral("QuillBay Teacher"));
}

} // namespace WindowOptions
