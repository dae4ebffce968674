#include "stage_placement.h"

#include "ui_log.h"

#include <QGuiApplication>

StagePlacement::StagePlacement(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this] { place(); });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &StagePlacement::onScreenRemoved);
}

StagePlacement::~StagePlacement()
{
    if (m_stageWindow)
        m_stageWindow->hide();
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
        connect(window, &QWindow::screenChanged, this, [this] { place(); });
    Q_EMIT windowChanged();
    place();
}

void StagePlacement::setStageWindow(QWindow *window)
{
    if (window == m_stageWindow)
        return;
    if (m_stageWindow)
        m_stageWindow->hide();
    m_stageWindow = window;
    Q_EMIT stageWindowChanged();
    place();
}

void StagePlacement::onScreenRemoved(QScreen *screen)
{
    // The list may still hold the screen while it goes.
    place(screen);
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
    const QScreen *own = m_window ? m_window->screen() : nullptr;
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
    else if (m_stageWindow)
        m_stageWindow->hide();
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
    if (m_stageWindow->screen() != m_stageScreen) {
        m_stageWindow->hide();
        m_stageWindow->setScreen(m_stageScreen);
    }
    m_stageWindow->setGeometry(m_stageScreen->geometry());
    m_stageWindow->showFullScreen();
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
