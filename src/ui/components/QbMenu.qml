import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

// A pop-up menu on white, items in title medium.
Menu {
    id: menu

    padding: 8
    font: Qb.text.titleMedium.font

    delegate: QbMenuItem {}
    background: Rectangle {
        implicitWidth: 260
        radius: 14
        color: "white"
        border.color: Qb.line
    }
}
