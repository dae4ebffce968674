pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.Stage
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The console's lobby: who is in and who is not yet.
ColumnLayout {
    id: panel

    required property LobbyModel lobby
    // Off the lobby the name lists are let go.
    required property bool shown

    visible: shown
    spacing: 10

    QbText {
        objectName: "console.joined"
        Layout.fillWidth: true
        role: Qb.text.headlineSmall
        color: Qb.stageText
        wrapMode: Text.Wrap
        text: L10n.joinedOf(panel.lobby.joined, panel.lobby.invited)
    }
    QbText {
        Layout.fillWidth: true
        role: Qb.text.bodyLarge
        color: Qb.stageMuted
        wrapMode: Text.Wrap
        text: L10n.consoleLobbyHint
    }
    QbText {
        visible: panel.lobby.notJoinedNames !== null && panel.lobby.notJoinedNames.count > 0
        Layout.fillWidth: true
        Layout.topMargin: 6
        role: Qb.text.titleMedium
        color: Qb.amber
        text: L10n.notJoinedYet
    }
    Flow {
        objectName: "console.notJoined"
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: panel.shown ? panel.lobby.notJoinedNames : null
            NameChip {
                objectName: "console.notJoined." + name
            }
        }
    }
    QbText {
        visible: panel.lobby.joined > 0
        Layout.fillWidth: true
        Layout.topMargin: 6
        role: Qb.text.titleMedium
        color: Qb.aqua
        text: L10n.joinedHeading
    }
    Flow {
        objectName: "console.joinedNames"
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: panel.shown ? panel.lobby.joinedNames : null
            NameChip {
                objectName: "console.joined." + name
                joined: true
            }
        }
    }
}
