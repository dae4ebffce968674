import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher

// The bar above every view of the run: close, the test's title, auto mode's status, the
// connection, sound, full screen and the run's menu.
Item {
    id: bar

    property RunController run
    property var closeAction
    property var endEarlyAction
    property var cancelAction

    readonly property int phase: run ? run.phase : RunPhase.Connecting
    readonly property bool live: RunScreenRules.isLive(phase)
    readonly property bool endsEarly: RunScreenRules.canEndEarly(phase)

    implicitHeight: Window.height > 0 && Window.height < 800 ? 64 : 88

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        IconButton {
            objectName: "stage.close"
            iconName: "close"
            tip: L10n.close
            ink: Qb.stageText
            onClicked: bar.closeAction()
        }
        QbText {
            objectName: "stage.title"
            Layout.fillWidth: true
            role: Qb.text.titleLarge
            color: Qb.stageText
            text: bar.run ? bar.run.title : ""
            elide: Text.ElideRight
            maximumLineCount: 1
            // The whole title is its name and its tooltip.
            property bool elideAllowed: true
            ToolTip.visible: truncated && titleHover.hovered
            ToolTip.text: text
            HoverHandler { id: titleHover }
        }
        AutoStatus {
            Layout.maximumWidth: bar.width * 0.45
            visible: bar.run !== null && RunScreenRules.showsAutoStatus(bar.phase, bar.run.hasAuto)
            autoInfo: bar.run ? bar.run.autoInfo : null
            busy: bar.run ? !bar.run.canAct : false
            pauseAction: function () { bar.run.pauseAuto() }
            resumeAction: function () { bar.run.resumeAuto() }
        }
        Pill {
            objectName: "stage.reconnecting"
            visible: bar.run !== null && RunScreenRules.showsReconnecting(bar.phase, bar.run.online)
            text: L10n.reconnecting
            icon: "wifi_off"
            tone: Qb.amber
            big: true
        }
        SoundToggle {}
        FullScreenButton {}
        IconButton {
            id: menuButton
            objectName: "stage.menu"
            visible: bar.live
            iconName: "more_vert"
            tip: L10n.more
            ink: Qb.stageText
            onClicked: menu.open()

            QbMenu {
                id: menu
                y: menuButton.height
                x: menuButton.width - width

                QbMenuItem {
                    objectName: "stage.endNow"
                    text: L10n.endTestNow
                    visible: bar.endsEarly
                    enabled: bar.run !== null && bar.run.canAct
                    height: visible ? implicitHeight : 0
                    onTriggered: bar.endEarlyAction()
                }
                QbMenuItem {
                    objectName: "stage.cancel"
                    text: L10n.cancelTest
                    ink: Qb.danger
                    onTriggered: bar.cancelAction()
                }
                MenuSeparator {}
                QbText {
                    objectName: "stage.keys"
                    width: menu.availableWidth
                    wrapMode: Text.Wrap
                    leftPadding: 20
                    rightPadding: 20
                    topPadding: 6
                    bottomPadding: 10
                    role: Qb.text.bodyLarge
                    color: Qb.inkMuted
                    text: L10n.presenterKeys
                }
            }
        }
    }
}
