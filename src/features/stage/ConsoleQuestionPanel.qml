pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.Stage
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The console's question: its text, the options with the right ones marked once the hub has
// said which, and the answer.
ColumnLayout {
    id: panel

    required property QuestionViewModel question
    required property ConsoleModel model
    required property bool shown
    // The countdown's seconds left, as the stage shows them.
    required property int seconds
    required property bool low

    visible: shown
    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        QbText {
            objectName: "console.number"
            Layout.fillWidth: true
            role: Qb.text.titleLarge
            color: Qb.aqua
            text: panel.question.number
            wrapMode: Text.Wrap
        }
        Pill {
            objectName: "console.timer"
            visible: panel.question.open && panel.question.question.deadlineTs > 0
            big: true
            icon: "timer"
            tone: panel.seconds <= 5 ? Qb.coral : Qb.aqua
            text: L10n.secondsShort(panel.seconds)
        }
        Pill {
            objectName: "console.locked"
            visible: panel.question.locked || panel.question.showsNext
            big: true
            icon: "lock"
            tone: Qb.amber
            text: L10n.answersLocked
        }
    }
    QbText {
        objectName: "console.question"
        Layout.fillWidth: true
        role: Qb.text.headlineSmall
        color: Qb.stageText
        wrapMode: Text.Wrap
        text: panel.model.questionText
    }
    Repeater {
        model: panel.shown ? panel.model.options : []
        Rectangle {
            id: optionRow
            required property consoleOption modelData
            readonly property bool correct: modelData.correct
            objectName: modelData.key
            Layout.fillWidth: true
            implicitHeight: optionText.implicitHeight + (panel.low ? 14 : 20)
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
        Layout.fillWidth: true
        role: panel.model.answerKnown ? Qb.text.headlineSmall : Qb.text.titleMedium
        color: panel.model.answerKnown ? Qb.aqua : Qb.stageMuted
        wrapMode: Text.Wrap
        text: panel.model.answerLine
    }
}
