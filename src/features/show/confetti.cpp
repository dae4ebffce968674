#include "confetti.h"

#include "ui/tokens.h"

#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSGNode>
#include <QSGRectangleNode>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

QList<Confetti::Piece> makePieces()
{
    QList<Confetti::Piece> pieces;
    pieces.reserve(Confetti::PieceCount);
    for (int i = 0; i < Confetti::PieceCount; ++i)
        pieces.append(Confetti::pieceAt(i));
    return pieces;
}

// A piece in the scene graph: its place and turn, its opacity, its rectangle. Each node is
// owned by the one above it.
QSGTransformNode *pieceNode(QQuickWindow &window, const Confetti::Piece &piece)
{
    QSGRectangleNode *rectangle = window.createRectangleNode();
    rectangle->setColor(piece.colour);
    rectangle->setRect(QRectF(-piece.size / 2, -piece.size / 4, piece.size, piece.size / 2));
    auto *opacity = new QSGOpacityNode;
    opacity->appendChildNode(rectangle);
    auto *place = new QSGTransformNode;
    place->appendChildNode(opacity);
    return place;
}

} // namespace

Confetti::Confetti(QQuickItem *parent)
    : QQuickItem(parent)
    , m_pieces(makePieces())
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptTouchEvents(false);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(6000);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { setProgress(value.toReal()); });
}

Confetti::Piece Confetti::pieceAt(int index)
{
    static const QColor colours[]
        = {QColor::fromRgba(Tokens::gold),  QColor::fromRgba(Tokens::aqua), QColor::fromRgba(Tokens::coral),
           QColor::fromRgba(Tokens::brand), QColor::fromRgba(Tokens::sky),  QColor(Qt::white)};
    QRandomGenerator random{quint32(index)};
    Piece piece;
    piece.xShare = random.generateDouble();
    piece.delay = random.generateDouble() * 0.35;
    piece.speed = 0.45 + random.generateDouble() * 0.5;
    piece.sway = 20 + random.generateDouble() * 50;
    piece.spin = (random.generateDouble() - 0.5) * 18;
    piece.size = 8 + random.generateDouble() * 10;
    piece.colour = colours[random.bounded(6)];
    return piece;
}

Confetti::Frame Confetti::frameOf(const Piece &piece, qreal t, QSizeF size)
{
    const qreal p = std::clamp((t - piece.delay) / (1 - piece.delay), 0.0, 1.0);
    if (p <= 0)
        return {};
    const qreal y = p * (size.height() + 80) * piece.speed * 1.6 - 40;
    if (y > size.height() + 20)
        return {};
    const qreal x = piece.xShare * size.width() + std::sin(p * 10 + piece.xShare * 20) * piece.sway;
    // 1 − max(p − 0.8, 0) × 5, written so that the end of the fall is exactly transparent.
    const qreal opacity = std::clamp(5 * (1 - p), 0.0, 1.0);
    return {.drawn = true, .centre = {x, y}, .angle = p * piece.spin, .opacity = opacity};
}

void Confetti::setProgress(qreal progress)
{
    if (qFuzzyCompare(progress, m_progress))
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
    update();
}

void Confetti::setDuration(int duration)
{
    if (duration == m_animation.duration())
        return;
    m_animation.setDuration(duration);
    Q_EMIT durationChanged();
}

void Confetti::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
    follow();
}

void Confetti::componentComplete()
{
    QQuickItem::componentComplete();
    follow();
}

void Confetti::follow()
{
    if (!isComponentComplete())
        return;
    if (m_running && m_animation.state() != QAbstractAnimation::Running)
        m_animation.start();
    else if (!m_running)
        m_animation.stop();
}

QSGNode *Confetti::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QSGNode *root = old;
    if (!root) {
        root = new QSGNode;
        for (const Piece &piece : m_pieces)
            root->appendChildNode(pieceNode(*window(), piece));
    }
    const QSizeF area = size();
    QSGNode *node = root->firstChild();
    for (const Piece &piece : m_pieces) {
        auto *place = static_cast<QSGTransformNode *>(node);
        auto *opacity = static_cast<QSGOpacityNode *>(place->firstChild());
        const Frame frame = frameOf(piece, m_progress, area);
        // At opacity 0 the scene graph leaves the piece out altogether.
        opacity->setOpacity(frame.drawn ? frame.opacity : 0);
        if (frame.drawn) {
            QMatrix4x4 matrix;
            matrix.translate(float(frame.centre.x()), float(frame.centre.y()));
            matrix.rotate(float(qRadiansToDegrees(frame.angle)), 0, 0, 1);
            place->setMatrix(matrix);
        }
        node = node->nextSibling();
    }
    return root;
}
