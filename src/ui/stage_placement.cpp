#include "stage_placement.h"

#include "ui_log.h"

#include <QGuiApplication>

#include <chrono>

namespace {

// How long the program's window must stay on one screen before a swap counts as done.
constexpr std::chrono::milliseconds moveTime{1000};

bool fillsScreen(const QWindow &window, const QScreen &screen)
{
    return window.isVisible() && window.visibility() == QWindow::FullScreen && window.geometry() == screen.geometry();
}

} // namespace

StagePlacement::StagePlacement(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this] { place(); });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &StagePlacement::onScreenRemoved);
    m_moving.setSingleShot(true);
    m_moving.setInterval(moveTime);
    connect(&m_moving, &QTimer::timeout, this, [this] { place(); });
}

StagePlacement::~StagePlacement()
{
    withdrawStage();
}

QScreen *StagePlacement::otherScreen(const QList<QScreen *> &screens, const QScreen *own)
{
    for (QScreen *screen : screens) {
        if (screen && screen != own)
            return screen;
    }
    return nullptr;
}

void StagePlacement::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
    place();
}

void StagePlacement::setWindow(QWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->disconnect(this);
    m_window = window;
    if (window)
        connect(window, &QWindow::screenChanged, this, &StagePlacement::onWindowScreenChanged);
    Q_EMIT windowChanged();
    place();
}

void StagePlacement::setStageWindow(QWindow *window)
{
    if (window == m_stageWindow)
        return;
    withdrawStage();
    m_stageWindow = window;
    Q_EMIT stageWindowChanged();
    place();
}

void StagePlacement::onScreenRemoved(QScreen *screen)
{
    // The list may still hold the screen while it goes.
    place(screen);
}

void StagePlacement::onWindowScreenChanged()
{
    if (m_moving.isActive())
        m_moving.start();
    else
        place();
}

void StagePlacement::classBegin()
{
    m_complete = false;
}

void StagePlacement::componentComplete()
{
    m_complete = true;
    place();
}

void StagePlacement::place(const QScreen *leaving)
{
    if (!m_complete)
        return;
    QList<QScreen *> screens = QGuiApplication::screens();
    screens.removeAll(const_cast<QScreen *>(leaving));
    const QScreen *own = m_moving.isActive() && m_moveTarget ? m_moveTarget.get() : m_window ? m_window->screen() : nullptr;
    QScreen *other = m_window ? otherScreen(screens, own) : nullptr;

    // The first placement of a run takes a second screen at once; later ones only when asked.
    if (!m_placed && m_window) {
        m_placed = true;
        m_held = !other;
    }
    if (m_stageScreen && (!other || m_stageScreen == leaving || m_stageScreen == own))
        m_held = true;
    QScreen *const next = m_enabled && !m_held ? other : nullptr;
    const bool changed = next != m_stageScreen;
    m_stageScreen = next;
    if (next)
        showStage();
    else
        withdrawStage();
    if (changed) {
        qCInfo(lcUi).noquote() << "Stage:"
                               << (next ? QStringLiteral("on screen ") + next->name()
                                        : QStringLiteral("in the program's window"));
        Q_EMIT placementChanged();
    }
    const bool offering = m_held && m_enabled && other;
    if (offering != m_offering) {
        m_offering = offering;
        Q_EMIT offersReturnChanged();
    }
}

void StagePlacement::showStage()
{
    if (!m_stageWindow || !m_stageScreen)
        return;
    if (fillsScreen(*m_stageWindow, *m_stageScreen))
        return;
    // A window manager moves no full-screen window, and a hide and show at once races with
    // its unmap: leave full screen, move, fill the new screen, the window mapped all along.
    // The states are set, not shown with showFullScreen(): that one asks for the focus too.
    if (m_stageWindow->isVisible() && m_stageWindow->visibility() != QWindow::Windowed)
        m_stageWindow->setWindowState(Qt::WindowNoState);
    m_stageWindow->setScreen(m_stageScreen);
    m_stageWindow->setGeometry(m_stageScreen->geometry());
    m_stageWindow->setWindowState(Qt::WindowFullScreen);
    m_stageWindow->setVisible(true);
    // Mapping a window may hand it the focus; the run's dialogs and keys are the console's.
    if (m_window)
        m_window->requestActivate();
}

void StagePlacement::withdrawStage()
{
    if (!m_stageWindow)
        return;
    // A hidden window that keeps its platform window is asked to close when the program
    // quits, and the program waits on its answer; without one it is out of the way.
    m_stageWindow->hide();
    m_stageWindow->destroy();
}

void StagePlacement::swap()
{
    if (!m_window || !m_stageScreen)
        return;
    QScreen *const target = m_stageScreen;
    const QWindow::Visibility shown = m_window->visibility();
    // Keep the program's window size where it fits, centred on its new screen.
    QRect frame = m_window->geometry();
    frame.setSize(frame.size().boundedTo(target->availableGeometry().size()));
    frame.moveCenter(target->availableGeometry().center());
    m_moveTarget = target;
    m_moving.start();
    // As the stage: out of its maximised or full-screen state first, or the move is ignored.
    if (shown == QWindow::FullScreen || shown == QWindow::Maximized)
        m_window->showNormal();
    m_stageScreen = nullptr;
    m_window->setScreen(target);
    m_window->setGeometry(frame);
    if (shown == QWindow::FullScreen)
        m_window->showFullScreen();
    else if (shown == QWindow::Maximized)
        m_window->showMaximized();
    place();
}

void StagePlacement::takeBack()
{
    if (!m_held)
        return;
    m_held = false;
    place();
}

void StagePlacement::keepInWindow()
{
    m_held = true;
    place();
}
