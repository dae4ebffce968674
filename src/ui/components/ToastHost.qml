import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

// The one message bar of a window, floating at the bottom centre above every dialog and its
// dimming (a failed switch of coaching is told while the settings dialog is open). A new
// message replaces the one shown at once. A notice with an action can persist until the
// teacher acts on it.
Item {
    id: host

    objectName: "toast.host"
    anchors.fill: parent

    property string message
    property string actionLabel
    // The JavaScript function the action's label runs, handed over with the message.
    property var action: null
    property bool persistent: false
    property bool shown: false
    // How long a transient message stays.
    property int duration: 4000

    function show(text) {
        showNotice(text, "", null, false, duration)
    }

    function showNotice(text, label, onAction, persist, ms) {
        hide()
        message = text
        actionLabel = label || ""
        action = onAction || null
        persistent = !!persist
        shown = true
        if (!persistent) {
            timer.interval = ms || duration
            timer.restart()
        }
    }

    function hide() {
        timer.stop()
        shown = false
    }

    Binding {
        target: Ui
        property: "noticeInset"
        value: host.shown && host.persistent ? popup.height + 28 + 12 : 0
    }

    Timer {
        id: timer
        onTriggered: host.hide()
    }

    // A pop-up of its own, so that it stacks above the dialogs in the window's overlay; it
    // neither dims, takes the focus nor closes on a press elsewhere, and a press on it
    // reaches its buttons even while a modal dialog is open.
    Popup {
        id: popup

        parent: Overlay.overlay
        z: 1000
        visible: host.shown
        modal: false
        dim: false
        focus: false
        closePolicy: Popup.NoAutoClose
        padding: 0
        width: parent ? Math.min(640, parent.width - 32) : 640
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? parent.height - height - 28 : 0
        onClosed: host.shown = false

        background: null
        contentItem: Rectangle {
            id: bar
            objectName: "toast"
            implicitHeight: row.implicitHeight + 32
            radius: 14
            color: Qb.navy

            RowLayout {
                id: row
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 12
                spacing: 12

                QbText {
                    objectName: "toast.text"
                    // A notice names a saved file: one line, cut in the middle of the path
                    // so that its folder and its name both show; the whole text is the bar's
                    // name and tooltip.
                    property bool elideAllowed: host.persistent
                    Layout.fillWidth: true
                    role: Qb.text.titleMedium
                    text: host.message
                    color: "white"
                    wrapMode: host.persistent ? Text.NoWrap : Text.Wrap
                    elide: host.persistent ? Text.ElideMiddle : Text.ElideNone
                    maximumLineCount: host.persistent ? 1 : 4
                    ToolTip.visible: host.persistent && truncated && hover.hovered
                    ToolTip.text: host.message
                    HoverHandler { id: hover }
                }
                TextButton {
                    objectName: "toast.action"
                    visible: host.actionLabel !== ""
                    text: host.actionLabel
                    ink: Qb.aqua
                    onClicked: {
                        const act = host.action
                        host.hide()
                        if (typeof act === "function")
                            act()
                    }
                }
                IconButton {
                    objectName: "toast.dismiss"
                    visible: host.persistent
                    iconName: "close"
                    ink: "white"
                    tip: L10n.close
                    implicitWidth: 44
                    implicitHeight: 44
                    onClicked: host.hide()
                }
            }

            Accessible.role: Accessible.AlertMessage
            Accessible.name: host.message
        }
    }
}
