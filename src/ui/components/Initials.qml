import QtQuick
import QuillBay.Teacher.Ui

// A round avatar with the name's initials in `color` on a light tint of it.
Rectangle {
    id: avatar

    property string name
    property real size: 40
    property color tone: Qb.brand

    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    color: Qb.tint(tone, 0.16)

    Text {
        // A picture of the name, which is written out beside it: it may shrink with the avatar.
        property bool decorative: true
        anchors.centerIn: parent
        text: Format.initials(avatar.name)
        font: Qb.text.forText(Qb.text.fixed(avatar.size * 0.4, 700), text)
        color: avatar.tone
    }

    Accessible.role: Accessible.Graphic
    Accessible.name: name
}
