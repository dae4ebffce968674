import QtQuick
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Question
import QuillBay.Teacher.Ui

// The question's picture in a white box, whole and never enlarged; a small box with a
// broken-picture icon when it cannot be loaded.
Rectangle {
    id: box

    // The picture's address, resolved; empty for none.
    required property url source
    // The tallest the box may be.
    property real maxHeight: 420
    // The widest it may be: the column it stands in, and never past 520 with its inset.
    property real maxWidth: 520
    readonly property real boxWidth: Math.min(maxWidth, 520)

    readonly property real boxHeight: maxHeight
    readonly property bool broken: picture.status === Image.Error
    readonly property bool ready: picture.status === Image.Ready
    readonly property size fitted: QuestionRules.pictureSize(picture.implicitWidth, picture.implicitHeight, boxHeight - 2 * inset, boxWidth - 2 * inset)
    readonly property real inset: 8

    objectName: broken ? "question.image.broken" : "question.image"
    color: "white"
    radius: 16
    implicitWidth: broken ? 132 : picture.status === Image.Ready ? fitted.width + 2 * inset : 240
    implicitHeight: Math.min(boxHeight, broken ? 110 : picture.status === Image.Ready ? fitted.height + 2 * inset : 160)

    Image {
        id: picture
        anchors.centerIn: parent
        width: box.fitted.width
        height: box.fitted.height
        visible: status === Image.Ready
        source: box.source
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
    QbSpinner {
        anchors.centerIn: parent
        running: picture.status === Image.Loading
        visible: running
        size: 36
        color: Qb.inkFaint
    }
    QbIcon {
        anchors.centerIn: parent
        visible: box.broken
        name: "broken_image"
        size: 56
        color: Qb.inkFaint
    }

    Accessible.role: Accessible.Graphic
    Accessible.name: broken ? L10n.pictureMissing : ""
}
