import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

// An icon-only button with a large touch target; its tooltip is also what a screen reader says.
ToolButton {
    id: button

    property string iconName
    property color ink: Qb.ink
    property string tip

    implicitWidth: 56
    implicitHeight: 56

    contentItem: QbIcon {
        name: button.iconName
        size: 30
        color: button.ink
        opacity: button.enabled ? 1 : 0.38
    }
    background: Rectangle {
        radius: width / 2
        color: button.down ? Qb.tint(button.ink, 0.18) : button.hovered || button.visualFocus ? Qb.tint(button.ink, 0.09) : "transparent"
    }

    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 500
    Accessible.name: tip
}
