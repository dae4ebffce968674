import QtQuick
import QtQuick.Controls
import QuillBay.Teacher

// A modal dialog on white: title in headline small, content in body large.
Dialog {
    id: dialog

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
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
