import QtQuick

// One view of the run screen: it fades in over 350 ms when shown and out when another
// takes its place, and is loaded only while it can be seen. A view on its way out takes no
// input.
Loader {
    id: fade

    property bool shown: false

    anchors.fill: parent
    active: shown || opacity > 0
    visible: opacity > 0
    opacity: shown ? 1 : 0
    focus: shown
    enabled: shown

    Behavior on opacity {
        NumberAnimation { duration: 350; easing.type: Easing.InOutQuad }
    }
}
