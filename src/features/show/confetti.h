#pragma once

#include "app_export.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <QVariantAnimation>

// The confetti over the winner: 160 pieces falling once over `duration`, each a rectangle
// node of the scene graph that is moved on every frame, since the software renderer has no
// particles. Nodes rather than a painted picture: the picture of a whole window, painted and
// sent to the graphics card on every frame, costs more than the stage under it, and in the
// software renderer it repaints the whole window where the pieces only touch small parts.
// It takes no pointer input, so the show's buttons keep working underneath.
class QB_APP_EXPORT Confetti : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    static constexpr int PieceCount = 160;

    struct Piece {
        qreal xShare = 0;
        qreal delay = 0;
        qreal speed = 0;
        qreal sway = 0;
        qreal spin = 0;
        qreal size = 0;
        QColor colour;
    };
    // Where a piece is at `t` on a surface of `size`; not drawn before it starts or once it
    // has fallen out.
    struct Frame {
        bool drawn = false;
        QPointF centre;
        qreal angle = 0; // radians
        qreal opacity = 0;
    };

    explicit Confetti(QQuickItem *parent = nullptr);

    // The same pattern every time: piece i draws from a generator seeded with i.
    static Piece pieceAt(int index);
    static Frame frameOf(const Piece &piece, qreal t, QSizeF size);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    int duration() const { return m_animation.duration(); }
    void setDuration(int duration);
    bool running() const { return m_running; }
    void setRunning(bool running);

Q_SIGNALS:
    void progressChanged();
    void durationChanged();
    void runningChanged();

protected:
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

private:
    void follow();

    const QList<Piece> m_pieces;
    QVariantAnimation m_animation;
    qreal m_progress = 0;
    bool m_running = true;
};
