import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Api
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.Ui

// One test that can be run: what it is, how often it ran, and "Start".
QbCard {
    id: tile

    required property liveTestCard card

    signal startRequested

    // Grows with its text: at a large text size a fixed height let the facts and "Start"
    // spill under the tile below, where a press opened the other test.
    implicitHeight: Math.max(270, contentItem.implicitHeight + topPadding + bottomPadding)
    padding: 22
    tappable: true
    onTapped: tile.startRequested()

    contentItem: ColumnLayout {
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Pill {
                visible: tile.card.hasSubjectTitle
                icon: "menu_book"
                text: tile.card.subjectTitle
                Layout.maximumWidth: tile.availableWidth * 0.55
            }
            QbText {
                objectName: "tile.runs"
                Layout.fillWidth: true
                role: Qb.text.bodyMedium
                color: Qb.inkMuted
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                text: L10n.runsCount(tile.card.runs)
                      + (tile.card.hasLastRunAt ? " · " + L10n.lastRun(Format.relativeTime(tile.card.lastRunAt)) : "")
            }
        }
        QbText {
            id: title
            objectName: "tile.title"
            Layout.fillWidth: true
            Layout.topMargin: 4
            role: Qb.text.headlineSmall
            text: tile.card.title
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            // The whole title is the tile's name and its tooltip.
            property bool elideAllowed: true
        }
        QbText {
            Layout.fillWidth: true
            role: Qb.text.bodyLarge
            text: tile.card.courseTitles.join(" · ")
            color: Qb.inkMuted
            wrapMode: Text.Wrap
        }
        Item { Layout.fillHeight: true }
        // The facts wrap onto a second line before the button moves.
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Flow {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 14
                Repeater {
                    model: [
                        { icon: "help_outline", text: L10n.questionsCount(tile.card.questionCount) },
                        { icon: "timer", text: L10n.secondsEach(tile.card.secondsPerQuestion) }
                    ]
                    Row {
                        required property var modelData // one of the plain records above
                        spacing: 4
                        QbIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: parent.modelData.icon
                            color: Qb.inkMuted
                        }
                        QbText {
                            anchors.verticalCenter: parent.verticalCenter
                            role: Qb.text.bodyLarge
                            text: parent.modelData.text
                            color: Qb.inkMuted
                        }
                    }
                }
            }
            FilledButton {
                objectName: "tile.start"
                Layout.alignment: Qt.AlignBottom
                leftPadding: 20
                rightPadding: 22
                text: L10n.start
                icon.name: "play_arrow"
                onClicked: tile.startRequested()
            }
        }
    }

    ToolTip.visible: hovered && title.truncated
    ToolTip.text: card.title
    ToolTip.delay: 500
    Accessible.name: card.title
}
