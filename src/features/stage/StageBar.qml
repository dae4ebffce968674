pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Stage
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The bar above every view of the run: close, the test's title, auto mode's status, the
// connection, sound, full screen and the run's menu.
Item {
    id: bar

    required property RunScreenModel screen
    required property bool muted
    // The teacher's own buttons; off while the console on the other screen has them, so
    // that no menu or tooltip of the teacher's opens on the stage.
    property bool teacherControls: true
    // A second screen is there for the stage; it moves at the teacher's word.
    property bool offersStageBack: false

    signal stageBackRequested()
    signal muteToggled(bool muting)

    implicitHeight: Window.height > 0 && Window.height < 800 ? 64 : 88

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        IconButton {
            objectName: "stage.close"
            visible: bar.teacherControls
            iconName: "close"
            tip: L10n.close
            ink: Qb.stageText
            onClicked: bar.screen.close()
        }
        QbText {
            objectName: "stage.title"
            Layout.fillWidth: true
            role: Qb.text.titleLarge
            color: Qb.stageText
            text: bar.screen.title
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
            visible: bar.screen.showsAutoStatus
            screen: bar.screen
            teacherControls: bar.teacherControls
        }
        Pill {
            objectName: "stage.reconnecting"
            visible: bar.screen.showsReconnecting
            text: L10n.reconnecting
            icon: "wifi_off"
            tone: Qb.amber
            big: true
        }
        TextButton {
            objectName: "stage.moveBack"
            visible: bar.teacherControls && bar.offersStageBack
            text: L10n.moveStageBack
            icon.name: "cast"
            ink: Qb.aqua
            onClicked: bar.stageBackRequested()
        }
        SoundToggle {
            visible: bar.teacherControls
            muted: bar.muted
            onMuteToggled: muting => bar.muteToggled(muting)
        }
        FullScreenButton {
            visible: bar.teacherControls
        }
        IconButton {
            id: menuButton
            objectName: "stage.menu"
            visible: bar.screen.live && bar.teacherControls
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
                    visible: bar.screen.canEndEarly
                    enabled: bar.screen.canAct
                    height: visible ? implicitHeight : 0
                    onTriggered: bar.screen.endEarly()
                }
                QbMenuItem {
                    objectName: "stage.cancel"
                    text: L10n.cancelTest
                    ink: Qb.danger
                    onTriggered: bar.screen.close()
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
