import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher

// Asks yes or no: "Keep going" (no) and the confirm action (yes), in red when `danger`.
// Any other way of closing it is no.
QbDialog {
    id: dialog

    objectName: "confirm"
    property string body
    property string confirmLabel
    property bool danger: false
    property bool answer: false
    signal answered(bool yes)

    width: Math.min(560, parent ? parent.width - 64 : 560)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    contentItem: QbText {
        objectName: "confirm.body"
        role: Qb.text.bodyLarge
        text: dialog.body
        color: Qb.inkMuted
        wrapMode: Text.Wrap
    }
    footer: Item {
        implicitWidth: buttons.implicitWidth + 56
        implicitHeight: buttons.implicitHeight + 28
        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 28
            anchors.top: parent.top
            spacing: 12
            OutlinedButton {
                objectName: "confirm.no"
                text: L10n.keepGoing
                onClicked: dialog.close()
            }
            FilledButton {
                objectName: "confirm.yes"
                text: dialog.confirmLabel
                fill: dialog.danger ? Qb.danger : Qb.brand
                onClicked: {
                    dialog.answer = true
                    dialog.close()
                }
            }
        }
    }

    onClosed: answered(answer)
}
