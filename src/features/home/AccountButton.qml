import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Auth
import QuillBay.Teacher.Core
import QuillBay.Teacher.Store
import QuillBay.Teacher.Ui

// Who is signed in; opens the settings.
AbstractButton {
    id: button

    required property SessionController session
    required property SettingsController settings
    required property DataEntry companies

    readonly property string displayName: session.displayName
    readonly property string email: session.email

    padding: 8
    leftPadding: 10
    rightPadding: 12
    hoverEnabled: true

    contentItem: RowLayout {
        spacing: 12
        Initials {
            name: button.displayName
            size: 48
            tone: Qb.brand
        }
        ColumnLayout {
            spacing: 0
            Layout.maximumWidth: 260
            QbText {
                objectName: "account.name"
                Layout.fillWidth: true
                role: Qb.text.titleMedium
                text: button.displayName
                elide: Text.ElideRight
            }
            QbText {
                objectName: "account.email"
                Layout.fillWidth: true
                role: Qb.text.bodySmall
                text: button.email
                color: Qb.inkMuted
                elide: Text.ElideRight
            }
        }
        QbIcon {
            name: "expand_more"
            color: Qb.inkMuted
        }
    }
    background: Rectangle {
        radius: 16
        color: button.down ? Qb.tint(Qb.brand, 0.12) : button.hovered || button.visualFocus ? Qb.tint(Qb.brand, 0.06) : "transparent"
    }

    // The settings over this window, made anew on each opening.
    function showSettingsSheet() {
        const root = ViewTools.windowRoot(button)
        if (!root)
            return
        const dialog = sheet.createObject(root) as SettingsDialog
        dialog.closed.connect(dialog.destroy)
        dialog.open()
    }

    Component {
        id: sheet
        SettingsDialog {
            session: button.session
            settings: button.settings
            companyList: button.companies
        }
    }

    onClicked: showSettingsSheet()

    Accessible.name: displayName
}
