import QtQuick
import QuillBay.Teacher.L10n
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.Ui

// The report downloads of one screen, one at a time, living as long as the screen.
ReportDownloader {
    id: download

    property Item view

    function start(context, sessionId, title) {
        // A press while one runs is ignored: the notice goes to the view that asked first.
        if (!download.busy)
            view = context
        download.download(sessionId, title)
    }

    onSaved: (path, fileUrl) => {
        if (ViewTools.isShown(view))
            Ui.notice(view, L10n.reportSaved(path), L10n.open, function () { Qt.openUrlExternally(fileUrl) }, true, 8000)
    }
    onFailed: message => {
        if (ViewTools.isShown(view))
            Ui.toast(view, message)
    }
}
