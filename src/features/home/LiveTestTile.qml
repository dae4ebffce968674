import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher

// One test that can be run: what it is, how often it ran, and "Start".
QbCard {
    id: tile

    property var card

    function start() {
        App.router.push(Routes.start(card.id), card)
    }

    implicitHeight: 270
    padding: 22
    tapAction: function () { tile.start() }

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
                elide: Text.ElideRight
                maximumLineCount: 1
                text: L10n.runsCount(tile.card.runs)
                      + (tile.card.hasLastRunAt ? " · " + L10n.lastRun(Format.relativeTime(tile.card.lastRunAt)) : "")
            }
        }
        QbText {
            objectName: "tile.title"
            Layout.fillWidth: true
            Layout.topMargin: 4
            role: Qb.text.headlineSmall
            text: tile.card.title
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        QbText {
            Layout.fillWidth: true
            role: Qb.text.bodyLarge
            text: tile.card.courseTitles.join(" · ")
            color: Qb.inkMuted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item { Layout.fillHeight: true }
        // The facts give way (cut with an ellipsis) before the button does.
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            RowLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 4
                QbIcon { name: "help_outline"; color: Qb.inkMuted }
                QbText {
                    Layout.fillWidth: true
                    role: Qb.text.bodyLarge
                    text: L10n.questionsCount(tile.card.questionCount)
                    color: Qb.inkMuted
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 4
                QbIcon { name: "timer"; color: Qb.inkMuted }
                QbText {
                    Layout.fillWidth: true
                    role: Qb.text.bodyLarge
                    text: L10n.secondsEach(tile.card.secondsPerQuestion)
                    color: Qb.inkMuted
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            FilledButton {
                objectName: "tile.start"
                leftPadding: 20
                rightPadding: 22
                text: L10n.start
                icon.name: "play_arrow"
                onClicked: tile.start()
            }
        }
    }

    Accessible.name: card.title
}
