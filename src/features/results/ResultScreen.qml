import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Api
import QuillBay.Teacher.Auth
import QuillBay.Teacher.Core
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.Results
import QuillBay.Teacher.Ui

// A past run's result: facts, the whole leaderboard, awards and how each question went.
Rectangle {
    id: page

    property routePage route
    required property DataFamily results
    required property Router router
    required property SessionController session
    required property ReportArchive reports

    readonly property string sessionId: route.params.sessionId || ""

    objectName: "result.page"
    color: Qb.page

    ResultScreenModel {
        id: result
        entry: page.results.entry(page.sessionId)
        router: page.router
    }

    ResultActions {
        id: actions
        archive: page.reports
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 84
            color: "white"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 32
                spacing: 12
                IconButton {
                    objectName: "result.back"
                    iconName: "arrow_back"
                    tip: L10n.pastResultsTab
                    onClicked: result.back()
                }
                QbText {
                    objectName: "result.title"
                    Layout.fillWidth: true
                    role: Qb.text.headlineSmall
                    text: result.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    // One line in the bar; the whole title is its name and its tooltip.
                    property bool elideAllowed: true
                    ToolTip.visible: truncated && titleHover.hovered
                    ToolTip.text: text
                    HoverHandler { id: titleHover }
                }
                OutlinedButton {
                    objectName: "result.download"
                    visible: result.loaded
                    enabled: !actions.downloading
                    icon.name: "download"
                    text: L10n.downloadReport
                    onClicked: actions.downloadReport(page, page.sessionId, result.title)
                }
                FilledButton {
                    objectName: "result.playShow"
                    visible: result.loaded
                    icon.name: "emoji_events"
                    text: L10n.playResultsShow
                    onClicked: page.router.push(Routes.show(page.sessionId))
                }
            }
            QbDivider { anchors.bottom: parent.bottom; width: parent.width }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loading {
                anchors.fill: parent
                visible: result.status === DataEntry.Loading
            }
            ErrorPane {
                objectName: "result.error"
                anchors.fill: parent
                visible: result.status === DataEntry.Error
                message: result.error
                sessionExpired: result.sessionExpired
                canRetry: true
                onRetryRequested: result.reload()
                onSignInRequested: page.session.signOut()
            }
            Loader {
                anchors.fill: parent
                active: result.loaded
                sourceComponent: resultBody
            }
        }
    }

    Component {
        id: resultBody

        // A low window scrolls the body, with its bar showing, rather than squeeze the
        // leaderboard to two rows and the questions out of sight.
        Flickable {
            id: scroller
            objectName: "result.scroll"
            contentWidth: width
            contentHeight: body.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: QbScrollBar {}

            readonly property liveTestResult shown: result.result

            ColumnLayout {
                id: body
                objectName: "result.body"
                width: scroller.width
                height: Math.max(scroller.height, minimumHeight)
                spacing: 22

                readonly property bool wide: width - 64 >= 1100
                readonly property real sideMinimum: (awardsCard.visible ? awardsCard.implicitHeight + 18 : 0) + 240
                readonly property real minimumHeight: 24 + facts.height + spacing + 32
                                                      + (wide ? 420 : 340 + 18 + sideMinimum)

                ResultFacts {
                    id: facts
                    Layout.fillWidth: true
                    Layout.leftMargin: 32
                    Layout.rightMargin: 32
                    Layout.topMargin: 24
                    session: scroller.shown.session
                    questionCount: result.questionCount
                    audience: result.audience
                }

                GridLayout {
                    id: areas
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.leftMargin: 32
                    Layout.rightMargin: 32
                    Layout.bottomMargin: 32
                    flow: parent.wide ? GridLayout.LeftToRight : GridLayout.TopToBottom
                    columns: parent.wide ? 2 : 1
                    rows: parent.wide ? 1 : 2
                    columnSpacing: 22
                    rowSpacing: 18

                    QbCard {
                        objectName: "result.leaderboard"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        // 7 : 4 side by side, 3 : 2 stacked.
                        Layout.preferredWidth: areas.columns === 2 ? (areas.width - 22) * 7 / 11 : areas.width
                        Layout.preferredHeight: areas.columns === 2 ? areas.height : areas.height - 18 - side.Layout.preferredHeight
                        contentItem: ColumnLayout {
                            spacing: 12
                            QbText {
                                role: Qb.text.titleLarge
                                text: L10n.leaderboard
                            }
                            LeaderboardTable {
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                visible: scroller.shown.leaderboard.length > 0
                                entries: scroller.shown.leaderboard
                            }
                            QbText {
                                objectName: "result.nobody"
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                visible: scroller.shown.leaderboard.length === 0
                                color: Qb.inkMuted
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: L10n.nobodyTookPart
                            }
                        }
                    }

                    ColumnLayout {
                        id: side
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: areas.columns === 2 ? (areas.width - 22) * 4 / 11 : areas.width
                        Layout.preferredHeight: areas.columns === 2 ? areas.height : Math.max((areas.height - 18) * 2 / 5, body.sideMinimum)
                        spacing: 18

                        QbCard {
                            id: awardsCard
                            objectName: "result.awards"
                            Layout.fillWidth: true
                            visible: result.hasAwards
                            contentItem: ColumnLayout {
                                spacing: 12
                                QbText {
                                    role: Qb.text.titleLarge
                                    text: L10n.awards
                                }
                                AwardLine {
                                    objectName: "result.awards.fastest"
                                    visible: scroller.shown.awards.hasFastest
                                    iconName: "bolt"
                                    tone: Qb.amber
                                    line: L10n.fastest + ": " + scroller.shown.awards.fastest.name
                                    value: ResultRules.fastestText(scroller.shown.awards.fastest)
                                }
                                AwardLine {
                                    objectName: "result.awards.streak"
                                    visible: scroller.shown.awards.hasStreak
                                    iconName: "local_fire_department"
                                    tone: Qb.coral
                                    line: L10n.longestStreak + ": " + scroller.shown.awards.streak.name
                                    value: ResultRules.streakText(scroller.shown.awards.streak)
                                }
                            }
                        }

                        QbCard {
                            objectName: "result.questions"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            contentItem: ColumnLayout {
                                spacing: 8
                                QbText {
                                    role: Qb.text.titleLarge
                                    text: L10n.questions
                                }
                                ListView {
                                    id: questionList
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    clip: true
                                    spacing: 12
                                    boundsBehavior: Flickable.StopAtBounds
                                    model: scroller.shown.questions
                                    ScrollBar.vertical: QbScrollBar {}
                                    delegate: ColumnLayout {
                                        id: statRow
                                        required property questionStat modelData
                                        required property int index
                                        width: questionList.width - 12
                                        spacing: 12
                                        QbDivider {
                                            Layout.fillWidth: true
                                            visible: statRow.index > 0
                                        }
                                        QuestionStatRow {
                                            Layout.fillWidth: true
                                            stat: statRow.modelData
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
