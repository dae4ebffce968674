#include "quit_on_close.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace {

class QuitOnClose : public QObject
{
public:
    explicit QuitOnClose(QWindow &window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Close) {
            // A close someone refused leaves the window shown: look once the close has run.
            // exit(), not quit(): quit asks every other window first, and any of them may refuse.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_window.isVisible())
                        QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWindow &m_window;
};

} // namespace

void quitWhenClosed(QWindow &window)
{
    new QuitOnClose(window); // owned by the window
}
