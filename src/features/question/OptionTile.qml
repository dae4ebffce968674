pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.Ui

// One answer option: its colour and letter while the class answers; after the reveal green
// with a check and a glow when right, dimmed when not, and how many picked it.
Rectangle {
    id: tile

    property int index: 0
    property liveOption option
    property bool revealed: false
    property revealInfo reveal
    property int textSize: Qb.text.headlineMedium.font.pixelSize
    property real badgeSide: Math.min(64 * Qb.text.scale, height - 20)
    property real inset: 18
    property bool countBelow: false

    // How many picked this option: a person and the number, side by side or one above the other.
    component CountChip: Rectangle {
        id: countChip
        property bool vertical: false
        implicitWidth: (vertical ? Math.max(30, countText.implicitWidth) : 30 + 6 + countText.implicitWidth) + (vertical ? 12 : 28)
        implicitHeight: (vertical ? 30 + countText.implicitHeight : Math.max(30, countText.implicitHeight)) + 12
        radius: vertical ? 14 : height / 2
        color: Qb.tint("black", 0.22)
        QbIcon {
            x: countChip.vertical ? (countChip.width - width) / 2 : 14
            y: countChip.vertical ? 6 : (countChip.height - height) / 2
            name: "person"
            size: 30
            color: "white"
        }
        Text {
            id: countText
            objectName: "option." + tile.index + ".count"
            x: countChip.vertical ? (countChip.width - width) / 2 : 14 + 30 + 6
            y: countChip.vertical ? 6 + 30 : (countChip.height - height) / 2
            text: tile.count
            font: Qb.text.headlineSmall.font
            color: "white"
        }
    }

    readonly property string optionId: option ? option.id : ""
    readonly property int look: QuestionRules.tileLook(revealed, reveal, optionId)
    readonly property int count: revealed ? QuestionRules.pickedCount(reveal, optionId) : 0
    readonly property bool correct: look === QuestionRules.Correct
    readonly property int easing: Easing.OutCubic

    objectName: "option." + index
    radius: 22
    color: QuestionRules.tileFill(look, index)
    border.width: correct ? 5 : look === QuestionRules.Wrong ? 2 : 0
    border.color: correct ? "white" : Qb.tint("white", 0.22)

    Behavior on color { ColorAnimation { duration: 450; easing.type: tile.easing } }
    Behavior on border.width { NumberAnimation { duration: 450; easing.type: tile.easing } }

    // The glow: rings of the right colour fading outwards behind the tile.
    Repeater {
        model: 3
        Rectangle {
            required property int index
            z: -1
            anchors.fill: parent
            anchors.margins: -6 * (index + 1)
            radius: tile.radius + 6 * (index + 1)
            color: "transparent"
            border.width: 6
            border.color: Qb.correct
            opacity: tile.correct ? 0.45 / (index + 1) : 0
            Behavior on opacity { NumberAnimation { duration: 450; easing.type: tile.easing } }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: tile.inset
        anchors.rightMargin: tile.inset + 4
        spacing: tile.inset
        opacity: tile.look === QuestionRules.Wrong ? 0.55 : 1
        Behavior on opacity { NumberAnimation { duration: 450; easing.type: tile.easing } }

        // The count goes under the letter when the options are long, so that their text keeps
        // the width.
        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            spacing: 8
            Rectangle {
                readonly property real side: tile.badgeSide
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: side
                Layout.preferredHeight: side
                radius: 14
                color: Qb.tint("white", 0.22)
                QbIcon {
                    anchors.centerIn: parent
                    visible: tile.correct
                    name: "check"
                    size: parent.side * 0.7
                    color: "white"
                }
                Text {
                    anchors.centerIn: parent
                    visible: !tile.correct
                    text: Qb.optionLetter(tile.index)
                    font: Qb.text.fixed(Math.max(18, Math.min(Qb.text.headlineMedium.font.pixelSize, parent.side * 0.6)), 800)
                    color: "white"
                }
            }
            CountChip {
                Layout.alignment: Qt.AlignHCenter
                visible: tile.revealed && tile.countBelow
                vertical: true
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: Text.AlignVCenter
            text: tile.option ? tile.option.text : ""
            font: Qb.text.forText(Qb.text.fixed(tile.textSize, 800), text)
            color: "white"
            wrapMode: Text.Wrap
        }
        CountChip {
            visible: tile.revealed && !tile.countBelow
        }
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: QuestionRules.optionName(index, option ? option.text : "", look, count)
}
