import QtQuick
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.Ui

// What a screen does with a run's results: show the whole leaderboard, save the report.
//   ResultActions { id: results; archive: reports }  …  results.downloadReport(page, sessionId, title)
// While a download runs `downloading` is true; the report's button waits for it.
QtObject {
    id: actions

    required property ReportArchive archive

    readonly property bool downloading: actions.download.busy
    readonly property ReportDownload download: ReportDownload {
        archive: actions.archive
    }

    // Opens the leaderboard over `context`; `done()` runs when it is closed.
    function showLeaderboardDialog(context, entries, done) {
        const root = ViewTools.windowRoot(context)
        if (!root) {
            if (done)
                done()
            return
        }
        const component = Qt.createComponent("LeaderboardDialog.qml")
        const dialog = component.createObject(root, { entries: entries })
        dialog.closed.connect(function () {
            dialog.destroy()
            if (done)
                done()
        })
        dialog.open()
    }

    // Fetches and saves the report of a run, then tells `context` if it is still shown: a
    // lasting notice with "Open", or a toast with the failure.
    function downloadReport(context, sessionId, title) {
        actions.download.start(context, sessionId, title)
    }
}
