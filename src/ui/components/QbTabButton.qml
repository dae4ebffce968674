import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

// A tab in title large: `brand` with an indicator as wide as the label when selected,
// `inkMuted` otherwise.
TabButton {
    id: tab

    implicitWidth: label.implicitWidth + 40
    implicitHeight: 60
    font: Qb.text.titleLarge.font

    contentItem: Text {
        id: label
        text: tab.text
        font: tab.font
        color: tab.checked ? Qb.brand : Qb.inkMuted
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Item {
        Rectangle {
            anchors.fill: parent
            color: tab.hovered || tab.visualFocus ? Qb.tint(Qb.brand, 0.05) : "transparent"
        }
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: label.contentWidth
            height: 3
            radius: 1.5
            color: Qb.brand
            visible: tab.checked
        }
    }

    // A screen reader says the label, which our own content item draws.
    Accessible.name: text
}
