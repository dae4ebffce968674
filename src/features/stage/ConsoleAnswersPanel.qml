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

// The console's answers: how many came, and who has not answered.
StagePanel {
    id: panel

    required property ConsoleModel model
    required property bool low

    padding: panel.low ? 16 : 22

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
                text: L10n.answeredOf(panel.model.answeredCount, panel.model.expectedCount)
            }
            QbText {
                objectName: "console.notAnswered"
                Layout.fillWidth: true
                role: Qb.text.titleMedium
                color: Qb.stageMuted
                wrapMode: Text.Wrap
                text: panel.model.notAnsweredLine
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: panel.model.missingNames
                    NameChip {
                        objectName: "console.missing." + name
                    }
                }
            }
        }
    }
}
