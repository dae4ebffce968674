import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Ui

// A labelled group of choice chips that wrap onto several lines.
ColumnLayout {
    id: group

    property string label
    default property alias chips: flow.data

    spacing: 10

    QbText {
        Layout.fillWidth: true
        role: Qb.text.labelLarge
        text: group.label
        color: Qb.inkMuted
    }
    Flow {
        id: flow
        Layout.fillWidth: true
        spacing: 10
    }
}
