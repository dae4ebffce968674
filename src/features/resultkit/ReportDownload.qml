import QtQuick
import QuillBay.Teacher

// One report download, living as long as the view that asked for it.
ReportDownloader {
    id: download

    property Item view

    archive: App.reports

    function start(context, sessionId, title) {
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
    onFinished: download.destroy()
}
