import QtQuick
import QuillBay.Teacher.Ui

// A rounded panel on the stage: a thin violet line around a deep fill (by default the stage
// panel colour at 85 %), `padding` inside. Content goes inside.
Rectangle {
    id: panel

    default property alias content: inside.data
    property real padding: 24
    property color fill: Qb.tint(Qb.stagePanel, 0.85)

    radius: 24
    color: fill
    border.color: Qb.stageLine
    border.width: 1
    implicitWidth: inside.childrenRect.width + 2 * padding
    implicitHeight: inside.childrenRect.height + 2 * padding

    Item {
        id: inside
        anchors.fill: parent
        anchors.margins: panel.padding
    }
}
