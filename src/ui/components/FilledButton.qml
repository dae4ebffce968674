import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Ui

// The main action: `brand` fill, white label in label large, at least 64 high. The icon is
// a Material icon name (`icon.name: "refresh"`).
Button {
    id: button

    property color fill: Qb.brand
    property color ink: "white"

    implicitHeight: Math.max(64, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 28
    rightPadding: 28
    font: Qb.text.labelLarge.font

    contentItem: RowLayout {
        spacing: 10
        QbIcon {
            visible: button.icon.name !== ""
            name: button.icon.name
            size: button.font.pixelSize * 1.35
            color: button.ink
        }
        Text {
            Layout.fillWidth: true
            text: button.text
            font: button.font
            color: button.ink
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }

    background: Rectangle {
        implicitWidth: 120
        radius: 14
        color: button.fill
        opacity: button.enabled ? 1 : 0.38
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "white"
            opacity: button.down ? 0.18 : button.hovered ? 0.08 : 0
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: parent.radius + 4
            color: "transparent"
            border.color: Qb.tint(button.fill, 0.5)
            border.width: 2
            visible: button.visualFocus
        }
    }

    // A screen reader says the label; Qt leaves it unnamed when the label is drawn by our own
    // content item.
    Accessible.name: text
}
