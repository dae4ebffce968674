#pragma once

#include "app_export.h"
#include "key_latch.h"

#include <QElapsedTimer>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

// The presenter keys as a hand presses them: a key held down is one press, however the
// platform delivers its repeats. Shortcuts match the keys; this watches every key event of
// the program and lets a shortcut's action through only for a press of a released key.
//
//   PresenterKeys { id: keys; onForward: screen.forward() }
//   Shortcut { sequences: ["PgDown"]; autoRepeat: false; onActivated: keys.act(PresenterKeys.Forward) }
class QB_APP_EXPORT PresenterKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Key { Forward, Back, StageBack };
    Q_ENUM(Key)

    explicit PresenterKeys(QObject *parent = nullptr);
    ~PresenterKeys() override;

    // The key's signal, when the press that matched its shortcut is a press of a released key.
    Q_INVOKABLE void act(PresenterKeys::Key key);

Q_SIGNALS:
    void forward();
    void back();
    void stageBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 timeOf(const QKeyEvent &event) const;

    QElapsedTimer m_clock;
    KeyLatch m_latch;
    bool m_freshPress = false;
};
