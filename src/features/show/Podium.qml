pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Show

// The first three of the board, raised one by one as the show counts up.
Item {
    id: podium

    // Leaderboard records as C++ lists them; Qt 6.4 QML has no list of a value type.
    property var entries: []
    property int shown: 0

    // PodiumRules' plain records, one per place shown.
    readonly property var columns: PodiumRules.columns(entries.length)
    // Every figure has the same natural height but the winner's, which is the tallest.
    readonly property real winnerFigureHeight: winnerSizer.figureHeight
    readonly property real decorationScale: PodiumRules.decorationScale(height, winnerSizer.textHeight)
    readonly property real blockArea: PodiumRules.blockArea(height, winnerFigureHeight)
    readonly property real figureScale: PodiumRules.figureScale(height, winnerFigureHeight)

    PodiumColumn {
        id: winnerSizer
        objectName: ""
        visible: false
        place: 1
        decorationScale: podium.decorationScale
        entry: podium.entries.length > 0 ? podium.entries[0] : null
    }

    // Columns share the width equally, but never grow past a third of it: a lone winner
    // stands in the middle instead of filling the room.
    RowLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, podium.columns.length * (parent.width + spacing) / 3 - spacing)
        height: parent.height
        spacing: 18

        Repeater {
            model: podium.columns
            delegate: PodiumColumn {
                required property var modelData // one of the columns' plain records
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                place: modelData.place
                tone: modelData.tone
                entry: podium.entries[modelData.place - 1]
                blockHeight: modelData.share * podium.blockArea
                figureScale: podium.figureScale
                decorationScale: podium.decorationScale
                raised: PodiumRules.raised(modelData.place, podium.entries.length, podium.shown)
            }
        }
    }
}
