import QtQuick
import QtQuick.Shapes
import QuillBay.Teacher.Ui

// The classroom stage: a dark room lit from slightly above its centre. Content goes inside
// (`Stage { LobbyView { anchors.fill: parent } }`) and stays in the safe area, which on the
// desktop is the whole window.
Rectangle {
    id: stage

    default property alias content: safeArea.data

    color: Qb.stageDeep

    // Drawn once: the gradient does not change while the room is shown.
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: stage.width / 2
                centerY: stage.height * 0.42
                centerRadius: Math.hypot(stage.width, stage.height) * 0.62
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0; color: Qb.stageGlow }
                GradientStop { position: 1; color: Qb.stageDeep }
            }
            startX: 0
            startY: 0
            PathLine { x: stage.width; y: 0 }
            PathLine { x: stage.width; y: stage.height }
            PathLine { x: 0; y: stage.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Item {
        id: safeArea
        anchors.fill: parent
    }
}
