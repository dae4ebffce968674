import QtQuick
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

// The stage bar's full-screen switch. It shows the state it reads back from the window
// (when created and after each of its own presses), not the state it asked for.
IconButton {
    id: button

    objectName: "stage.fullScreen"
    property bool full: false

    iconName: full ? "fullscreen_exit" : "fullscreen"
    tip: full ? L10n.exitFullScreen : L10n.fullScreen
    ink: Qb.stageText

    function readBack() {
        full = FullScreen.isFullScreen(ViewTools.windowOf(button))
    }

    Component.onCompleted: readBack()
    onWindowChanged: readBack()
    onClicked: {
        FullScreen.toggleFullScreen(ViewTools.windowOf(button))
        readBack()
    }
}
