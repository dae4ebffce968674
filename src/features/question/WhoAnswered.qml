pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// Who answered what once the answer is revealed: a group per option (right ones first), the
// right and wrong numbers, and those who did not answer, each with its students' chips.
StagePanel {
    id: panel

    property WhoAnsweredModel groups

    readonly property real chipGap: 8
    readonly property real chipHeight: sizer.implicitHeight
    readonly property real cellWidth: list.rowWidth / rows.columns

    objectName: "question.who"
    padding: 24

    component Chip: Rectangle {
        id: chip
        property alias text: chipText.text
        property color tone
        implicitWidth: chipText.implicitWidth + 24
        implicitHeight: chipText.implicitHeight + 10
        radius: height / 2
        color: Qb.tint(tone, 0.22)
        border.color: Qb.tint(tone, 0.5)
        QbText {
            id: chipText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, chip.width - 24)
            role: Qb.text.bodyLarge
            color: Qb.stageText
            elide: Text.ElideRight
            // A student's name may be cut to its cell; it is whole in the chip's name.
            property bool elideAllowed: true
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        // Not laid out: one chip's height, and the rows the list shows.
        Chip {
            id: sizer
            visible: false
            text: "Xg"
        }
        WhoAnsweredRows {
            id: rows
            source: panel.groups
            columns: Math.max(1, Math.floor((list.rowWidth + panel.chipGap) / (panel.chipHeight * 5 + panel.chipGap)))
        }

        QbText {
            role: Qb.text.titleLarge
            color: Qb.stageText
            text: L10n.whoAnsweredWhat
        }
        ListView {
            id: list

            // Rows keep clear of the scroll bar, so it never covers a group's count. Room is
            // kept whether or not the bar shows: the rows it needs depend on the room left.
            readonly property real rowWidth: width - ScrollBar.vertical.width - 4

            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: QbScrollBar {}
            model: rows
            delegate: Item {
                id: row

                required property int index
                required property int rowKind
                required property string groupKey
                required property int groupKind
                required property string title
                required property int memberCount
                required property var chips // the row's chips, a list of plain records
                readonly property color tone: QuestionRules.groupColor(groupKind)
                readonly property bool heading: rowKind === WhoAnsweredRows.Heading
                // Groups stand 20 apart, a group's own lines 10.
                readonly property real above: heading ? (index > 0 ? 20 : 0) : 10

                objectName: heading ? "who." + groupKey : ""
                width: list.rowWidth
                height: above + (heading ? headingRow.implicitHeight : rowKind === WhoAnsweredRows.Chips ? panel.chipHeight : nobody.implicitHeight)

                RowLayout {
                    id: headingRow
                    y: row.above
                    width: parent.width
                    visible: row.heading
                    spacing: 10
                    Rectangle {
                        implicitWidth: 14
                        implicitHeight: 14
                        radius: 7
                        color: row.tone
                    }
                    QbText {
                        Layout.fillWidth: true
                        role: Qb.text.titleMedium
                        weight: Font.Bold
                        color: row.tone
                        text: row.title
                        // The option's text, read whole.
                        wrapMode: Text.Wrap
                    }
                    QbText {
                        objectName: row.heading ? "who." + row.groupKey + ".count" : ""
                        role: Qb.text.titleMedium
                        weight: Font.Bold
                        color: row.tone
                        text: row.memberCount
                    }
                }
                Row {
                    y: row.above
                    visible: row.rowKind === WhoAnsweredRows.Chips
                    spacing: panel.chipGap
                    Repeater {
                        model: row.chips
                        Chip {
                            required property string modelData
                            width: Math.min(implicitWidth, panel.cellWidth - panel.chipGap)
                            text: modelData
                            tone: row.tone
                        }
                    }
                }
                QbText {
                    id: nobody
                    objectName: row.rowKind === WhoAnsweredRows.Nobody ? "who." + row.groupKey + ".nobody" : ""
                    y: row.above
                    visible: row.rowKind === WhoAnsweredRows.Nobody
                    role: Qb.text.bodyMedium
                    color: Qb.stageMuted
                    text: L10n.nobody
                }
            }
        }
    }
}
