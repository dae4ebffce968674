import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Api
import QuillBay.Teacher.Core
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.Results
import QuillBay.Teacher.Ui

// One award of a past run: its icon, who won it and by how much.
RowLayout {
    id: awardLine
    required property string iconName
    required property color tone
    required property string line
    required property string value

    Layout.fillWidth: true
    spacing: 12
    QbIcon { name: awardLine.iconName; color: awardLine.tone; Layout.alignment: Qt.AlignTop }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        QbText {
            Layout.fillWidth: true
            role: Qb.text.bodyLarge
            weight: Font.DemiBold
            text: awardLine.line
            elide: Text.ElideRight
            // A student's name, whole in the line's own name.
            property bool elideAllowed: true
        }
        QbText {
            objectName: awardLine.objectName + ".value"
            visible: text !== ""
            color: Qb.inkMuted
            text: awardLine.value
        }
    }
}
