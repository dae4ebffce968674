import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

// A modal dialog on white: title in headline small, content in body large.
Dialog {
    id: dialog

    // Centred in the room a persistent notice leaves above it, so that neither hides the
    // other's buttons.
    readonly property real roomHeight: parent ? parent.height - Ui.noticeInset : 0

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: Math.max(0, Math.round((roomHeight - height) / 2))
    modal: true
    focus: true
    padding: 28
    topPadding: 24
    font: Qb.text.bodyLarge.font

    header: Text {
        visible: dialog.title !== ""
        text: dialog.title
        font: Qb.text.headlineSmall.font
        color: Qb.ink
        leftPadding: 28
        rightPadding: 28
        topPadding: 28
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        radius: 24
        color: "white"
        border.color: Qb.line
    }
    Overlay.modal: Rectangle {
        color: Qb.tint(Qb.navy, 0.45)
    }
}
