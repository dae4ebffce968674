pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

// Which coaching to work in; `picked` carries the chosen id, or empty when closed otherwise.
QbDialog {
    id: dialog

    objectName: "companies"
    // Company records; QML names no company type.
    property var companies: []
    property string currentId
    property string chosen
    signal picked(string companyId)

    title: L10n.switchCoaching
    width: Math.min(520, parent ? parent.width - 64 : 520)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    contentItem: ColumnLayout {
        spacing: 4
        Repeater {
            model: dialog.companies
            RadioDelegate {
                id: company
                required property var modelData // a company record
                objectName: "company." + modelData.companyId
                Layout.fillWidth: true
                // One coaching among several: a radio button that says which is active.
                Accessible.name: modelData.name
                autoExclusive: false
                indicator: null
                checked: modelData.companyId === dialog.currentId
                padding: 12
                contentItem: RowLayout {
                    spacing: 16
                    Rectangle {
                        width: 24; height: 24; radius: 12
                        color: "transparent"
                        border.width: 2
                        border.color: company.modelData.companyId === dialog.currentId ? Qb.brand : Qb.inkFaint
                        Rectangle {
                            anchors.centerIn: parent
                            width: 12; height: 12; radius: 6
                            color: Qb.brand
                            visible: company.modelData.companyId === dialog.currentId
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        QbText {
                            Layout.fillWidth: true
                            role: Qb.text.titleMedium
                            text: company.modelData.name
                            wrapMode: Text.Wrap
                        }
                        QbText {
                            Layout.fillWidth: true
                            visible: company.modelData.roleName !== ""
                            role: Qb.text.bodyMedium
                            text: company.modelData.roleName
                            color: Qb.inkMuted
                        }
                    }
                }
                background: Rectangle {
                    radius: 12
                    color: company.hovered ? Qb.tint(Qb.brand, 0.06) : "transparent"
                }
                onClicked: {
                    dialog.chosen = modelData.companyId
                    dialog.close()
                }
            }
        }
    }

    onClosed: picked(chosen)
}
