import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.Ui

// The full leaderboard over the stage, for the class to read, the stage dimmed behind it as
// behind a dialog. The teacher's console opens and closes it, so it has no button of its own.
Rectangle {
    id: board

    // Leaderboard records as C++ lists them; Qt 6.4 QML has no list of a value type.
    property var entries: []

    color: Qb.tint(Qb.navy, 0.45)

    Rectangle {
        objectName: "stage.leaderboard"
        anchors.centerIn: parent
        width: Math.min(980, board.width - 48)
        height: Math.min(820, board.height - 48)
        radius: 24
        color: "white"
        border.color: Qb.line

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            anchors.topMargin: 8
            spacing: 8

            QbText {
                Layout.leftMargin: 28
                Layout.topMargin: 20
                role: Qb.text.headlineSmall
                text: L10n.leaderboard
            }
            LeaderboardTable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                entries: board.entries
                onStage: true
            }
        }
    }
}
