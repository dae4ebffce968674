pragma Singleton
import QtQuick
import QuillBay.Teacher.Ui

// The shared helpers of any view: transient message, notice and confirmation.
QtObject {
    // The room a persistent notice takes at the bottom of the window: pages with actions
    // there keep them above it.
    property real noticeInset: 0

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
