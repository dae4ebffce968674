pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Api
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Picker
import QuillBay.Teacher.Ui

// Edits the auto settings of a run. Holds nothing: it shows `settings` and reports every
// change through `changed`; its owner keeps the value.
QbCard {
    id: panel

    objectName: "auto.panel"
    required property autoSettings settings
    signal changed(autoSettings settings)

    padding: 24

    contentItem: ColumnLayout {
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            Rectangle {
                Layout.alignment: Qt.AlignTop
                width: 48; height: 48; radius: 14
                color: Qb.brandTint
                QbIcon { anchors.centerIn: parent; name: "smart_toy"; size: 28; color: Qb.brand }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                QbText {
                    Layout.fillWidth: true
                    role: Qb.text.titleLarge
                    text: L10n.autoTitle
                }
                QbText {
                    Layout.fillWidth: true
                    role: Qb.text.bodyMedium
                    text: L10n.autoIntro
                    color: Qb.inkMuted
                    wrapMode: Text.Wrap
                }
            }
        }
        QbDivider { Layout.fillWidth: true }

        SwitchLine {
            objectName: "auto.reveal"
            title: L10n.autoReveal
            hint: L10n.autoRevealHint
            checked: panel.settings.autoReveal
            onToggled: panel.changed(AutoChoices.withAutoReveal(panel.settings, checked))
        }
        SwitchLine {
            objectName: "auto.next"
            title: L10n.autoNext
            hint: L10n.autoNextHint(panel.settings.revealSeconds)
            checked: panel.settings.autoNext
            onToggled: panel.changed(AutoChoices.withAutoNext(panel.settings, checked))
        }
        Choices {
            Layout.fillWidth: true
            Layout.leftMargin: 4
            visible: panel.settings.autoNext
            label: L10n.timeOnAnswer
            Repeater {
                model: AutoChoices.pauseChoices(panel.settings.revealSeconds)
                QbChip {
                    required property int modelData
                    objectName: "auto.pause." + modelData
                    text: L10n.secondsShort(modelData)
                    checked: modelData === panel.settings.revealSeconds
                    onClicked: panel.changed(AutoChoices.withRevealSeconds(panel.settings, modelData))
                }
            }
        }
        Choices {
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.topMargin: 4
            label: L10n.firstQuestion
            Repeater {
                model: AutoChoices.startChoices(panel.settings.autoStartSeconds)
                QbChip {
                    required property int modelData
                    objectName: "auto.start." + modelData
                    text: AutoChoices.startLabel(modelData)
                    checked: modelData === panel.settings.autoStartSeconds
                    onClicked: panel.changed(AutoChoices.withAutoStartSeconds(panel.settings, modelData))
                }
            }
        }
        Rectangle {
            objectName: "auto.alone"
            Layout.fillWidth: true
            visible: AutoChoices.runsAlone(panel.settings)
            implicitHeight: aloneRow.implicitHeight + 24
            radius: 12
            color: Qb.tint(Qb.success, 0.1)
            RowLayout {
                id: aloneRow
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12
                QbIcon { name: "check_circle"; color: Qb.success }
                QbText {
                    Layout.fillWidth: true
                    role: Qb.text.bodyLarge
                    text: L10n.wholeTestAlone
                    color: Qb.success
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    // A switch with its title and explanation; the whole line toggles it.
    component SwitchLine: QbSwitch {
        id: line
        property string title
        property string hint
        // Its text also puts the switch at the end of the line.
        text: title
        Layout.fillWidth: true
        contentItem: ColumnLayout {
            spacing: 2
            QbText {
                Layout.fillWidth: true
                Layout.rightMargin: line.indicator.width + 16
                role: Qb.text.titleMedium
                text: line.title
                wrapMode: Text.Wrap
            }
            QbText {
                Layout.fillWidth: true
                Layout.rightMargin: line.indicator.width + 16
                role: Qb.text.bodyMedium
                text: line.hint
                color: Qb.inkMuted
                wrapMode: Text.Wrap
            }
        }
        Accessible.name: title
    }
}
