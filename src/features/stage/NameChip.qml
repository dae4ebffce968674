import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

// A student's name in the lobby. A joined chip is lit and can grow in when its student
// arrives; a student still missing is a plain outline.
Rectangle {
    id: chip

    required property string name
    property bool joined: false
    // 0 → 1 as the chip grows in, past 1 for a moment (the overshoot).
    property real appear: 1

    function growIn() {
        grow.restart()
    }

    implicitWidth: label.implicitWidth + 36
    implicitHeight: label.implicitHeight + 16
    radius: height / 2
    color: joined ? Qb.tint(Qb.aqua, 0.16) : "transparent"
    border.color: joined ? Qb.aqua : Qb.stageLine
    border.width: joined ? 2 : 1
    scale: appear
    opacity: Math.min(1, Math.max(0, appear))

    QbText {
        id: label
        // A long name may be cut to its cell: the whole name is the chip's tooltip and what a
        // screen reader says.
        property bool elideAllowed: true
        anchors.centerIn: parent
        width: Math.min(implicitWidth, chip.width - 36)
        elide: Text.ElideRight
        text: chip.name
        role: Qb.text.titleMedium
        weight: chip.joined ? Font.DemiBold : 0
        color: chip.joined ? Qb.stageText : Qb.stageMuted
    }

    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered && label.truncated
    ToolTip.text: name
    ToolTip.delay: 300

    NumberAnimation {
        id: grow
        target: chip
        property: "appear"
        from: 0
        to: 1
        duration: 420
        easing.type: Easing.OutBack
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: name
}
