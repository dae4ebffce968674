import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Ui

// The stage's second button: outlined in light violet with a light label. Disabled, its
// label fades.
Button {
    id: button

    property string iconName

    readonly property color ink: Qb.stageText
    readonly property color line: Qb.stageMuted

    implicitWidth: Math.max(200, implicitContentWidth + leftPadding + rightPadding)
    // A low window lowers the button before the question or the options give way.
    implicitHeight: Math.max(Window.height > 0 && Window.height < 800 ? 64 : 80, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 28
    rightPadding: 28
    font: Qb.text.headlineSmall.font

    contentItem: RowLayout {
        spacing: 12
        opacity: button.enabled ? 1 : 0.4
        QbIcon {
            visible: button.iconName !== ""
            name: button.iconName
            size: 32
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
        radius: 20
        color: button.down ? Qb.tint(button.line, 0.2) : button.hovered || button.visualFocus ? Qb.tint(button.line, 0.1) : "transparent"
        border.color: button.line
        border.width: 2
        opacity: button.enabled ? 1 : 0.4
    }

    Accessible.name: text
}
