import QtQuick
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Ui

// The revealed question's right, wrong and missing answers as three pills, right-aligned;
// when they do not fit on one line they wrap, still reading right, wrong, missing.
Item {
    id: counts

    property revealInfo reveal

    readonly property real spacing: 12
    readonly property real lineWidth: correct.implicitWidth + wrong.implicitWidth + missing.implicitWidth + 2 * spacing

    implicitHeight: flow.implicitHeight

    Flow {
        id: flow
        anchors.right: parent.right
        width: Math.min(counts.lineWidth, counts.width)
        spacing: counts.spacing

        Pill {
            id: correct
            objectName: "reveal.correct"
            big: true
            icon: "check_circle"
            tone: Qb.correct
            text: L10n.correctCount(counts.reveal ? counts.reveal.correctCount : 0)
        }
        Pill {
            id: wrong
            objectName: "reveal.wrong"
            big: true
            icon: "cancel"
            tone: Qb.coral
            text: L10n.wrongCount(counts.reveal ? counts.reveal.wrongCount : 0)
        }
        Pill {
            id: missing
            objectName: "reveal.noAnswer"
            big: true
            icon: "remove_circle"
            tone: Qb.stageMuted
            text: L10n.noAnswerCount(counts.reveal ? counts.reveal.noAnswerCount : 0)
        }
    }
}
