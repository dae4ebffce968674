import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Api
import QuillBay.Teacher.L10n
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.Show
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The finale of a run: ranks 4 to 10 slide in, the drum rolls, the podium rises to the
// winner under confetti, then the awards. ShowController keeps the time; this only animates
// what it publishes.
Item {
    id: show

    objectName: "show"

    required property ResultsShowModel model
    required property bool muted
    required property ReportArchive reports
    readonly property ShowController controller: model.controller

    // Where the leaderboard and the report's notices open: the stage itself, unless the
    // teacher's console is elsewhere.
    property Item actionsContext: show
    // Sound, skip, close, report and leaderboard; off on the stage while the console has them.
    property bool teacherControls: true

    signal closeRequested()
    signal muteToggled(bool muting)

    Component.onCompleted: model.play()
    Component.onDestruction: model.leave()

    ResultActions {
        id: actions
        archive: show.reports
    }

    ColumnLayout {
        anchors.fill: parent
        // The room's edges give way in a small window so that the ranks still fit beside the
        // podium; a persistent notice keeps the buttons above it.
        anchors.leftMargin: show.width < 1100 ? 12 : 40
        anchors.rightMargin: anchors.leftMargin
        anchors.topMargin: show.height < 800 ? 16 : 32
        anchors.bottomMargin: Math.max(show.height < 800 ? 16 : 28, Ui.noticeInset)
        spacing: show.height < 800 ? 12 : 22

        // Header.
        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            // In a low window the pills stand beside "Results" rather than under the title, and
            // leave their line to the podium.
            GridLayout {
                id: heading
                readonly property bool low: show.height < 800
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                columns: 2
                columnSpacing: 16
                rowSpacing: 6
                QbText {
                    objectName: "show.title"
                    Layout.row: 0
                    Layout.column: 0
                    role: Qb.text.displayMedium
                    color: Qb.stageText
                    text: L10n.results
                }
                QbText {
                    Layout.row: 1
                    Layout.column: 0
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    role: Qb.text.titleLarge
                    color: Qb.stageMuted
                    text: show.model.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    // The test's title, whole in its accessible name.
                    property bool elideAllowed: true
                }
                Flow {
                    Layout.row: heading.low ? 0 : 2
                    Layout.column: heading.low ? 1 : 0
                    Layout.columnSpan: heading.low ? 1 : 2
                    Layout.alignment: Qt.AlignVCenter
                    Layout.fillWidth: true
                    Layout.topMargin: heading.low ? 0 : 6
                    spacing: 10
                    Pill {
                        objectName: "show.tookPart"
                        big: true
                        icon: "group"
                        tone: Qb.aqua
                        background: Qb.tint(Qb.aqua, 0.12)
                        text: L10n.tookPart(show.model.tookPart)
                    }
                    Pill {
                        objectName: "show.average"
                        visible: show.model.hasAverage
                        big: true
                        icon: "insights"
                        tone: Qb.amber
                        background: Qb.tint(Qb.amber, 0.12)
                        text: L10n.averageScore(Format.percent(show.model.averagePercent))
                    }
                    Pill {
                        objectName: "show.questions"
                        visible: show.model.questions > 0
                        big: true
                        icon: "help"
                        tone: Qb.coral
                        background: Qb.tint(Qb.coral, 0.12)
                        text: L10n.questionsCount(show.model.questions)
                    }
                }
            }
            SoundToggle {
                Layout.alignment: Qt.AlignTop
                visible: show.teacherControls
                muted: show.muted
                onMuteToggled: muting => show.muteToggled(muting)
            }
            TextButton {
                objectName: show.controller.done ? "show.playAgain" : "show.skip"
                visible: show.teacherControls
                Layout.alignment: Qt.AlignTop
                ink: Qb.stageText
                font: Qb.text.titleLarge.font
                icon.name: show.controller.done ? "replay" : "skip_next"
                text: show.controller.done ? L10n.playAgain : L10n.skip
                onClicked: show.controller.done ? show.model.play() : show.model.skip()
            }
        }

        // Body.
        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true

            readonly property bool withRest: PodiumRules.showsRest(width, show.model.rest.length)

            Item {
                id: restColumn
                objectName: "show.rest"
                visible: body.withRest
                width: body.withRest ? (body.width - 40) * 0.4 : 0
                height: body.height

                Repeater {
                    model: show.model.rest
                    delegate: SlideIn {
                        id: rankSlot
                        required property leaderboardEntry modelData
                        required property int index
                        readonly property real slot: restColumn.height / 7
                        y: index * slot
                        width: restColumn.width
                        height: slot - 10
                        shown: PodiumRules.restRowShown(index, show.controller.restShown, show.model.rest.length)
                        RankRow {
                            anchors.fill: parent
                            entry: rankSlot.modelData
                        }
                    }
                }
            }

            ColumnLayout {
                x: body.withRest ? restColumn.width + 40 : 0
                width: body.width - x
                height: body.height
                spacing: 20

                Podium {
                    objectName: "show.podium"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: show.model.tookPart > 0
                    entries: show.model.podium
                    shown: show.controller.podiumShown
                }
                QbText {
                    objectName: "show.nobody"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: show.model.tookPart === 0
                    role: Qb.text.headlineSmall
                    color: Qb.stageMuted
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    text: L10n.nobodyTookPart
                }
                AwardsRow {
                    Layout.fillWidth: true
                    // A saved report's notice takes the bottom of a low window: the awards give
                    // it their room until it is dismissed, so that the podium stays readable.
                    visible: !(heading.low && Ui.noticeInset > 0)
                    awards: show.model.awards
                    // Its room is kept while hidden, so that the podium does not move when it shows.
                    opacity: show.controller.done ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 600 } }
                }
            }
        }

        // Footer.
        Flow {
            Layout.fillWidth: true
            visible: show.teacherControls
            layoutDirection: Qt.RightToLeft
            spacing: 16
            StageButton {
                objectName: "show.close"
                text: L10n.close
                iconName: "check"
                fill: Qb.aqua
                onClicked: show.closeRequested()
            }
            StageOutlineButton {
                objectName: "show.report"
                text: L10n.report
                iconName: "download"
                enabled: !actions.downloading
                onClicked: actions.downloadReport(show.actionsContext, show.model.sessionId, show.model.title)
            }
            StageOutlineButton {
                objectName: "show.leaderboard"
                text: L10n.fullLeaderboard
                iconName: "format_list_numbered"
                onClicked: actions.showLeaderboardDialog(show.actionsContext, show.model.board)
            }
        }
    }

    Loader {
        objectName: "show.confettiLayer"
        anchors.fill: parent
        active: show.controller.confetti
        sourceComponent: Confetti {
            objectName: "show.confetti"
        }
    }
}
