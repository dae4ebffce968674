import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Ui

// A settings line: icon, title, subtitle, and a control at the end (or below, `under`).
AbstractButton {
    id: row

    property string iconName
    property string title
    property string subtitle
    default property alias trailing: end.data
    property alias under: below.data

    hoverEnabled: true
    padding: 12
    leftPadding: 8
    rightPadding: 8

    contentItem: RowLayout {
        spacing: 18
        QbIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            name: row.iconName
            size: 28
            color: Qb.inkMuted
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            QbText {
                Layout.fillWidth: true
                role: Qb.text.titleMedium
                text: row.title
                wrapMode: Text.Wrap
            }
            QbText {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                role: Qb.text.bodyMedium
                text: row.subtitle
                color: Qb.inkMuted
                wrapMode: Text.Wrap
            }
            Item {
                id: below
                Layout.fillWidth: true
                Layout.topMargin: children.length > 0 ? 10 : 0
                implicitHeight: childrenRect.height
                visible: children.length > 0
            }
        }
        Item {
            id: end
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
    background: Rectangle {
        radius: 12
        color: row.hovered && row.enabled ? Qb.tint(Qb.brand, 0.05) : "transparent"
    }

    Accessible.name: title
}
