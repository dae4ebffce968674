pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.Stage
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The teacher's console while the stage is on the other screen: what only the teacher should
// see (the right answer, what comes next, who is missing, how the connection fares) and the
// run's controls, read at arm's length on a laptop. Every press goes through the run
// screen's model, so the rules and confirmations are the stage's own.
Item {
    id: view

    objectName: "console"

    required property RunScreenModel screen
    required property ConsoleModel model
    required property StagePlacement placement
    // A report download runs: its button waits.
    required property bool reportBusy

    readonly property QuestionViewModel question: screen.question
    readonly property LobbyModel lobby: screen.lobby
    readonly property bool inLobby: screen.view === RunScreenRules.ShowsLobby
    readonly property bool inQuestion: screen.view === RunScreenRules.ShowsQuestion
    readonly property bool inResults: screen.view === RunScreenRules.ShowsResults
    readonly property bool wide: width >= 1000
    readonly property bool low: height < 720
    readonly property real gap: low ? 12 : 20

    signal reportRequested()

    // As on the stage: Enter takes a cancelled run back to the live tests, whichever of the
    // two windows has the keyboard.
    Shortcut {
        sequences: ["Return", "Enter"]
        context: Qt.ApplicationShortcut
        enabled: view.screen.view === RunScreenRules.ShowsCancelled
        onActivated: view.screen.close()
    }

    ServerCountdown {
        id: countdown
        deadline: view.question.question.deadlineTs
        running: view.inQuestion && view.question.open
        key: view.question.question.id
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: view.low ? 12 : 20
        anchors.bottomMargin: Math.max(view.low ? 12 : 20, Ui.noticeInset)
        spacing: view.gap

        // Who sees what, the run's title, the connection and the window controls.
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            IconButton {
                objectName: "console.close"
                iconName: "close"
                tip: L10n.close
                ink: Qb.stageText
                onClicked: view.screen.close()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                QbText {
                    objectName: "console.title"
                    Layout.fillWidth: true
                    role: Qb.text.titleLarge
                    color: Qb.stageText
                    text: view.screen.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    property bool elideAllowed: true
                    Accessible.name: text
                }
                QbText {
                    Layout.fillWidth: true
                    role: Qb.text.bodyLarge
                    color: Qb.stageMuted
                    text: L10n.consoleOnlyYou
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    property bool elideAllowed: true
                    Accessible.name: text
                }
            }
            AutoStatus {
                Layout.maximumWidth: view.width * 0.4
                visible: view.screen.showsAutoStatus
                screen: view.screen
            }
            Pill {
                objectName: "console.reconnecting"
                visible: view.screen.showsReconnecting
                text: L10n.reconnecting
                icon: "wifi_off"
                tone: Qb.amber
                big: true
            }
            SoundToggle {
                objectName: "console.sound"
            }
            StageOutlineButton {
                objectName: "console.swap"
                text: L10n.swapScreens
                iconName: "swap_horiz"
                pressAction: function () { view.placement.swap() }
            }
        }

        // The phase's own panel, and beside it the answers and the connection.
        GridLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 0
            columns: view.wide ? 2 : 1
            columnSpacing: view.gap
            rowSpacing: view.gap

            StagePanel {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 6
                Layout.preferredHeight: 0
                padding: view.low ? 16 : 22

                Flickable {
                    anchors.fill: parent
                    contentHeight: phaseColumn.implicitHeight
                    clip: true
                    interactive: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: QbScrollBar {}

                    ColumnLayout {
                        id: phaseColumn
                        width: parent.width - 14
                        spacing: 10

                        // The lobby: who is in, who is not.
                        QbText {
                            objectName: "console.joined"
                            visible: view.inLobby
                            Layout.fillWidth: true
                            role: Qb.text.headlineSmall
                            color: Qb.stageText
                            wrapMode: Text.Wrap
                            text: L10n.joinedOf(view.lobby.joined, view.lobby.invited)
                        }
                        QbText {
                            visible: view.inLobby
                            Layout.fillWidth: true
                            role: Qb.text.bodyLarge
                            color: Qb.stageMuted
                            wrapMode: Text.Wrap
                            text: L10n.consoleLobbyHint
                        }
                        QbText {
                            visible: view.inLobby && view.lobby.notJoinedNames !== null && view.lobby.notJoinedNames.count > 0
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            role: Qb.text.titleMedium
                            color: Qb.amber
                            text: L10n.notJoinedYet
                        }
                        Flow {
                            objectName: "console.notJoined"
                            visible: view.inLobby
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: view.inLobby ? view.lobby.notJoinedNames : null
                                NameChip {
                                    objectName: "console.notJoined." + name
                                }
                            }
                        }
                        QbText {
                            visible: view.inLobby && view.lobby.joined > 0
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            role: Qb.text.titleMedium
                            color: Qb.aqua
                            text: L10n.joinedHeading
                        }
                        Flow {
                            objectName: "console.joinedNames"
                            visible: view.inLobby
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: view.inLobby ? view.lobby.joinedNames : null
                                NameChip {
                                    objectName: "console.joined." + name
                                    joined: true
                                }
                            }
                        }

                        // A question: its text, the options with the right ones marked once
                        // the hub has said which, and what comes next.
                        RowLayout {
                            visible: view.inQuestion
                            Layout.fillWidth: true
                            spacing: 12
                            QbText {
                                objectName: "console.number"
                                Layout.fillWidth: true
                                role: Qb.text.titleLarge
                                color: Qb.aqua
                                text: view.question.number
                                wrapMode: Text.Wrap
                            }
                            Pill {
                                objectName: "console.timer"
                                visible: view.question.open && view.question.question.deadlineTs > 0
                                big: true
                                icon: "timer"
                                tone: countdown.seconds <= 5 ? Qb.coral : Qb.aqua
                                text: L10n.secondsShort(countdown.seconds)
                            }
                            Pill {
                                objectName: "console.locked"
                                visible: view.question.locked || view.question.showsNext
                                big: true
                                icon: "lock"
                                tone: Qb.amber
                                text: L10n.answersLocked
                            }
                        }
                        QbText {
                            objectName: "console.question"
                            visible: view.inQuestion
                            Layout.fillWidth: true
                            role: Qb.text.headlineSmall
                            color: Qb.stageText
                            wrapMode: Text.Wrap
                            text: view.model.questionText
                        }
                        Repeater {
                            model: view.inQuestion ? view.model.options : []
                            Rectangle {
                                id: optionRow
                                required property var modelData
                                readonly property bool correct: modelData.correct
                                objectName: modelData.key
                                Layout.fillWidth: true
                                implicitHeight: optionText.implicitHeight + (view.low ? 14 : 20)
                                radius: 12
                                color: correct ? Qb.tint(Qb.aqua, 0.18) : "transparent"
                                border.color: correct ? Qb.aqua : Qb.stageLine
                                border.width: correct ? 2 : 1
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData.letter + ", " + modelData.text + (correct ? ", " + L10n.consoleAnswer : "")

                                QbText {
                                    id: optionLetter
                                    x: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    role: Qb.text.titleLarge
                                    color: optionRow.correct ? Qb.aqua : Qb.stageMuted
                                    text: optionRow.modelData.letter
                                }
                                QbText {
                                    id: optionText
                                    anchors.left: optionLetter.right
                                    anchors.leftMargin: 14
                                    anchors.right: mark.left
                                    anchors.rightMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    role: Qb.text.titleLarge
                                    color: Qb.stageText
                                    wrapMode: Text.Wrap
                                    text: optionRow.modelData.text
                                }
                                QbIcon {
                                    id: mark
                                    anchors.right: parent.right
                                    anchors.rightMargin: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "check_circle"
                                    size: 28
                                    color: Qb.aqua
                                    visible: optionRow.correct
                                }
                            }
                        }
                        QbText {
                            objectName: "console.answerLine"
                            visible: view.inQuestion
                            Layout.fillWidth: true
                            role: view.model.answerKnown ? Qb.text.headlineSmall : Qb.text.titleMedium
                            color: view.model.answerKnown ? Qb.aqua : Qb.stageMuted
                            wrapMode: Text.Wrap
                            text: view.model.answerLine
                        }
                        QbText {
                            objectName: "console.nextLine"
                            visible: (view.inQuestion || view.inLobby) && text !== ""
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            role: Qb.text.titleMedium
                            color: Qb.stageMuted
                            wrapMode: Text.Wrap
                            text: view.model.nextLine
                        }

                        // After the run: who took part; the report and the leaderboard below.
                        QbText {
                            objectName: "console.results"
                            visible: view.inResults
                            Layout.fillWidth: true
                            role: Qb.text.headlineSmall
                            color: Qb.stageText
                            wrapMode: Text.Wrap
                            text: L10n.results + " · " + L10n.tookPart(view.screen.show.tookPart)
                        }
                        Repeater {
                            model: view.inResults ? view.screen.show.board : []
                            QbText {
                                required property var modelData
                                required property int index
                                visible: index < 10
                                objectName: "console.rank." + modelData.rank
                                Layout.fillWidth: true
                                role: Qb.text.titleMedium
                                color: Qb.stageText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                property bool elideAllowed: true
                                Accessible.name: text
                                text: "#" + modelData.rank + "  " + modelData.name + " · " + L10n.points(modelData.points)
                            }
                        }

                        // Connecting, failed, cancelled: what the stage says.
                        QbText {
                            objectName: "console.state"
                            visible: !view.inLobby && !view.inQuestion && !view.inResults
                            Layout.fillWidth: true
                            role: Qb.text.headlineSmall
                            color: Qb.stageText
                            wrapMode: Text.Wrap
                            text: view.screen.view === RunScreenRules.ShowsError ? view.screen.error
                                : view.screen.view === RunScreenRules.ShowsCancelled ? L10n.runCancelledText
                                : L10n.connectingToLiveTest
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 5
                Layout.preferredHeight: 0
                spacing: view.gap

                // Answers: how many, and who has not.
                StagePanel {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredHeight: 0
                    visible: view.inQuestion
                    padding: view.low ? 16 : 22

                    Flickable {
                        anchors.fill: parent
                        contentHeight: answersColumn.implicitHeight
                        clip: true
                        interactive: contentHeight > height
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: QbScrollBar {}

                        ColumnLayout {
                            id: answersColumn
                            width: parent.width - 14
                            spacing: 8
                            QbText {
                                objectName: "console.answered"
                                Layout.fillWidth: true
                                role: Qb.text.headlineSmall
                                color: Qb.stageText
                                wrapMode: Text.Wrap
                                text: L10n.answeredOf(view.model.answeredCount, view.model.expectedCount)
                            }
                            QbText {
                                objectName: "console.notAnswered"
                                Layout.fillWidth: true
                                role: Qb.text.titleMedium
                                color: Qb.stageMuted
                                wrapMode: Text.Wrap
                                text: view.model.notAnsweredLine
                            }
                            Flow {
                                Layout.fillWidth: true
                                spacing: 8
                                Repeater {
                                    model: view.model.missingNames
                                    NameChip {
                                        objectName: "console.missing." + name
                                    }
                                }
                            }
                        }
                    }
                }

                // The connection.
                StagePanel {
                    objectName: "console.health"
                    Layout.fillWidth: true
                    Layout.fillHeight: !view.inQuestion
                    padding: view.low ? 14 : 20

                    GridLayout {
                        width: parent.width
                        columns: 2
                        columnSpacing: 14
                        rowSpacing: 4
                        QbText {
                            Layout.columnSpan: 2
                            role: Qb.text.titleMedium
                            color: Qb.aqua
                            text: L10n.consoleConnection
                        }
                        QbText { role: Qb.text.bodyLarge; color: Qb.stageMuted; text: L10n.consoleOnline }
                        QbText {
                            objectName: "console.health.online"
                            Layout.fillWidth: true
                            role: Qb.text.titleMedium
                            color: view.model.online ? Qb.stageText : Qb.amber
                            text: view.model.online ? L10n.consoleOnline : L10n.reconnecting
                        }
                        QbText { role: Qb.text.bodyLarge; color: Qb.stageMuted; text: L10n.consoleTransport }
                        QbText {
                            objectName: "console.health.transport"
                            Layout.fillWidth: true
                            role: Qb.text.titleMedium
                            color: Qb.stageText
                            text: view.model.transportText
                        }
                        QbText { role: Qb.text.bodyLarge; color: Qb.stageMuted; text: L10n.consoleLastMessage }
                        QbText {
                            objectName: "console.health.silence"
                            Layout.fillWidth: true
                            role: Qb.text.titleMedium
                            color: Qb.stageText
                            text: view.model.silenceText
                        }
                        QbText { role: Qb.text.bodyLarge; color: Qb.stageMuted; text: L10n.consoleReconnects }
                        QbText {
                            objectName: "console.health.reconnects"
                            Layout.fillWidth: true
                            role: Qb.text.titleMedium
                            color: Qb.stageText
                            text: view.model.reconnects
                        }
                    }
                }
            }
        }

        // The run's controls, the stage's own rules behind each.
        Flow {
            Layout.fillWidth: true
            layoutDirection: Qt.RightToLeft
            spacing: 12

            StageButton {
                objectName: "console.retry"
                visible: view.screen.view === RunScreenRules.ShowsError
                text: L10n.tryAgain
                iconName: "refresh"
                pressAction: function () { view.screen.retry() }
            }
            StageButton {
                objectName: "console.start"
                visible: view.inLobby
                text: L10n.startQuestionOne
                iconName: "play_arrow"
                busy: view.lobby.busy
                pressAction: view.lobby.canAct ? function () { view.screen.start() } : null
            }
            StageOutlineButton {
                objectName: "console.sendAgain"
                visible: view.inLobby
                text: L10n.sendInviteAgain
                iconName: "send"
                pressAction: view.lobby.canAct ? function () { view.screen.sendAgain() } : null
            }
            StageButton {
                objectName: "console.next"
                visible: view.inQuestion && view.question.showsNext
                text: view.question.last ? L10n.revealResults : L10n.nextQuestion
                iconName: view.question.last ? "emoji_events" : "arrow_forward"
                fill: view.question.last ? Qb.amber : Qb.aqua
                busy: view.question.busy
                // As the clicker's forward key: the button that takes this place a moment ago
                // (reveal) must not be pressed through to the next question by a double press.
                pressAction: view.question.canAct ? function () { view.screen.forward() } : null
            }
            StageButton {
                objectName: "console.reveal"
                visible: view.inQuestion && !view.question.showsNext
                text: L10n.revealAnswer
                iconName: "visibility"
                busy: view.question.busy
                pressAction: view.question.canAct ? function () { view.screen.reveal() } : null
            }
            StageOutlineButton {
                objectName: "console.lock"
                visible: view.inQuestion && view.question.open
                text: L10n.lockNow
                iconName: "lock"
                pressAction: view.question.canAct ? function () { view.screen.lock() } : null
            }
            StageButton {
                objectName: "console.done"
                visible: view.inResults || view.screen.view === RunScreenRules.ShowsCancelled
                text: view.inResults ? L10n.close : L10n.backToLiveTests
                iconName: "check"
                pressAction: function () { view.screen.close() }
            }
            StageOutlineButton {
                objectName: view.screen.show.controller.done ? "console.playAgain" : "console.skip"
                visible: view.inResults
                text: view.screen.show.controller.done ? L10n.playAgain : L10n.skip
                iconName: view.screen.show.controller.done ? "replay" : "skip_next"
                pressAction: function () {
                    if (view.screen.show.controller.done)
                        view.screen.show.play()
                    else
                        view.screen.show.skip()
                }
            }
            StageOutlineButton {
                objectName: "console.report"
                visible: view.inResults
                text: L10n.report
                iconName: "download"
                pressAction: view.reportBusy ? null : function () { view.reportRequested() }
            }
            StageOutlineButton {
                objectName: view.model.leaderboardShown ? "console.closeLeaderboard" : "console.leaderboard"
                visible: view.inResults
                text: view.model.leaderboardShown ? L10n.closeLeaderboard : L10n.fullLeaderboard
                iconName: view.model.leaderboardShown ? "close" : "format_list_numbered"
                pressAction: function () { view.model.toggleLeaderboard() }
            }
            StageOutlineButton {
                objectName: "console.endNow"
                visible: view.screen.canEndEarly
                text: L10n.endTestNowShort
                iconName: "stop_circle"
                pressAction: view.screen.canAct ? function () { view.screen.endEarly() } : null
            }
            StageOutlineButton {
                objectName: "console.cancel"
                visible: view.screen.live
                text: L10n.cancelTestShort
                iconName: "cancel"
                pressAction: function () { view.screen.close() }
            }
        }
    }
}
