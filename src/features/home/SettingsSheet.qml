pragma Singleton
import QtQuick
import QuillBay.Teacher

// Opens the settings over the caller's window; made anew on each opening.
QtObject {
    function showSettingsSheet(context) {
        const root = ViewTools.windowRoot(context)
        if (!root)
            return null
        const dialog = Qt.createComponent("SettingsDialog.qml").createObject(root)
        dialog.closed.connect(function () { dialog.destroy() })
        dialog.open()
        return dialog
    }
}
