import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// A numeric question's answer area: what the students do, then the right number.
Item {
    id: numeric

    property bool revealed: false
    property revealInfo reveal

    implicitHeight: panel.implicitHeight

    StagePanel {
        id: panel
        anchors.centerIn: parent
        width: Math.min(implicitWidth, numeric.width)
        padding: 36
        fill: numeric.revealed ? Qb.correct : Qb.tint(Qb.stagePanel, 0.85)

        RowLayout {
            width: Math.min(implicitWidth, numeric.width - 72)
            spacing: 20
            QbIcon {
                name: numeric.revealed ? "check_circle" : "dialpad"
                size: 56
                color: "white"
            }
            QbText {
                objectName: "question.numeric"
                Layout.fillWidth: true
                role: Qb.text.displaySmall
                color: "white"
                wrapMode: Text.Wrap
                text: QuestionRules.numericLine(numeric.revealed, numeric.reveal)
            }
        }
    }
}
