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

QRect startGeometry(const QRect &available, QMargins frame)
{
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = startSize.boundedTo(room).expandedTo(minimumSize);
    return centredIn(available, size.grownBy(frame)).marginsRemoved(frame);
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
    // Made now so that the frame it gets on this platform is known (Windows); where the
    // window manager draws the frame later, it is none here and the area is the bound.
    window.create();
    window.setGeometry(screen ? startGeometry(screen->availableGeometry(), window.frameMargins()) : QRect(QPoint(), startSize));
    window.setTitle(QStringLiteral("QuillBay Teacher"));
}

} // namespace WindowOptions
