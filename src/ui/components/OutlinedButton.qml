import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Ui

// The second action: `ink` label on a `line` border, at least 64 high.
Button {
    id: button

    property color ink: Qb.ink
    property color outline: Qb.line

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
        color: button.down ? Qb.tint(button.ink, 0.08) : button.hovered ? Qb.tint(button.ink, 0.04) : "transparent"
        border.color: button.visualFocus ? Qb.brand : button.outline
        border.width: button.visualFocus ? 2 : 1.5
        opacity: button.enabled ? 1 : 0.38
    }

    // A screen reader says the label; Qt leaves it unnamed when the label is drawn by our own
    // content item.
    Accessible.name: text
}
