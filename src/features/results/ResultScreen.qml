import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher

// A past run's result: facts, the whole leaderboard, awards and how each question went.
Rectangle {
    id: page

    property routePage route

    readonly property string sessionId: route.params.sessionId || ""
    readonly property DataEntry entry: App.results.entry(sessionId)
    readonly property bool loaded: entry.status === DataEntry.Data
    readonly property var result: loaded ? entry.value : null
    readonly property string title: result ? result.session.title : ""

    objectName: "result.page"
    color: Qb.page

    ResultActions { id: actions }

    component AwardLine: RowLayout {
        id: awardLine
        property string iconName
        property color tone
        property string line
        property string value
        Layout.fillWidth: true
        spacing: 12
        QbIcon { name: awardLine.iconName; color: awardLine.tone; Layout.alignment: Qt.AlignTop }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            QbText {
                Layout.fillWidth: true
                role: Qb.text.bodyLarge
                weight: Font.DemiBold
                text: awardLine.line
                elide: Text.ElideRight
                // A student's name, whole in the line's own name.
                property bool elideAllowed: true
            }
            QbText {
                objectName: awardLine.objectName + ".value"
                visible: text !== ""
                color: Qb.inkMuted
                text: awardLine.value
            }
        }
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
                    onClicked: App.router.canGoBack ? App.router.back() : App.router.go(Routes.pastResults)
                }
                QbText {
                    objectName: "result.title"
                    Layout.fillWidth: true
                    role: Qb.text.headlineSmall
                    text: page.title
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
                    visible: page.loaded
                    icon.name: "download"
                    text: L10n.downloadReport
                    onClicked: actions.downloadReport(page, page.sessionId, page.title)
                }
                FilledButton {
                    objectName: "result.playShow"
                    visible: page.loaded
                    icon.name: "emoji_events"
                    text: L10n.playResultsShow
                    onClicked: App.router.push(Routes.show(page.sessionId))
                }
            }
            QbDivider { anchors.bottom: parent.bottom; width: parent.width }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loading {
                anchors.fill: parent
                visible: page.entry.status === DataEntry.Loading
            }
            ErrorPane {
                objectName: "result.error"
                anchors.fill: parent
                visible: page.entry.status === DataEntry.Error
                message: page.entry.error
                sessionExpired: page.entry.sessionExpired
                retry: function () { page.entry.reload() }
            }
            Loader {
                anchors.fill: parent
                active: page.loaded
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

            readonly property var session: page.result.session

            ColumnLayout {
                id: body
                objectName: "result.body"
                width: scroller.width
                height: Math.max(scroller.height, minimumHeight)
                spacing: 22

                readonly property bool wide: width - 64 >= 1100
                readonly property real sideMinimum: (awardsCard.visible ? awardsCard.implicitHeight + 18 : 0) + 240
                readonly property real minimumHeight: 24 + facts.height + spacing + Math.max(32, Ui.noticeInset)
                                                      + (wide ? 420 : 340 + 18 + sideMinimum)

                Flow {
                    id: facts
                    Layout.fillWidth: true
                    Layout.leftMargin: 32
                    Layout.rightMargin: 32
                    Layout.topMargin: 24
                    spacing: 10
                    Pill {
                        visible: session.hasStartedAt
                        icon: "calendar_today"
                        text: visible ? Format.dateTime(session.startedAt) : ""
                    }
                    Pill {
                        icon: "group"
                        text: L10n.joinedOf(session.joined, session.invited)
                    }
                    Pill {
                        visible: session.hasAveragePercent
                        icon: "insights"
                        text: visible ? L10n.averageScore(Format.percent(session.averagePercent)) : ""
                    }
                    Pill {
                        visible: page.result.questions.length > 0
                        icon: "help"
                        text: L10n.questionsCount(page.result.questions.length)
                    }
                    Pill {
                        objectName: "result.audience"
                        icon: session.isWholeCourse ? "group" : "class"
                        text: ResultRules.audience(session)
                    }
                }

                GridLayout {
                    id: areas
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.leftMargin: 32
                    Layout.rightMargin: 32
                    Layout.bottomMargin: Math.max(32, Ui.noticeInset)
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
                                visible: page.result.leaderboard.length > 0
                                entries: page.result.leaderboard
                            }
                            QbText {
                                objectName: "result.nobody"
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                visible: page.result.leaderboard.length === 0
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
                            visible: page.result.awards.hasFastest || page.result.awards.hasStreak
                            contentItem: ColumnLayout {
                                spacing: 12
                                QbText {
                                    role: Qb.text.titleLarge
                                    text: L10n.awards
                                }
                                AwardLine {
                                    objectName: "result.awards.fastest"
                                    visible: page.result.awards.hasFastest
                                    iconName: "bolt"
                                    tone: Qb.amber
                                    line: L10n.fastest + ": " + page.result.awards.fastest.name
                                    value: ResultRules.fastestText(page.result.awards.fastest)
                                }
                                AwardLine {
                                    objectName: "result.awards.streak"
                                    visible: page.result.awards.hasStreak
                                    iconName: "local_fire_department"
                                    tone: Qb.coral
                                    line: L10n.longestStreak + ": " + page.result.awards.streak.name
                                    value: ResultRules.streakText(page.result.awards.streak)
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
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    clip: true
                                    spacing: 12
                                    boundsBehavior: Flickable.StopAtBounds
                                    model: page.result.questions
                                    ScrollBar.vertical: QbScrollBar {}
                                    delegate: ColumnLayout {
                                        required property var modelData
                                        required property int index
                                        width: ListView.view.width - 12
                                        spacing: 12
                                        QbDivider {
                                            Layout.fillWidth: true
                                            visible: index > 0
                                        }
                                        QuestionStatRow {
                                            Layout.fillWidth: true
                                            stat: modelData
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
