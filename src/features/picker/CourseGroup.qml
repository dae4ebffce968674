pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

// The batches of one course: a header with "Select all" or "Clear", then a row per batch.
QbCard {
    id: group

    // A course's group as BatchPicker builds it, a map.
    property var entry: ({})
    signal toggleBatch(string batchId)
    signal toggleAll()

    padding: 0

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 22
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            QbText {
                Layout.fillWidth: true
                role: Qb.text.titleLarge
                text: group.entry.key
                elide: Text.ElideRight
            }
            TextButton {
                objectName: "group." + group.entry.key + ".all"
                text: group.entry.allTicked ? L10n.clear : L10n.selectAll
                onClicked: group.toggleAll()
            }
        }
        QbDivider { Layout.fillWidth: true }
        Repeater {
            model: group.entry.batches
            QbCheckBox {
                id: batch
                required property var modelData // a batch row of the group's map
                objectName: "batch." + modelData.batchId
                Layout.fillWidth: true
                leftPadding: 22
                rightPadding: 22
                topPadding: 6
                bottomPadding: 6
                checked: modelData.selected
                onToggled: group.toggleBatch(modelData.batchId)
                contentItem: RowLayout {
                    spacing: 12
                    QbText {
                        Layout.fillWidth: true
                        Layout.leftMargin: 36
                        role: Qb.text.titleMedium
                        text: batch.modelData.batchName
                        elide: Text.ElideRight
                        // A batch's name, whole in its row's name.
                        property bool elideAllowed: true
                    }
                    QbText {
                        role: Qb.text.bodyLarge
                        text: L10n.studentsCount(batch.modelData.studentCount)
                        color: Qb.inkMuted
                    }
                }
                Accessible.name: modelData.batchName
            }
        }
        Item { implicitHeight: 8 }
    }
}
