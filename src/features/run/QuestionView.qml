import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher

// The open question on the classroom panel: number and hints, how many answered (or the
// reveal's counts), the countdown, the question with its passage and picture, the options or
// the number panel, who answered what once revealed on a wide panel, and the teacher's
// buttons for the phase.
Item {
    id: view

    property RunController run
    property var lockAction
    property var revealAction
    property var nextAction

    readonly property int phase: run ? run.phase : RunPhase.Question
    readonly property var question: run ? run.question : null
    readonly property bool revealed: run ? run.hasReveal : false
    readonly property var reveal: run ? run.revealInfo : null
    readonly property bool busy: run ? run.busy : false
    // Offline or busy, the buttons wait.
    readonly property bool ready: run ? run.canAct : false
    readonly property bool last: run ? run.lastQuestion : false
    readonly property int hint: question ? QuestionRules.hintOf(question.type) : QuestionRules.NoHint
    readonly property bool numeric: hint === QuestionRules.NumericHint
    readonly property bool wideReveal: QuestionRules.showsWhoAnswered(revealed, width)
    readonly property real gap: 24
    readonly property real margin: 32

    objectName: "question.view"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: view.margin
        spacing: view.gap

        RowLayout {
            id: header
            Layout.fillWidth: true
            Layout.fillHeight: false
            spacing: view.gap

            Flow {
                Layout.preferredWidth: (header.width - ring.width - 2 * header.spacing) / 3
                Layout.alignment: Qt.AlignVCenter
                spacing: 12
                Pill {
                    objectName: "question.number"
                    width: Math.min(implicitWidth, parent.width)
                    big: true
                    icon: "help"
                    tone: Qb.aqua
                    text: view.question ? L10n.questionOf(view.question.index + 1, QuestionRules.shownTotal(view.run.total, view.question.total)) : ""
                }
                Pill {
                    visible: view.hint === QuestionRules.MultiHint
                    width: Math.min(implicitWidth, parent.width)
                    big: true
                    icon: "checklist"
                    tone: Qb.amber
                    text: L10n.moreThanOneRight
                }
                Pill {
                    visible: view.numeric
                    width: Math.min(implicitWidth, parent.width)
                    big: true
                    icon: "dialpad"
                    tone: Qb.amber
                    text: L10n.studentsTypeANumber
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                implicitHeight: view.revealed ? counts.implicitHeight : meter.implicitHeight
                AnsweredMeter {
                    id: meter
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width)
                    visible: !view.revealed
                    answered: view.run ? view.run.answered : null
                    joined: view.run ? view.run.joined : 0
                }
                RevealCounts {
                    id: counts
                    anchors.right: parent.right
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    visible: view.revealed
                    reveal: view.reveal
                }
            }
            TimerRing {
                id: ring
                Layout.alignment: Qt.AlignVCenter
                question: view.question
                stopped: view.phase !== RunPhase.Question
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: view.gap

            // Placed by hand: wrapped text inside nested layouts keeps stale heights. In a low
            // window the options keep their floor and the body scrolls rather than overlap the
            // buttons.
            Flickable {
                id: main
                objectName: "question.body"
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: width
                contentHeight: answerArea.y + answerArea.height
                clip: contentHeight > height
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                // Shown for as long as part of the body is out of sight, so nobody misses the options.
                ScrollBar.vertical: ScrollBar {
                    objectName: "question.scroll"
                    policy: main.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                StagePanel {
                    id: passage
                    objectName: "question.passage"
                    width: main.width
                    height: visible ? Math.min(passageText.implicitHeight + 2 * padding, 0.22 * view.height) : 0
                    visible: view.question ? view.question.hasPassage : false
                    padding: 20
                    Flickable {
                        id: passageFlick
                        anchors.fill: parent
                        contentWidth: width
                        contentHeight: passageText.implicitHeight
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        QbText {
                            id: passageText
                            width: passageFlick.width
                            role: Qb.text.titleLarge
                            color: Qb.stageMuted
                            wrapMode: Text.Wrap
                            text: view.question ? view.question.passage : ""
                        }
                    }
                }
                Item {
                    id: textRow
                    y: passage.visible ? passage.height + view.gap : 0
                    width: main.width
                    height: Math.max(questionText.implicitHeight, picture.visible ? picture.height : 0)
                    QbText {
                        id: questionText
                        objectName: "question.text"
                        width: parent.width - (picture.visible ? picture.width + view.gap : 0)
                        role: Qb.text.displaySmall
                        font: Qb.text.fixed(QuestionRules.questionTextSize(text) * Qb.text.scale, Qb.text.displaySmall.font.weight)
                        color: Qb.stageText
                        wrapMode: Text.Wrap
                        text: view.question ? view.question.text : ""
                    }
                    QuestionImage {
                        id: picture
                        anchors.right: parent.right
                        anchors.top: parent.top
                        width: implicitWidth
                        height: implicitHeight
                        visible: view.question ? view.question.hasImage : false
                        address: view.question ? view.question.imageUrl : ""
                        maxHeight: 0.3 * view.height
                    }
                }
                Item {
                    id: answerArea
                    y: textRow.y + textRow.height + view.gap
                    width: main.width
                    // The body scrolls, not the grid inside it, so that a low window shows
                    // every option once scrolled to the end.
                    height: Math.max(main.height - y, view.numeric ? QuestionRules.minRowHeight : optionGrid.minimumHeight)
                    OptionGrid {
                        id: optionGrid
                        anchors.fill: parent
                        visible: !view.numeric
                        options: view.question && !view.numeric ? view.question.options : []
                        revealed: view.revealed
                        reveal: view.reveal
                    }
                    NumericAnswer {
                        anchors.fill: parent
                        visible: view.numeric
                        revealed: view.revealed
                        reveal: view.reveal
                    }
                }
            }
            WhoAnswered {
                Layout.preferredWidth: QuestionRules.whoAnsweredWidth(view.width)
                Layout.fillHeight: true
                visible: view.wideReveal
                groups: view.run ? view.run.whoAnswered : null
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.fillWidth: false
            Layout.fillHeight: false
            spacing: 18
            StageOutlineButton {
                objectName: "question.lock"
                visible: view.phase === RunPhase.Question
                text: L10n.lockNow
                iconName: "lock"
                pressAction: view.ready ? view.lockAction : null
            }
            Pill {
                objectName: "question.locked"
                visible: view.phase === RunPhase.Locked
                big: true
                icon: "lock"
                tone: Qb.amber
                text: L10n.answersLocked
            }
            StageButton {
                objectName: "question.reveal"
                visible: view.phase !== RunPhase.Revealed
                text: L10n.revealAnswer
                iconName: "visibility"
                busy: view.busy
                pressAction: view.ready ? view.revealAction : null
            }
            StageButton {
                objectName: "question.next"
                visible: view.phase === RunPhase.Revealed
                text: view.last ? L10n.revealResults : L10n.nextQuestion
                iconName: view.last ? "emoji_events" : "arrow_forward"
                fill: view.last ? Qb.amber : Qb.aqua
                busy: view.busy
                pressAction: view.ready ? view.nextAction : null
            }
        }
    }
}
