import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import QuillBay.Teacher

// The circular progress indicator: a turning arc in `color`.
BusyIndicator {
    id: spinner

    property color color: Qb.brand
    property real size: 48
    property real thickness: Math.max(3, size / 11)

    implicitWidth: size
    implicitHeight: size
    padding: 0

    contentItem: Item {
        Shape {
            id: arc
            anchors.fill: parent
            visible: spinner.running
            layer.enabled: true
            layer.samples: 4
            ShapePath {
                strokeColor: spinner.color
                strokeWidth: spinner.thickness
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: spinner.size / 2; centerY: spinner.size / 2
                    radiusX: (spinner.size - spinner.thickness) / 2; radiusY: radiusX
                    startAngle: -90; sweepAngle: 270
                }
            }
            RotationAnimator on rotation {
                from: 0; to: 360
                duration: 1100
                loops: Animation.Infinite
                running: spinner.running && spinner.visible
            }
        }
    }
}
