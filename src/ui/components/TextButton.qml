import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Ui

// A quiet action: `brand` label, no border.
Button {
    id: button

    property color ink: Qb.brand

    flat: true
    leftPadding: 14
    rightPadding: 14
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    font: Qb.text.labelLarge.font

    contentItem: RowLayout {
        spacing: 8
        QbIcon {
            visible: button.icon.name !== ""
            name: button.icon.name
            size: button.font.pixelSize * 1.3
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
        radius: 12
        color: button.down ? Qb.tint(button.ink, 0.14) : button.hovered || button.visualFocus ? Qb.tint(button.ink, 0.07) : "transparent"
        opacity: button.enabled ? 1 : 0.38
    }

    // A screen reader says the label; Qt leaves it unnamed when the label is drawn by our own
    // content item.
    Accessible.name: text
}
