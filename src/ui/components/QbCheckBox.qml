import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

CheckBox {
    id: control

    font: Qb.text.bodyLarge.font
    // Tall scripts (Tamil) need their line and the padding around it.
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)

    indicator: Rectangle {
        x: control.leftPadding
        y: (control.height - height) / 2
        implicitWidth: Math.round(control.font.pixelSize * 1.35)
        implicitHeight: implicitWidth
        radius: 6
        color: control.checked ? Qb.brand : "white"
        border.color: control.checked ? Qb.brand : control.visualFocus ? Qb.brand : Qb.inkFaint
        border.width: 2
        QbIcon {
            anchors.centerIn: parent
            visible: control.checked
            name: "check"
            size: parent.width * 0.85
            color: "white"
        }
    }
    contentItem: Text {
        leftPadding: control.indicator.width + 12
        text: control.text
        font: Qb.text.forText(control.font, text)
        color: Qb.ink
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    // Qt sets these before the control knows it is checkable when a screen reader is already
    // running; a screen reader must hear the state.
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.name: text
}
