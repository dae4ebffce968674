import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

Switch {
    id: control

    font: Qb.text.bodyLarge.font
    // Tall scripts (Tamil) need their line and the padding around it.
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)

    indicator: Rectangle {
        x: control.text ? control.width - width - control.rightPadding : control.leftPadding + (control.availableWidth - width) / 2
        y: (control.height - height) / 2
        implicitWidth: 52
        implicitHeight: 32
        radius: 16
        color: control.checked ? Qb.brand : Qb.line
        border.color: control.visualFocus ? Qb.navy : "transparent"
        Rectangle {
            x: control.checked ? parent.width - width - 4 : 4
            y: 4
            width: 24
            height: 24
            radius: 12
            color: "white"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
    contentItem: Text {
        rightPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: Qb.ink
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    // Qt sets these before the control knows it is checkable when a screen reader is already
    // running; a screen reader must hear the state.
    Accessible.checkable: true
    Accessible.checked: checked
}
