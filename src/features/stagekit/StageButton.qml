import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Ui

// The stage's main button, readable from the back of the room: a large filled button with a
// dark label. Busy, it spins in place of its icon and cannot be pressed; nor can it while its action
// is not available. Disabled, the fill fades to 35 %.
Button {
    id: button

    property string iconName
    property color fill: Qb.aqua
    property bool busy: false
    property bool actionable: true

    enabled: !busy && actionable
    implicitWidth: Math.max(260, implicitContentWidth + leftPadding + rightPadding)
    // A low window lowers the button before the question or the options give way.
    implicitHeight: Math.max(Window.height > 0 && Window.height < 800 ? 64 : 80, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 32
    rightPadding: 32
    font: Qb.text.headlineSmall.font

    contentItem: RowLayout {
        spacing: 14
        Item {
            implicitWidth: 34
            implicitHeight: 34
            visible: button.iconName !== "" || button.busy
            QbIcon {
                anchors.centerIn: parent
                visible: !button.busy
                name: button.iconName
                size: 34
                color: Qb.navy
            }
            QbSpinner {
                anchors.centerIn: parent
                running: button.busy
                size: 30
                color: Qb.navy
            }
        }
        Text {
            Layout.fillWidth: true
            text: button.text
            font: button.font
            color: Qb.navy
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }

    background: Rectangle {
        radius: 20
        color: button.enabled ? button.fill : Qb.tint(button.fill, 0.35)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "white"
            opacity: button.down ? 0.2 : button.hovered ? 0.1 : 0
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -5
            radius: parent.radius + 5
            color: "transparent"
            border.color: button.fill
            border.width: 2
            visible: button.visualFocus
        }
    }

    Accessible.name: text
}
