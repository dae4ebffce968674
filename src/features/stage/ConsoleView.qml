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
    required property bool muted

    readonly property QuestionViewModel question: screen.question
    readonly property LobbyModel lobby: screen.lobby
    readonly property bool inLobby: screen.view === RunScreenRules.ShowsLobby
    readonly property bool inQuestion: screen.view === RunScreenRules.ShowsQuestion
    readonly property bool inResults: screen.view === RunScreenRules.ShowsResults
    readonly property bool wide: width >= 1000
    readonly property bool low: height < 720
    readonly property real gap: low ? 12 : 20

    signal reportRequested()
    signal muteToggled(bool muting)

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
                muted: view.muted
                onMuteToggled: muting => view.muteToggled(muting)
            }
            StageOutlineButton {
                objectName: "console.swap"
                text: L10n.swapScreens
                iconName: "swap_horiz"
                onClicked: view.placement.swap()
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

                        ConsoleLobbyPanel {
                            Layout.fillWidth: true
                            lobby: view.lobby
                            shown: view.inLobby
                        }
                        ConsoleQuestionPanel {
                            Layout.fillWidth: true
                            question: view.question
                            model: view.model
                            shown: view.inQuestion
                            seconds: countdown.seconds
                            low: view.low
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

                        ConsoleResultsPanel {
                            Layout.fillWidth: true
                            show: view.screen.show
                            shown: view.inResults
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
                ConsoleAnswersPanel {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredHeight: 0
                    visible: view.inQuestion
                    model: view.model
                    low: view.low
                }

                ConsoleConnectionPanel {
                    Layout.fillWidth: true
                    Layout.fillHeight: !view.inQuestion
                    model: view.model
                    low: view.low
                }
            }
        }

        ConsoleControls {
            Layout.fillWidth: true
            screen: view.screen
            model: view.model
            reportBusy: view.reportBusy
            onReportRequested: view.reportRequested()
        }
    }
}
