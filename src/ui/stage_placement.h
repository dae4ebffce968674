#pragma once

#include "app_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QScreen>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <QWindow>

// Where the stage goes during a run: full screen in a window of its own on a screen that is
// not the program's, when there is one and the teacher wants it; otherwise inside the
// program's window, as on one screen. When that other screen goes, the stage comes back into
// the program's window; when one comes (back), the stage waits there until the teacher takes
// the offer, so that a projector plugged in mid-question does not snatch the stage.
// The program's window keeps the keyboard through every placement; the stage never takes it.
//
//   StagePlacement { enabled: page.settings.presenterView; window: page.Window.window; stageWindow: stage }
class QB_APP_EXPORT StagePlacement : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    // The program's own window: the teacher's screen is the one it is on.
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // The stage's own window; shown full screen on the stage's screen while split.
    Q_PROPERTY(QWindow *stageWindow READ stageWindow WRITE setStageWindow NOTIFY stageWindowChanged)
    Q_PROPERTY(bool split READ split NOTIFY placementChanged)
    Q_PROPERTY(QScreen *stageScreen READ stageScreen NOTIFY placementChanged)
    // Another screen is there but the stage is held in the program's window until taken.
    Q_PROPERTY(bool offersReturn READ offersReturn NOTIFY offersReturnChanged)

public:
    explicit StagePlacement(QObject *parent = nullptr);
    ~StagePlacement() override;

    // The first of `screens` that is not `own`; none when there is no such screen.
    static QScreen *otherScreen(const QList<QScreen *> &screens, const QScreen *own);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    QWindow *stageWindow() const { return m_stageWindow; }
    void setStageWindow(QWindow *window);

    bool split() const { return m_stageScreen != nullptr; }
    QScreen *stageScreen() const { return m_stageScreen; }
    bool offersReturn() const { return m_offering; }

    void classBegin() override;
    void componentComplete() override;

    // The program's window and the stage change screens.
    Q_INVOKABLE void swap();
    // Takes the offer: the stage goes to the other screen again.
    Q_INVOKABLE void takeBack();
    // The stage comes into the program's window and stays there until taken back.
    Q_INVOKABLE void keepInWindow();

Q_SIGNALS:
    void enabledChanged();
    void windowChanged();
    void stageWindowChanged();
    void placementChanged();
    void offersReturnChanged();

private:
    void onScreenRemoved(QScreen *screen);
    void onWindowScreenChanged();
    void place(const QScreen *leaving = nullptr);
    void showStage();
    void withdrawStage();

    bool m_enabled = true;
    QPointer<QWindow> m_window;
    QPointer<QWindow> m_stageWindow;
    QPointer<QScreen> m_stageScreen;
    // The stage stays in the program's window though another screen may be there.
    bool m_held = false;
    bool m_placed = false;
    // Nothing is placed until every property of the declaration is set.
    bool m_complete = true;
    bool m_offering = false;
    // Running while a swap moves the program's window, until its screen has stayed put for
    // a moment: the screens it passes on the way, as the window manager answers each step,
    // are not the teacher's choice. Meanwhile the window counts as on its target.
    QTimer m_moving;
    QPointer<QScreen> m_moveTarget;
};
