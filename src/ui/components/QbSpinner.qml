import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

// The circular progress indicator: a turning arc in `color`.
BusyIndicator {
    id: spinner

    property color color: Qb.brand
    property real size: 48
    property real thickness: Math.max(3, size / 11)

    implicitWidth: size
    implicitHeight: size
    padding: 0

    contentItem: Loader {
        active: spinner.running
        visible: spinner.running && spinner.visible
        source: "SpinnerArc.qml"
        onLoaded: {
            item.color = Qt.binding(() => spinner.color)
            item.size = Qt.binding(() => spinner.size)
            item.thickness = Qt.binding(() => spinner.thickness)
        }
    }
}
