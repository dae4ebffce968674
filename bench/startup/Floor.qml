import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    visible: false
    title: "Floor"
    ColumnLayout {
        anchors.centerIn: parent
        width: 360
        spacing: 12
        Label { text: "Sign in"; font.pixelSize: 32; font.bold: true }
        TextField { Layout.fillWidth: true; placeholderText: "Email" }
        TextField { Layout.fillWidth: true; placeholderText: "Password"; echoMode: TextInput.Password }
        Button { Layout.fillWidth: true; text: "Sign in" }
    }
}
