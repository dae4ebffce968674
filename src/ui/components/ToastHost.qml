import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher

// The one message bar of a window, floating at the bottom centre. A new message replaces the
// one shown at once. A notice with an action can persist until the teacher acts on it.
Item {
    id: host

    objectName: "toast.host"
    anchors.fill: parent
    z: 1000

    property string message
    property string actionLabel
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

    Timer {
        id: timer
        onTriggered: host.hide()
    }

    Rectangle {
        id: bar
        objectName: "toast"
        visible: host.shown
        width: Math.min(640, host.width - 32)
        height: row.implicitHeight + 32
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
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
                Layout.fillWidth: true
                role: Qb.text.titleMedium
                text: host.message
                color: "white"
                wrapMode: Text.Wrap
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
