import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Ui

// A centred spinner with an optional message, in the desk or the stage look.
Item {
    id: loading

    property string message
    property bool onStage: false

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(560, loading.width - 48)
        spacing: 20

        QbSpinner {
            Layout.alignment: Qt.AlignHCenter
            color: loading.onStage ? Qb.aqua : Qb.brand
            size: loading.onStage ? 64 : 48
        }
        QbText {
            objectName: "loading.message"
            Layout.fillWidth: true
            visible: loading.message !== ""
            role: Qb.text.titleLarge
            text: loading.message
            color: loading.onStage ? Qb.stageMuted : Qb.inkMuted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    Accessible.role: Accessible.Indicator
    Accessible.name: message
}
