import QtQuick
import QuillBay.Teacher.Ui

// A rounded Material icon by its ligature name ("emoji_events", "refresh").
Text {
    property string name
    property real size: 24

    text: name
    font.family: Qb.iconFamily
    font.pixelSize: size
    color: Qb.ink
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
    Accessible.ignored: true
}
