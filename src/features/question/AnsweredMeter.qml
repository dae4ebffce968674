import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Question
import QuillBay.Teacher.Ui

// How many have answered so far, as a figure and a bar, right-aligned.
ColumnLayout {
    id: meter

    property int count: 0
    property int of: 0

    spacing: 10

    QbText {
        objectName: "question.answered"
        Layout.alignment: Qt.AlignRight
        role: Qb.text.headlineMedium
        color: Qb.stageText
        text: L10n.answeredOf(meter.count, meter.of)
        Accessible.name: L10n.answeredSpoken(meter.count, meter.of)
    }
    Rectangle {
        id: track
        objectName: "question.answered.bar"
        Layout.alignment: Qt.AlignRight
        Layout.preferredWidth: 340
        implicitHeight: 14
        radius: height / 2
        color: Qb.stageLine
        Rectangle {
            objectName: "question.answered.fill"
            height: parent.height
            radius: parent.radius
            width: track.width * QuestionRules.meterFill(meter.count, meter.of)
            color: Qb.aqua
            Behavior on width { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        }
    }
}
