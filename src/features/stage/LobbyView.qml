pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Stage
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The lobby: students join from their phones while the class watches the count grow. The
// joined count is the largest thing on the screen; the names show who is in and who is not.
Item {
    id: lobby

    required property LobbyModel model
    // Start and send again; off on the stage while the console has them.
    property bool teacherControls: true

    readonly property bool wide: width >= 1000
    // A low window takes its room from the margins and the big count first.
    readonly property real room: Math.max(0.5, Math.min(1, height / 812))
    readonly property real gap: Math.round(28 * room)
    readonly property real margin: Math.round(32 * room)

    Item {
        id: areas
        anchors.fill: parent
        anchors.margins: lobby.margin
        anchors.bottomMargin: buttons.visible ? buttons.height + lobby.margin + lobby.gap : lobby.margin

        Flickable {
            id: info
            x: 0
            y: 0
            width: lobby.wide ? (areas.width - lobby.gap) * 5 / 11 : areas.width
            height: lobby.wide ? areas.height : Math.min(infoColumn.implicitHeight, areas.height * 0.55)
            contentHeight: infoColumn.implicitHeight
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: QbScrollBar {}

            ColumnLayout {
                id: infoColumn
                // Room for the scroll bar whether it shows or not, so that wrapping cannot
                // flip the bar on and off.
                width: info.width - 14
                spacing: Math.round(18 * lobby.room)

                QbText {
                    role: Qb.text.titleLarge
                    color: Qb.aqua
                    text: L10n.lobbyLabel.toUpperCase()
                }
                Row {
                    objectName: "lobby.count"
                    spacing: 0
                    Accessible.role: Accessible.StaticText
                    Accessible.name: L10n.joinedOf(lobby.model.joined, lobby.model.invited)

                    Text {
                        id: bigCount
                        text: lobby.model.joined
                        // The room's biggest figure follows the window's height.
                        font: Qb.text.fixed(120 * Qb.text.scale * Math.max(0.6, lobby.room), 800)
                        color: Qb.stageText
                    }
                    Text {
                        anchors.baseline: bigCount.baseline
                        text: "  / " + lobby.model.invited
                        font: Qb.text.displaySmall.font
                        color: Qb.stageMuted
                    }
                }
                QbText {
                    objectName: "lobby.joinedOf"
                    role: Qb.text.headlineSmall
                    color: Qb.stageText
                    text: L10n.joinedOf(lobby.model.joined, lobby.model.invited)
                }
                Rectangle {
                    objectName: "lobby.bar"
                    Layout.fillWidth: true
                    implicitHeight: 18
                    radius: 9
                    color: Qb.stageLine

                    Rectangle {
                        objectName: "lobby.bar.fill"
                        height: parent.height
                        radius: parent.radius
                        color: Qb.aqua
                        width: parent.width * lobby.model.fill
                        Behavior on width {
                            NumberAnimation { duration: 500; easing.type: Easing.OutCubic }
                        }
                    }
                }
                StagePanel {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    implicitHeight: howColumn.implicitHeight + 2 * padding

                    RowLayout {
                        id: howColumn
                        width: parent.width
                        spacing: 18
                        QbIcon {
                            Layout.alignment: Qt.AlignTop
                            name: "notifications_active"
                            size: 34
                            color: Qb.amber
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            QbText {
                                role: Qb.text.titleLarge
                                color: Qb.stageText
                                text: L10n.howStudentsJoin
                            }
                            QbText {
                                Layout.fillWidth: true
                                role: Qb.text.bodyLarge
                                color: Qb.stageMuted
                                wrapMode: Text.Wrap
                                text: L10n.howStudentsJoinText
                            }
                        }
                    }
                }
                Pill {
                    objectName: "lobby.questions"
                    visible: lobby.model.total > 0
                    big: true
                    icon: "quiz"
                    tone: Qb.aqua
                    text: L10n.questionsCount(lobby.model.total)
                }
            }
        }

        StagePanel {
            id: names
            x: lobby.wide ? info.width + lobby.gap : 0
            y: lobby.wide ? 0 : info.height + lobby.gap
            width: lobby.wide ? areas.width - info.width - lobby.gap : areas.width
            height: lobby.wide ? areas.height : areas.height - y

            ColumnLayout {
                anchors.fill: parent
                spacing: 14

                RowLayout {
                    spacing: 12
                    QbText {
                        role: Qb.text.headlineSmall
                        color: Qb.stageText
                        text: L10n.joinedHeading
                    }
                    Pill {
                        objectName: "lobby.joinedPill"
                        text: lobby.model.joined
                        tone: Qb.aqua
                        role: Qb.text.titleMedium
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    QbText {
                        objectName: "lobby.waiting"
                        anchors.centerIn: parent
                        visible: joinedChips.count === 0
                        role: Qb.text.titleLarge
                        color: Qb.stageMuted
                        text: L10n.waitingForStudents
                    }
                    NameGrid {
                        id: joinedChips
                        anchors.fill: parent
                        visible: count > 0
                        joined: true
                        model: lobby.model.joinedNames
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: notJoinedChips.count > 0
                    spacing: 10

                    QbDivider {
                        Layout.fillWidth: true
                        color: Qb.stageLine
                    }
                    QbText {
                        objectName: "lobby.notJoined"
                        role: Qb.text.titleMedium
                        color: Qb.stageMuted
                        text: L10n.notJoinedYet + " · " + notJoinedChips.count
                    }
                    NameGrid {
                        id: notJoinedChips
                        Layout.fillWidth: true
                        Layout.preferredHeight: 96
                        gap: 8
                        model: lobby.model.notJoinedNames
                    }
                }
            }
        }
    }

    RowLayout {
        id: buttons
        visible: lobby.teacherControls
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: lobby.margin
        spacing: 18

        StageOutlineButton {
            objectName: "lobby.sendAgain"
            text: L10n.sendInviteAgain
            iconName: "send"
            enabled: lobby.model.canAct
            onClicked: lobby.model.sendAgain()
        }
        StageButton {
            objectName: "lobby.start"
            text: L10n.startQuestionOne
            iconName: "play_arrow"
            fill: Qb.aqua
            busy: lobby.model.busy
            actionable: lobby.model.canAct
            onClicked: lobby.model.start()
        }
    }
}
