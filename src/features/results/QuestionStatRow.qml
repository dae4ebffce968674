import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Api
import QuillBay.Teacher.L10n
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.Ui

// One question of a past run: its text and how many got it right, as a coloured bar.
ColumnLayout {
    id: row

    required property questionStat stat

    readonly property real fill: ResultRules.barFill(stat.correctPercent)
    readonly property int tone: ResultRules.barTone(fill)
    readonly property color ink: tone === ResultRules.Good ? Qb.success
                               : tone === ResultRules.Fair ? "#B7791F" : Qb.danger

    objectName: "result.question." + stat.index
    spacing: 8

    QbText {
        Layout.fillWidth: true
        role: Qb.text.bodyLarge
        weight: Font.DemiBold
        text: (row.stat.index + 1) + ". " + row.stat.text
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        // Two lines in the list; the whole question is its name and its tooltip.
        property bool elideAllowed: true
        ToolTip.visible: truncated && questionHover.hovered
        ToolTip.text: text
        HoverHandler { id: questionHover }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Rectangle {
            objectName: "result.question." + row.stat.index + ".bar"
            Layout.fillWidth: true
            implicitHeight: 12
            radius: 6
            color: Qb.tint(row.ink, 0.14)
            Rectangle {
                objectName: "result.question." + row.stat.index + ".fill"
                width: parent.width * row.fill
                height: parent.height
                radius: parent.radius
                color: row.ink
            }
        }
        QbText {
            objectName: "result.question." + row.stat.index + ".percent"
            role: Qb.text.labelLarge
            weight: Font.Bold
            color: row.ink
            text: L10n.correctPercent(Format.percent(row.stat.correctPercent))
        }
    }
}
