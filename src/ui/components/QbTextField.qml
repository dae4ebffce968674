import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

// A white filled field with a floating label in `inkMuted`; `line` border, a thicker `brand`
// one while focused.
TextField {
    id: field

    property string label
    readonly property bool floated: activeFocus || text !== "" || preeditText !== ""

    font: Qb.text.forText(Qb.text.bodyLarge.font, text)
    color: Qb.ink
    selectionColor: Qb.tint(Qb.brand, 0.3)
    selectedTextColor: Qb.ink
    placeholderText: ""
    leftPadding: 18
    rightPadding: 18
    // Room above the text for the floated label, whatever the text size.
    topPadding: label !== "" ? 12 + Qb.text.bodySmall.font.pixelSize * 1.25 : 16
    bottomPadding: label !== "" ? 10 : 16
    implicitWidth: 320

    background: Rectangle {
        objectName: "field.border"
        radius: 14
        color: "white"
        border.color: field.activeFocus ? Qb.brand : Qb.line
        border.width: field.activeFocus ? 2 : 1
        opacity: field.enabled ? 1 : 0.6

        Text {
            x: field.leftPadding
            y: field.floated ? 8 : (parent.height - height) / 2
            text: field.label
            font: field.floated ? Qb.text.bodySmall.font : Qb.text.bodyLarge.font
            color: field.activeFocus ? Qb.brand : Qb.inkMuted
            Behavior on y { NumberAnimation { duration: 120 } }
        }
    }
    Accessible.name: label
}
