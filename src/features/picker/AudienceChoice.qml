import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Ui

// One audience to pick: radio mark, icon tile, title and hint. Without an action it is drawn
// at half opacity and cannot be pressed.
RadioButton {
    id: choice

    property string iconName
    property string title
    property string subtitle
    property bool selected: false

    // A screen reader hears a radio button and whether it is chosen; the choice itself is
    // the picker's, so a press puts the binding back after the button toggled itself.
    autoExclusive: false
    indicator: null
    checked: selected
    onToggled: checked = Qt.binding(function () { return choice.selected })
    opacity: enabled ? 1 : 0.5
    padding: 20
    hoverEnabled: true

    contentItem: RowLayout {
        spacing: 18
        Rectangle {
            width: 26; height: 26; radius: 13
            color: "transparent"
            border.width: 2
            border.color: choice.selected ? Qb.brand : Qb.inkFaint
            Behavior on border.color { ColorAnimation { duration: 200 } }
            Rectangle {
                anchors.centerIn: parent
                width: 14; height: 14; radius: 7
                color: Qb.brand
                visible: choice.selected
            }
        }
        Rectangle {
            width: 56; height: 56; radius: 16
            color: choice.selected ? "white" : Qb.brandTint
            Behavior on color { ColorAnimation { duration: 200 } }
            QbIcon { anchors.centerIn: parent; name: choice.iconName; size: 30; color: Qb.brand }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            QbText {
                Layout.fillWidth: true
                role: Qb.text.titleLarge
                text: choice.title
                wrapMode: Text.Wrap
            }
            QbText {
                objectName: choice.objectName + ".subtitle"
                Layout.fillWidth: true
                role: Qb.text.bodyLarge
                text: choice.subtitle
                color: Qb.inkMuted
                wrapMode: Text.Wrap
            }
        }
    }
    background: Rectangle {
        radius: 18
        color: choice.selected ? Qb.tint(Qb.brand, 0.07) : choice.hovered && choice.enabled ? Qb.tint(Qb.brand, 0.03) : "white"
        border.width: choice.selected ? 3 : 1
        border.color: choice.selected ? Qb.brand : Qb.line
        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on border.color { ColorAnimation { duration: 200 } }
    }

    Accessible.name: title

    // Qt sets these before the button knows it is checkable when a screen reader is already
    // running.
    Accessible.checkable: true
    Accessible.checked: checked
}
