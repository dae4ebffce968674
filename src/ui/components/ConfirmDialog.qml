import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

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

    // Wider when large text makes the buttons wider; the buttons stack when even that is short.
    width: Math.min(Math.max(560, buttons.sideBySide + 56), parent ? parent.width - 64 : 560)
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
        GridLayout {
            id: buttons
            readonly property real sideBySide: keepGoing.implicitWidth + confirmButton.implicitWidth + columnSpacing
            anchors.right: parent.right
            anchors.rightMargin: 28
            anchors.top: parent.top
            columns: sideBySide + 56 <= dialog.width ? 2 : 1
            columnSpacing: 12
            rowSpacing: 12
            OutlinedButton {
                id: keepGoing
                Layout.alignment: Qt.AlignRight
                objectName: "confirm.no"
                text: L10n.keepGoing
                onClicked: dialog.close()
            }
            FilledButton {
                id: confirmButton
                Layout.alignment: Qt.AlignRight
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

    onAboutToShow: answer = false
    onClosed: answered(answer)
}
