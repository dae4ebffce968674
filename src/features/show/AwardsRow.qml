import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Api
import QuillBay.Teacher.L10n
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The fastest and the longest streak, side by side; nothing when neither was given.
Item {
    id: awardsRow

    property awards awards

    readonly property bool any: !!awards && (awards.hasFastest || awards.hasStreak)

    implicitHeight: any ? row.implicitHeight : 0

    component AwardCard: StagePanel {
        id: card
        property string iconName
        property color tone
        property string label
        property string name
        property string value

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: lines.implicitHeight + 2 * padding
        padding: 20
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ", " + name + (value !== "" ? ", " + value : "")

        RowLayout {
            anchors.fill: parent
            spacing: 16
            QbIcon {
                name: card.iconName
                size: 40
                color: card.tone
            }
            ColumnLayout {
                id: lines
                Layout.fillWidth: true
                spacing: 2
                QbText {
                    role: Qb.text.labelLarge
                    weight: Font.Bold
                    color: card.tone
                    text: card.label.toUpperCase()
                }
                QbText {
                    Layout.fillWidth: true
                    role: Qb.text.titleLarge
                    color: Qb.stageText
                    text: card.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    // A student's name, whole in its accessible name.
                    property bool elideAllowed: true
                }
                QbText {
                    visible: card.value !== ""
                    // Body large: the stage's text is read from the back row.
                    role: Qb.text.bodyLarge
                    color: Qb.stageMuted
                    text: card.value
                }
            }
        }
    }

    RowLayout {
        id: row
        objectName: "show.awards"
        anchors.left: parent.left
        anchors.right: parent.right
        visible: awardsRow.any
        spacing: 18

        AwardCard {
            objectName: "show.awards.fastest"
            visible: awardsRow.any && awardsRow.awards.hasFastest
            iconName: "bolt"
            tone: Qb.amber
            label: L10n.fastest
            name: visible ? awardsRow.awards.fastest.name : ""
            value: visible ? ResultRules.fastestText(awardsRow.awards.fastest) : ""
        }
        AwardCard {
            objectName: "show.awards.streak"
            visible: awardsRow.any && awardsRow.awards.hasStreak
            iconName: "local_fire_department"
            tone: Qb.coral
            label: L10n.longestStreak
            name: visible ? awardsRow.awards.streak.name : ""
            value: visible ? ResultRules.streakText(awardsRow.awards.streak) : ""
        }
    }
}
