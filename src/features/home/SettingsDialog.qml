import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Auth
import QuillBay.Teacher.Core
import QuillBay.Teacher.Home
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Store
import QuillBay.Teacher.Ui

// Who is signed in, where, and the settings of this panel. Every change is stored at once;
// there is nothing to save or cancel.
QbDialog {
    id: dialog

    required property SessionController session
    required property SettingsController settings
    required property DataEntry companyList

    objectName: "settings"
    // Company records as the list holds them; QML names no company type.
    readonly property var companies: companyList.hasValue ? companyList.value : []
    readonly property string companyName: SettingsRules.activeCompanyName(companies, session.companyId)

    width: Math.min(620, parent ? parent.width - 64 : 620)
    height: parent ? Math.min(implicitHeight, roomHeight - 48) : implicitHeight
    padding: 24
    topPadding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    CompanySwitch {
        id: switcher
        session: dialog.session
        onFailed: message => Ui.toast(dialog.contentItem, message)
    }

    // Asks which coaching; switching keeps this dialog open.
    function pickCompany() {
        const picker = pickerComponent.createObject(dialog.parent, {
            companies: dialog.companies,
            currentId: dialog.session.companyId
        })
        picker.picked.connect(function (companyId) {
            picker.destroy()
            switcher.pick(companyId)
        })
        picker.open()
    }

    Component {
        id: pickerComponent
        CompanyPickerDialog {}
    }

    contentItem: Flickable {
        id: scroller
        objectName: "settings.scroll"
        implicitHeight: body.implicitHeight
        contentHeight: body.implicitHeight
        contentWidth: width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // In a low window "Sign out" is further down: the bar says so.
        ScrollBar.vertical: QbScrollBar {}

        ColumnLayout {
            id: body
            width: parent.width
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 18
                Initials {
                    name: dialog.session.displayName
                    size: 60
                    tone: Qb.brand
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    QbText {
                        objectName: "settings.name"
                        Layout.fillWidth: true
                        role: Qb.text.headlineSmall
                        text: dialog.session.displayName
                        wrapMode: Text.Wrap
                    }
                    QbText {
                        objectName: "settings.email"
                        Layout.fillWidth: true
                        role: Qb.text.bodyLarge
                        text: dialog.session.email
                        color: Qb.inkMuted
                        wrapMode: Text.Wrap
                    }
                    QbText {
                        objectName: "settings.company"
                        Layout.fillWidth: true
                        visible: dialog.companyName !== ""
                        role: Qb.text.titleMedium
                        text: dialog.companyName
                        color: Qb.brand
                        wrapMode: Text.Wrap
                    }
                }
                IconButton {
                    objectName: "settings.close"
                    Layout.alignment: Qt.AlignTop
                    iconName: "close"
                    tip: L10n.close
                    onClicked: dialog.close()
                }
            }
            QbDivider { Layout.fillWidth: true; Layout.topMargin: 10; Layout.bottomMargin: 6 }

            SettingRow {
                Layout.fillWidth: true
                iconName: dialog.settings.muted ? "volume_off" : "volume_up"
                title: L10n.sounds
                subtitle: L10n.soundsHint
                onClicked: dialog.settings.muted = !dialog.settings.muted
                QbSwitch {
                    objectName: "settings.sounds"
                    Accessible.name: L10n.sounds
                    checked: !dialog.settings.muted
                    onToggled: dialog.settings.muted = !checked
                }
            }
            SettingRow {
                Layout.fillWidth: true
                iconName: "logout"
                title: L10n.signOutAfterTest
                subtitle: L10n.signOutAfterTestHint
                onClicked: dialog.settings.signOutAfterTest = !dialog.settings.signOutAfterTest
                QbSwitch {
                    objectName: "settings.signOutAfterTest"
                    Accessible.name: L10n.signOutAfterTest
                    checked: dialog.settings.signOutAfterTest
                    onToggled: dialog.settings.signOutAfterTest = checked
                }
            }
            SettingRow {
                Layout.fillWidth: true
                iconName: "present_to_all"
                title: L10n.presenterView
                subtitle: L10n.presenterViewHint
                onClicked: dialog.settings.presenterView = !dialog.settings.presenterView
                QbSwitch {
                    objectName: "settings.presenterView"
                    Accessible.name: L10n.presenterView
                    checked: dialog.settings.presenterView
                    onToggled: dialog.settings.presenterView = checked
                }
            }
            SettingRow {
                Layout.fillWidth: true
                iconName: "format_size"
                title: L10n.textSize
                hoverEnabled: false
                under: Row {
                    objectName: "settings.textSize"
                    spacing: -1
                    Repeater {
                        model: SettingsRules.textSizes
                        AbstractButton {
                            id: segment
                            required property real modelData
                            required property int index
                            readonly property bool selected: SettingsRules.selectedTextSize(dialog.settings.textScale) === modelData
                            objectName: "settings.textSize." + Math.round(modelData * 100)
                            implicitWidth: Math.max(96, label.implicitWidth + 32)
                            implicitHeight: 52
                            checkable: false
                            text: SettingsRules.textSizeLabel(modelData)
                            onClicked: dialog.settings.textScale = modelData
                            contentItem: Text {
                                id: label
                                text: segment.text
                                font: Qb.text.titleSmall.font
                                color: segment.selected ? Qb.brand : Qb.ink
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            background: Rectangle {
                                color: segment.selected ? Qb.brandTint : segment.hovered ? Qb.tint(Qb.ink, 0.04) : "white"
                                border.color: segment.selected ? Qb.tint(Qb.brand, 0.5) : Qb.line
                                radius: segment.index === 0 || segment.index === 3 ? 12 : 0
                            }
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: text
                            Accessible.checkable: true
                            Accessible.checked: selected
                        }
                    }
                }
            }
            SettingRow {
                objectName: "settings.fullScreen"
                Layout.fillWidth: true
                iconName: "fullscreen"
                title: L10n.fullScreenF11
                onClicked: {
                    const window = ViewTools.windowOf(dialog.contentItem)
                    dialog.close()
                    FullScreen.toggleFullScreen(window)
                }
            }
            SettingRow {
                objectName: "settings.switchCoaching"
                Layout.fillWidth: true
                visible: SettingsRules.canSwitch(dialog.companies)
                iconName: "domain"
                title: L10n.switchCoaching
                subtitle: dialog.companyName
                onClicked: dialog.pickCompany()
                QbIcon { name: "chevron_right"; color: Qb.inkFaint; size: 28 }
            }
            QbDivider { Layout.fillWidth: true; Layout.topMargin: 6; Layout.bottomMargin: 10 }

            RowLayout {
                Layout.fillWidth: true
                OutlinedButton {
                    objectName: "settings.signOut"
                    Layout.alignment: Qt.AlignLeft
                    text: L10n.signOut
                    icon.name: "logout"
                    ink: Qb.danger
                    outline: Qb.tint(Qb.danger, 0.45)
                    onClicked: {
                        dialog.close()
                        dialog.session.signOut()
                    }
                }
                // Which build this is, for a support call.
                QbText {
                    objectName: "settings.version"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    role: Qb.text.bodySmall
                    text: L10n.appTitle + " " + Qt.application.version
                    color: Qb.inkFaint
                }
            }
        }
    }
}
