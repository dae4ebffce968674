pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Stage
import QuillBay.Teacher.Ui

// What auto mode does next, counting down on the server's clock; the teacher can pause it and
// take over, or hand back. Teal while it runs, amber while paused.
Rectangle {
    id: strip

    required property RunScreenModel screen
    // Pause and resume; off on the stage while the console has them.
    property bool teacherControls: true

    readonly property autoInfo info: screen.autoInfo
    readonly property bool paused: info.paused
    readonly property color tone: paused ? Qb.amber : Qb.aqua

    objectName: "auto.status"
    implicitWidth: row.implicitWidth + 28
    implicitHeight: 56
    radius: height / 2
    color: Qb.tint(tone, 0.1)
    border.color: Qb.tint(tone, 0.45)
    border.width: 1

    ServerCountdown {
        id: countdown
        interval: 250
        deadline: RunScreenRules.autoDeadline(strip.info)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 6
        spacing: 10

        QbIcon {
            name: strip.paused ? "pan_tool" : "smart_toy"
            size: 26
            color: strip.tone
        }
        QbText {
            objectName: "auto.text"
            Layout.fillWidth: true
            role: Qb.text.titleMedium
            color: Qb.stageText
            text: L10n.autoLabel + " · " + RunScreenRules.autoLine(strip.info, countdown.remainingMs)
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextButton {
            objectName: strip.paused ? "auto.resume" : "auto.pause"
            visible: strip.teacherControls
            text: strip.paused ? L10n.resumeAuto : L10n.pauseAuto
            icon.name: strip.paused ? "play_arrow" : "pause"
            ink: strip.tone
            enabled: strip.screen.canAct
            onClicked: strip.paused ? strip.screen.resumeAuto() : strip.screen.pauseAuto()
        }
    }
}
