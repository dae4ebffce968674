pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.Ui

// A run's leaderboard as a table: rank (or medal), name, badge, points, correct, time.
// Rows at odd positions are faintly tinted; each row is "leaderboard." + student id.
Item {
    id: table

    // Leaderboard records as C++ lists them; Qt 6.4 QML has no list of a value type.
    property var entries: []
    // Read by a class from across the room: no text under the stage's smallest size.
    property bool onStage: false
    // Fixed columns grow with the text so that large text still fits them.
    readonly property real k: Math.max(1, Qb.text.scale)
    readonly property int extras: ResultRules.leaderboardExtras(width, k)

    implicitWidth: 860
    implicitHeight: header.height + 1 + list.contentHeight

    component Cell: QbText {
        role: table.onStage ? Qb.text.bodyLarge : Qb.text.bodyMedium
        Layout.preferredWidth: 100 * table.k
        Layout.alignment: Qt.AlignVCenter
        horizontalAlignment: Text.AlignRight
        // One line: the body roles' extra line height would lift it off the row's middle.
        lineHeight: 1
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    component HeaderCell: Cell {
        role: table.onStage ? Qb.text.titleMedium : Qb.text.labelSmall
        color: Qb.inkMuted
    }

    RowLayout {
        id: header
        width: parent.width
        height: 44
        spacing: 0
        HeaderCell { Layout.preferredWidth: 64 * table.k; horizontalAlignment: Text.AlignLeft; leftPadding: 16; text: L10n.columnRank }
        HeaderCell { Layout.fillWidth: true; horizontalAlignment: Text.AlignLeft; leftPadding: 8; text: L10n.columnName }
        HeaderCell { visible: table.extras >= 3; Layout.preferredWidth: 110 * table.k; horizontalAlignment: Text.AlignLeft; text: L10n.columnBadge }
        HeaderCell { rightPadding: table.extras >= 2 ? 0 : 16; text: L10n.columnPoints }
        HeaderCell { visible: table.extras >= 1; Layout.preferredWidth: 120 * table.k; text: L10n.columnCorrect }
        HeaderCell { visible: table.extras >= 2; rightPadding: 16; text: L10n.columnTime }
    }
    QbDivider {
        id: divider
        anchors.top: header.bottom
        width: parent.width
    }

    ListView {
        id: list
        objectName: "leaderboard.list"
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: QbScrollBar {}
        model: LeaderboardModel { entries: table.entries }

        delegate: Rectangle {
            id: row
            required property string key
            required property int rank
            required property string name
            required property int badge
            required property bool hasMedal
            required property string badgeLabel
            required property color badgeColor
            required property int points
            required property string correct
            required property string time
            required property bool tinted

            objectName: key
            width: list.width
            height: Math.max(60, nameCell.implicitHeight + 20)
            color: tinted ? Qb.tint(Qb.brand, 0.04) : "transparent"

            RowLayout {
                anchors.fill: parent
                spacing: 0
                Item {
                    Layout.preferredWidth: 64 * table.k
                    Layout.fillHeight: true
                    Medal {
                        objectName: row.key + ".medal"
                        visible: row.hasMedal
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        badge: row.badge
                        number: row.rank
                        size: 44
                    }
                    QbText {
                        objectName: row.key + ".rank"
                        visible: !row.hasMedal
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        role: Qb.text.titleMedium
                        text: row.rank
                    }
                }
                Cell {
                    id: nameCell
                    Layout.fillWidth: true
                    Layout.preferredWidth: -1
                    horizontalAlignment: Text.AlignLeft
                    leftPadding: 8
                    role: Qb.text.titleMedium
                    weight: 600
                    text: row.name
                    // A name may be cut to its column: whole in its name and its tooltip.
                    property bool elideAllowed: true
                    ToolTip.visible: truncated && nameHover.hovered
                    ToolTip.text: text
                    HoverHandler { id: nameHover }
                }
                Cell {
                    visible: table.extras >= 3
                    Layout.preferredWidth: 110 * table.k
                    horizontalAlignment: Text.AlignLeft
                    role: table.onStage ? Qb.text.titleMedium : Qb.text.titleSmall
                    text: row.badgeLabel
                    color: row.badgeColor
                }
                Cell { rightPadding: table.extras >= 2 ? 0 : 16; role: Qb.text.titleMedium; text: row.points }
                Cell { visible: table.extras >= 1; Layout.preferredWidth: 120 * table.k; text: row.correct }
                Cell { visible: table.extras >= 2; rightPadding: 16; text: row.time; color: Qb.inkMuted }
            }
        }
    }
}
