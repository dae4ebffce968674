import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

// A white rounded surface with a thin border. Tappable, the whole card is
// clickable, shows a press ripple and is a button to a screen reader; without it the card is
// inert and a screen reader passes over it to what it holds.
AbstractButton {
    id: card

    property bool tappable: false

    signal tapped

    padding: 20
    hoverEnabled: tappable
    focusPolicy: tappable ? Qt.StrongFocus : Qt.NoFocus
    onPressed: {
        if (!tappable)
            return
        ripple.x = pressX
        ripple.y = pressY
        ripple.size = 0
        grow.restart()
    }
    onClicked: {
        if (tappable)
            card.tapped()
    }

    HoverHandler {
        cursorShape: card.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    background: Rectangle {
        radius: 16
        color: "white"
        border.color: card.visualFocus ? Qb.brand : Qb.line
        border.width: card.visualFocus ? 2 : 1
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

    Accessible.ignored: !tappable
}
