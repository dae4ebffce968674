import QtQuick
import QtQuick.Shapes

// The turning arc of QbSpinner, in its own file so that Qt Quick Shapes is read in only when
// something first spins, not with every page that could.
Shape {
    id: arc

    property color color
    property real size
    property real thickness

    layer.enabled: true
    layer.samples: 4
    ShapePath {
        strokeColor: arc.color
        strokeWidth: arc.thickness
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: arc.size / 2; centerY: arc.size / 2
            radiusX: (arc.size - arc.thickness) / 2; radiusY: radiusX
            startAngle: -90; sweepAngle: 270
        }
    }
    RotationAnimator on rotation {
        from: 0; to: 360
        duration: 1100
        loops: Animation.Infinite
        running: arc.visible
    }
}
