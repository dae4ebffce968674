pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

// A scrolling, wrapping group of name chips. A class of a thousand makes only the chips in
// view: a name joining at the front moves the rest along instead of laying out every chip
// again, which kept the lobby from keeping up while a big class joined.
GridView {
    id: grid

    property bool joined: false
    property real gap: 10

    // One chip's height decides the cells, so they grow with the text scale.
    readonly property real chipHeight: sizer.implicitHeight
    // Cells wide enough for most names whole; a longer one is cut with its tooltip.
    readonly property int columns: Math.max(1, Math.floor((width + gap) / (chipHeight * 6 + gap)))

    cellWidth: width / columns
    cellHeight: chipHeight + gap
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // More names than fit: the bar shows there are more.
    ScrollBar.vertical: QbScrollBar {}

    NameChip {
        id: sizer
        visible: false
        name: "Xg"
        joined: grid.joined
    }

    delegate: Item {
        id: cell

        required property string name

        width: grid.cellWidth
        height: grid.cellHeight

        NameChip {
            id: chip
            objectName: (grid.joined ? "j-" : "n-") + cell.name
            name: cell.name
            joined: grid.joined
            width: Math.min(implicitWidth, cell.width - grid.gap)
            height: grid.chipHeight
        }

        // Only a name that arrives while the view is up grows in; a chip made because the
        // list scrolled, or because the lobby opened with names in it, is simply there.
        GridView.onAdd: {
            if (grid.joined)
                chip.growIn()
        }
    }
}
