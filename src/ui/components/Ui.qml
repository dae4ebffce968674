pragma Singleton
import QtQuick
import QuillBay.Teacher

// The shared helpers of any view: transient message, notice, confirmation, the leaderboard
// dialog and the report download.
QtObject {
    // Shows `message` at the bottom of `context`'s window, replacing what is shown.
    function toast(context, message) {
        const host = toastHost(context)
        if (host)
            host.show(message)
    }

    // A message with one action; `persist` keeps it until the teacher acts or dismisses it.
    function notice(context, message, actionLabel, action, persist, durationMs) {
        const host = toastHost(context)
        if (host)
            host.showNotice(message, actionLabel, action, persist, durationMs)
    }

    // Asks; `done(yes)` runs once the dialog has closed, with no for any dismissal.
    function confirm(context, body, title, confirmLabel, danger, done) {
        const root = ViewTools.windowRoot(context)
        if (!root) {
            done(false)
            return
        }
        const component = Qt.createComponent("ConfirmDialog.qml")
        const dialog = component.createObject(root, {
            body: body, title: title, confirmLabel: confirmLabel, danger: !!danger
        })
        dialog.answered.connect(function (yes) {
            dialog.destroy()
            done(yes)
        })
        dialog.open()
    }

    // Opens the leaderboard over `context`; `done()` runs when it is closed.
    function showLeaderboardDialog(context, entries, done) {
        const root = ViewTools.windowRoot(context)
        if (!root) {
            if (done)
                done()
            return
        }
        const component = Qt.createComponent("../../features/results/LeaderboardDialog.qml")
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
        const component = Qt.createComponent("../../features/results/ReportDownload.qml")
        const download = component.createObject(context)
        download.start(context, sessionId, title)
    }

    function toastHost(context) {
        const root = ViewTools.windowRoot(context)
        if (!root)
            return null
        for (let i = 0; i < root.children.length; ++i) {
            if (root.children[i].objectName === "toast.host")
                return root.children[i]
        }
        return Qt.createComponent("ToastHost.qml").createObject(root)
    }
}
