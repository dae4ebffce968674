import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Core
import QuillBay.Teacher.Ui

// A page of a list that can always be pulled down to load its entry again; the spinner
// stays until the answer is in.
Flickable {
    id: flick

    property DataEntry entry
    property bool refreshing: false
    readonly property real pullDistance: 96

    contentWidth: width
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    ScrollBar.vertical: QbScrollBar {}

    onDragEnded: {
        if (contentY < -pullDistance && entry) {
            refreshing = true
            entry.reload()
        }
    }

    Connections {
        target: flick.entry
        function onChanged() {
            if (!flick.entry.loading)
                flick.refreshing = false
        }
    }

    Rectangle {
        objectName: "refresh.spinner"
        parent: flick
        anchors.horizontalCenter: parent.horizontalCenter
        y: flick.refreshing ? 16 : Math.min(16, -flick.contentY - 56)
        visible: flick.refreshing || flick.contentY < -8
        width: 52
        height: 52
        radius: 26
        color: "white"
        border.color: Qb.line
        z: 10
        QbSpinner {
            anchors.centerIn: parent
            size: 30
            running: flick.refreshing
        }
        QbIcon {
            anchors.centerIn: parent
            visible: !flick.refreshing
            name: "arrow_downward"
            color: Qb.brand
            rotation: Math.min(180, 180 * -flick.contentY / flick.pullDistance)
        }
    }
}
