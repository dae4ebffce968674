/*
 * Gives a native window's title bar the system theme at once, then watches the application's
 * native messages to apply it again after a theme change.
 */
#include "title_bar_glue.h"

#include "host/win32/title_bar.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWindow>

namespace {

class ThemeChangeFilter final : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit ThemeChangeFilter(QWindow &window)
        : QObject(&window)
        , m_window(reinterpret_cast<HWND>(window.winId()))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // Taken out before the object goes, so no message reaches a dead filter.
    ~ThemeChangeFilter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->hwnd == m_window && isThemeChangeMessage(msg->message, msg->lParam))
            applyTitleBarTheme(m_window);
        // False lets Qt and other filters still handle the message.
        return false;
    }

private:
    const HWND m_window;
};

} // namespace

void followWindowsTitleBarTheme(QWindow &window)
{
    applyTitleBarTheme(reinterpret_cast<HWND>(window.winId()));
    new ThemeChangeFilter(window); // owned by the window
}
