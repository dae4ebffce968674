import QtQuick
import QuillBay.Teacher

// What a screen does with a run's results: show the whole leaderboard, save the report.
//   ResultActions { id: results }  …  results.downloadReport(page, sessionId, title)
QtObject {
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
        const component = Qt.createComponent("ReportDownload.qml")
        const download = component.createObject(context) as ReportDownload
        download.start(context, sessionId, title)
    }
}
