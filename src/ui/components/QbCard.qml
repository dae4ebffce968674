import QtQuick
import QtQuick.Controls
import QuillBay.Teacher

// A white rounded surface with a thin border. With `tapAction` set the whole card is
// clickable and shows a press ripple; without it the card is inert.
Control {
    id: card

    property var tapAction: null
    readonly property bool tappable: typeof tapAction === "function"

    padding: 20
    hoverEnabled: tappable

    background: Rectangle {
        radius: 16
        color: "white"
        border.color: Qb.line
        border.width: 1
        clip: true

        Rectangle {
            id: ripple
            property real size: 0
            width: size
            height: size
            radius: size / 2
            color: Qb.tint(Qb.brand, 0.10)
            opacity: 0
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Qb.tint(Qb.brand, 0.04)
            visible: card.tappable && card.hovered
        }
        MouseArea {
            anchors.fill: parent
            enabled: card.tappable
            cursorShape: card.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
            onPressed: mouse => {
                ripple.x = mouse.x
                ripple.y = mouse.y
                ripple.size = 0
                grow.restart()
            }
            onClicked: card.tapAction()
        }
        ParallelAnimation {
            id: grow
            readonly property real reach: 2 * Math.hypot(card.width, card.height)
            NumberAnimation { target: ripple; property: "size"; from: 0; to: grow.reach; duration: 450; easing.type: Easing.OutCubic }
            NumberAnimation { target: ripple; property: "x"; to: ripple.x - grow.reach / 2; duration: 450; easing.type: Easing.OutCubic }
            NumberAnimation { target: ripple; property: "y"; to: ripple.y - grow.reach / 2; duration: 450; easing.type: Easing.OutCubic }
            SequentialAnimation {
                NumberAnimation { target: ripple; property: "opacity"; to: 1; duration: 80 }
                NumberAnimation { target: ripple; property: "opacity"; to: 0; duration: 420 }
            }
        }
    }

    Accessible.role: tappable ? Accessible.Button : Accessible.Pane
}
