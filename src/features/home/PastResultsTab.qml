import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Core
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

// The runs of this coaching, newest first as the back end sends them.
Item {
    id: tab

    objectName: "home.past"
    required property DataEntry entry

    signal signInRequested
    signal resultRequested(string sessionId)
    signal runRequested(string sessionId, var args) // as PastRunTile hands it on

    Loading {
        anchors.fill: parent
        visible: tab.entry.status === DataEntry.Loading
    }
    ErrorPane {
        objectName: "home.past.error"
        anchors.fill: parent
        visible: tab.entry.status === DataEntry.Error
        message: tab.entry.error
        sessionExpired: tab.entry.sessionExpired
        canRetry: true
        onRetryRequested: tab.entry.reload()
        onSignInRequested: tab.signInRequested()
    }
    EmptyPane {
        objectName: "home.past.empty"
        anchors.fill: parent
        visible: tab.entry.status === DataEntry.Data && tab.entry.value.length === 0
        icon: "emoji_events"
        title: L10n.pastResultsEmpty
        hint: L10n.pastResultsEmptyHint
    }

    RefreshFlickable {
        id: scroller
        objectName: "home.past.list"
        anchors.fill: parent
        visible: tab.entry.status === DataEntry.Data && tab.entry.value.length > 0
        entry: tab.entry
        contentHeight: Math.max(height + 1, column.implicitHeight + 56)

        ColumnLayout {
            id: column
            x: 32
            y: 28
            width: scroller.width - 64
            spacing: 14

            Repeater {
                model: tab.entry.status === DataEntry.Data ? tab.entry.value : []
                PastRunTile {
                    required property var modelData // a session record; see PastRunTile
                    objectName: "home.run." + modelData.id
                    Layout.fillWidth: true
                    session: modelData
                    onResultRequested: sessionId => tab.resultRequested(sessionId)
                    onRunRequested: (sessionId, args) => tab.runRequested(sessionId, args)
                }
            }
        }
    }
}
