import QtQuick
import QtQuick.Shapes
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.Ui

// The question's countdown on the server clock: a ring that empties as time runs out, the
// seconds in its middle, `finalSecond` at each of the last five. Stopped (locked or revealed)
// it shows the lock at once; a question without a deadline is stopped from the start.
Item {
    id: ring

    property liveQuestion question
    property bool stopped: false

    signal finalSecond

    readonly property alias countdown: countdown
    readonly property bool done: countdown.done
    readonly property int tone: QuestionRules.ringTone(countdown.done, countdown.seconds)
    readonly property color ink: QuestionRules.ringColor(tone)
    readonly property real fraction: done ? 0 : QuestionRules.ringFraction(countdown.remainingMs, question ? question.timeLimitMs : 0)
    readonly property real thickness: size / 11

    objectName: "question.ring"
    // Grows with the text, so that the seconds stay inside it; the view lowers it in a low
    // window.
    property real size: Math.round(132 * Qb.text.scale)
    implicitWidth: size
    implicitHeight: implicitWidth

    ServerCountdown {
        id: countdown
        deadline: ring.question ? ring.question.deadlineTs : 0
        running: !ring.stopped
        key: ring.question ? ring.question.id : ""
        interval: 200
        finalSeconds: QuestionRules.tickFrom
        onFinalSecond: ring.finalSecond()
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            fillColor: "transparent"
            strokeColor: Qb.stageLine
            strokeWidth: ring.thickness
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.thickness) / 2
                radiusY: radiusX
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: ring.fraction > 0 ? ring.ink : "transparent"
            strokeWidth: ring.thickness
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.thickness) / 2
                radiusY: radiusX
                startAngle: -90
                sweepAngle: 360 * ring.fraction
            }
        }
    }

    Text {
        objectName: "question.timer"
        anchors.centerIn: parent
        visible: !ring.done
        text: countdown.seconds
        font: Qb.text.fixed(Math.min(Qb.text.displayMedium.font.pixelSize, ring.size * 0.4), 800)
        color: ring.ink
    }
    QbIcon {
        objectName: "question.timer.lock"
        anchors.centerIn: parent
        visible: ring.done
        name: "lock"
        size: Math.round(ring.size * 0.42)
        color: Qb.amber
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: done ? L10n.answersLocked : L10n.secondsLeft(countdown.seconds)
}
