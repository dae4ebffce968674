import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Ui

// A stadium-shaped choice: selected shows a `brand` check mark on `brandTint`.
AbstractButton {
    id: chip

    checkable: true
    // One choice among the chips beside it.
    Accessible.role: Accessible.RadioButton
    leftPadding: 16
    rightPadding: 18
    topPadding: 8
    bottomPadding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    font: Qb.text.titleSmall.font

    contentItem: RowLayout {
        spacing: 6
        QbIcon {
            visible: chip.checked
            name: "check"
            size: chip.font.pixelSize * 1.25
            color: Qb.brand
        }
        Text {
            text: chip.text
            font: Qb.text.forText(chip.font, text)
            color: Qb.ink
            elide: Text.ElideRight
        }
    }
    background: Rectangle {
        radius: height / 2
        color: chip.checked ? Qb.brandTint : chip.hovered ? Qb.tint(Qb.ink, 0.04) : "white"
        border.color: chip.checked ? Qb.tint(Qb.brand, 0.5) : chip.visualFocus ? Qb.brand : Qb.line
        border.width: 1
    }

    // A screen reader says the label, which our own content item draws.
    Accessible.name: text
}
