import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

// Tabs over a `line` divider; add QbTabButton items.
TabBar {
    id: bar

    background: Rectangle {
        color: "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Qb.line
        }
    }
}
