import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Ui

// Nothing to show yet: an icon in a tinted disc, a title and a hint, centred.
Item {
    id: pane

    property string icon: "inbox"
    property string title
    property string hint

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(560, pane.width - 48)
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 6
            width: 88; height: 88; radius: 44
            color: Qb.brandTint
            QbIcon { anchors.centerIn: parent; name: pane.icon; size: 44; color: Qb.brand }
        }
        QbText {
            objectName: "empty.title"
            Layout.fillWidth: true
            role: Qb.text.headlineSmall
            text: pane.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        QbText {
            Layout.fillWidth: true
            visible: pane.hint !== ""
            role: Qb.text.bodyLarge
            text: pane.hint
            color: Qb.inkMuted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
