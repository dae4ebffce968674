import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

// The leaderboard over the calling view, at most 980 × 820.
QbDialog {
    id: dialog

    objectName: "leaderboard.dialog"
    // Leaderboard records as C++ lists them; Qt 6.4 QML has no list of a value type.
    property var entries: []

    width: Math.min(980, parent ? parent.width - 48 : 980)
    height: Math.min(820, parent ? roomHeight - 48 : 820)
    padding: 12
    topPadding: 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    header: RowLayout {
        spacing: 8
        QbText {
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.topMargin: 20
            role: Qb.text.headlineSmall
            text: L10n.leaderboard
        }
        IconButton {
            objectName: "leaderboard.close"
            Layout.rightMargin: 12
            Layout.topMargin: 12
            iconName: "close"
            tip: L10n.close
            onClicked: dialog.close()
        }
    }

    contentItem: LeaderboardTable {
        entries: dialog.entries
    }
}
