import QtQuick
import QtQuick.Controls
import QuillBay.Teacher

// The root view; start-up sizes, places and shows it.
ApplicationWindow {
    id: root
    objectName: "app.window"
    visible: false
    title: "QuillBay Teacher"
    color: "#F6F7FB"

    Label {
        objectName: "app.title"
        anchors.centerIn: parent
        text: root.title
        font.pixelSize: 32 * App.settings.textScale
        color: "#14213D"
    }
}
