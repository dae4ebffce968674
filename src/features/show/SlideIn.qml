import QtQuick

// Slides its content in from the left while `shown`, and back out when not.
Item {
    id: slide

    default property alias content: inside.data
    property bool shown: false

    clip: false

    Item {
        id: inside
        width: slide.width
        height: slide.height
        x: slide.shown ? 0 : -1.2 * slide.width
        opacity: slide.shown ? 1 : 0
        Behavior on x { NumberAnimation { duration: 520; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 400 } }
    }
}
