import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

MenuItem {
    id: item

    property color ink: Qb.ink

    implicitHeight: 52
    font: Qb.text.titleMedium.font
    contentItem: Text {
        leftPadding: 12
        text: item.text
        font: Qb.text.forText(item.font, text)
        color: item.ink
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 10
        color: item.highlighted ? Qb.tint(Qb.brand, 0.08) : "transparent"
    }

    // A screen reader says the label, which our own content item draws.
    Accessible.name: text
}
