pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The open question on the classroom panel: number and hints, how many answered (or the
// reveal's counts), the countdown, the question with its passage and picture, the options or
// the number panel, who answered what once revealed on a wide panel, and the teacher's
// buttons for the phase.
Item {
    id: view

    required property QuestionViewModel model
    required property PictureSource pictures
    // Lock, reveal and next; off on the stage while the console has them.
    property bool teacherControls: true

    readonly property bool revealed: model.revealed
    readonly property bool numeric: model.numeric
    // Who answered what only beside options short enough to stay whole next to it: options
    // that would need more than three lines at the stage's smallest size keep the width.
    readonly property bool wideReveal: QuestionRules.showsWhoAnswered(revealed, width)
        && TextFit.tallestHeight(optionGrid.texts, Qb.text.fixed(1, 800),
                                 (width - 2 * margin - QuestionRules.whoAnsweredWidth(width) - 2 * gap) / 2 - 150, 18) <= 3 * 24
    // A low window takes its room from the margins, gaps and the ring before the question
    // and its options give any.
    readonly property real room: Math.max(0.5, Math.min(1, height / 812))
    // Decoration shrinks faster than the window: a low window needs every line for the text.
    readonly property real squeeze: Math.pow(room, 1.5)
    readonly property real gap: Math.round(24 * squeeze)
    readonly property real margin: Math.round(32 * squeeze)
    readonly property real hintsWidth: Math.max(0, (width - 2 * margin - (ring.visible ? ring.width + gap : 0) - gap) / 2)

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

            // The hints take half of what the ring leaves: a pill is read whole. Sized from the
            // view, not from the row: the first question's pill kept the width the row had
            // before it was laid out, and showed its icon alone.
            Flow {
                // Once revealed the counts need the width more.
                Layout.preferredWidth: view.revealed ? Math.min(view.hintsWidth, numberPill.implicitWidth
                                                                + (multiPill.visible ? spacing + multiPill.implicitWidth : 0)
                                                                + (numericPill.visible ? spacing + numericPill.implicitWidth : 0))
                                                     : view.hintsWidth
                Layout.alignment: Qt.AlignVCenter
                spacing: 12
                Pill {
                    id: numberPill
                    objectName: "question.number"
                    width: Math.min(implicitWidth, view.hintsWidth)
                    big: true
                    icon: "help"
                    tone: Qb.aqua
                    text: view.model.number
                }
                Pill {
                    id: multiPill
                    visible: view.model.hint === QuestionRules.MultiHint
                    width: Math.min(implicitWidth, view.hintsWidth)
                    big: true
                    icon: "checklist"
                    tone: Qb.amber
                    text: L10n.moreThanOneRight
                }
                Pill {
                    id: numericPill
                    visible: view.numeric
                    width: Math.min(implicitWidth, view.hintsWidth)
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
                    width: Math.min(implicitWidth, view.hintsWidth)
                    visible: !view.revealed
                    count: view.model.answered.count
                    of: view.model.expected
                }
                RevealCounts {
                    id: counts
                    anchors.right: parent.right
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    visible: view.revealed
                    reveal: view.model.revealInfo
                }
            }
            TimerRing {
                id: ring
                Layout.alignment: Qt.AlignVCenter
                size: Math.round(132 * Qb.text.scale * Math.max(0.55, view.squeeze))
                // Stopped after the reveal, it gives its room to the answers in a low window.
                visible: !(view.revealed && view.room < 1)
                question: view.model.question
                stopped: !view.model.open
                onFinalSecond: view.model.finalSecond()
            }
        }

        // The passage above the question, the picture beside its text, the answers below;
        // once revealed, who answered what takes the right of a wide panel and all the rest
        // stays on its left. What a low window lacks, the passage and the picture give up.
        // Placed by hand: parts sized from the body's own height inside a layout kept the rows
        // from settling (a polish loop) in some windows.
        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The body takes what the header and the buttons leave, whatever its parts would like.
            Layout.preferredHeight: 0
            Layout.minimumHeight: 0

            Item {
                id: main
                objectName: "question.body"
                width: body.width - (who.visible ? who.width + view.gap : 0)
                height: body.height

                // What the answers need at the least: their rows at the floor, or the number panel.
                readonly property real answersFloor: view.numeric ? numericAnswer.implicitHeight : optionGrid.minimumHeight
                // A line of the question at its smallest size.
                readonly property real questionFloor: Math.ceil(18 * 1.3 * Qb.text.scale)
                // What the passage and the picture may take.
                readonly property real mediaRoom: height - answersFloor - questionFloor - 2 * view.gap
                readonly property real rowY: passage.visible ? passage.height + view.gap : 0

                StagePanel {
                    id: passage
                    objectName: "question.passage"
                    width: main.width
                    height: view.model.question.hasPassage
                            ? QuestionRules.passageHeight(passageText.implicitHeight + 2 * padding, view.height, main.mediaRoom,
                                                          2 * padding + Qb.text.titleLarge.font.pixelSize * 1.4)
                            : 0
                    visible: height > 0
                    padding: Math.round(20 * view.squeeze)
                    Flickable {
                        id: passageFlick
                        anchors.fill: parent
                        contentWidth: width
                        contentHeight: passageText.implicitHeight
                        clip: true
                        interactive: contentHeight > height
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: QbScrollBar {}
                        QbText {
                            id: passageText
                            // Room for the scroll bar whether it shows or not: a width that
                            // followed it made the text's height flip between two layouts.
                            width: Math.max(0, passageFlick.width - 14)
                            role: Qb.text.titleLarge
                            color: Qb.stageMuted
                            wrapMode: Text.Wrap
                            text: view.model.question.passage
                        }
                    }
                }
                QuestionImage {
                    id: picture
                    anchors.right: parent.right
                    y: main.rowY
                    width: implicitWidth
                    height: implicitHeight
                    visible: view.model.question.hasImage && maxHeight > 0
                    source: view.pictures.urlOf(view.model.question.imageUrl)
                    maxHeight: QuestionRules.pictureHeight(view.height, main.mediaRoom - main.rowY)
                    // The text keeps most of the row.
                    maxWidth: Math.min(520, main.width * 0.4)
                }
                Text {
                    id: questionText
                    objectName: "question.text"
                    y: main.rowY
                    width: main.width - (picture.visible ? picture.width + view.gap : 0)
                    font: Qb.text.forText(Qb.text.fixed(size, Qb.text.displaySmall.font.weight), text)
                    color: Qb.stageText
                    wrapMode: Text.Wrap
                    text: view.model.question.text
                    readonly property int size: TextFit.largestSize([text], Qb.text.fixed(1, Qb.text.displaySmall.font.weight), width,
                                                                    Math.max(main.questionFloor,
                                                                             main.height - main.rowY - view.gap - main.answersFloor),
                                                                    Math.round(QuestionRules.questionTextSize(text) * Qb.text.scale), 18)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Item {
                    id: answerArea
                    y: main.rowY + Math.max(questionText.height, picture.visible ? picture.height : 0) + view.gap
                    width: main.width
                    height: main.height - y
                    OptionGrid {
                        id: optionGrid
                        anchors.fill: parent
                        visible: !view.numeric
                        gap: Math.round(QuestionRules.optionGap * view.squeeze)
                        inset: Math.round(18 * view.squeeze)
                        // 72 on a panel, down to 56 in the smallest window, where six options
                        // would not fit under their question otherwise.
                        rowFloor: Math.max(56, Math.round(QuestionRules.minRowHeight * view.room))
                        options: view.numeric ? [] : view.model.question.options
                        revealed: view.revealed
                        reveal: view.model.revealInfo
                    }
                    NumericAnswer {
                        id: numericAnswer
                        anchors.fill: parent
                        visible: view.numeric
                        revealed: view.revealed
                        reveal: view.model.revealInfo
                    }
                }
            }
            WhoAnswered {
                id: who
                anchors.right: parent.right
                width: QuestionRules.whoAnsweredWidth(view.width)
                height: body.height
                visible: view.wideReveal
                groups: view.model.whoAnswered
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.fillWidth: false
            Layout.fillHeight: false
            visible: view.teacherControls || view.model.locked
            spacing: 18
            StageOutlineButton {
                objectName: "question.lock"
                visible: view.teacherControls && view.model.open
                text: L10n.lockNow
                iconName: "lock"
                enabled: view.model.canAct
                onClicked: view.model.lock()
            }
            Pill {
                objectName: "question.locked"
                visible: view.model.locked
                big: true
                icon: "lock"
                tone: Qb.amber
                text: L10n.answersLocked
            }
            StageButton {
                objectName: "question.reveal"
                visible: view.teacherControls && !view.model.showsNext
                text: L10n.revealAnswer
                iconName: "visibility"
                busy: view.model.busy
                actionable: view.model.canAct
                onClicked: view.model.reveal()
            }
            StageButton {
                objectName: "question.next"
                visible: view.teacherControls && view.model.showsNext
                text: view.model.last ? L10n.revealResults : L10n.nextQuestion
                iconName: view.model.last ? "emoji_events" : "arrow_forward"
                fill: view.model.last ? Qb.amber : Qb.aqua
                busy: view.model.busy
                actionable: view.model.canAct
                onClicked: view.model.advance()
            }
        }
    }
}
