import QtQuick
import QtQuick.Shapes
import QuillBay.Teacher.Ui

// A glowing disc in the medal's colour, with the place number or else a trophy.
Item {
    id: medal

    property int badge
    property int number: -1 // none
    property real size: 44

    readonly property color tone: Format.badgeColor(badge)

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.centerIn: parent
        width: medal.size * 1.3
        height: width
        radius: width / 2
        color: Qb.tint(medal.tone, 0.18)
    }
    Rectangle {
        anchors.centerIn: parent
        width: medal.size * 1.12
        height: width
        radius: width / 2
        color: Qb.tint(medal.tone, 0.28)
    }
    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: medal.size; y2: medal.size
                GradientStop { position: 0; color: Qt.lighter(medal.tone, 1.35) }
                GradientStop { position: 1; color: medal.tone }
            }
            PathAngleArc {
                centerX: medal.size / 2; centerY: medal.size / 2
                radiusX: medal.size / 2; radiusY: medal.size / 2
                startAngle: 0; sweepAngle: 360
            }
        }
    }
    Text {
        anchors.centerIn: parent
        visible: medal.number >= 0
        text: medal.number
        font: Qb.text.fixed(medal.size * 0.42, 800)
        color: Qb.navy
    }
    QbIcon {
        anchors.centerIn: parent
        visible: medal.number < 0
        name: "emoji_events"
        size: medal.size * 0.55
        color: Qb.navy
    }

    Accessible.role: Accessible.Graphic
    Accessible.name: Format.badgeLabel(badge)
}
