import QtQuick
import QuillBay.Teacher.Ui

// A capsule as narrow as its content: an optional icon and a bold label in `tone`, on
// `background` or else a light tint of the tone. Placed by hand: a label whose text arrives
// after the pill was laid out must still widen it.
Rectangle {
    id: pill

    property string text
    property string icon
    property color tone: Qb.brand
    // Undefined for the tone's tint: a color property cannot be left unset.
    property var background: undefined
    property bool big: false
    // A label may take this many lines when the pill is narrower than its text.
    property int maximumLineCount: 2

    // A small pill on the stage keeps its label at the stage's smallest readable size.
    property textStyle role: big ? Qb.text.titleLarge : Qb.text.labelMedium
    readonly property real gap: big ? 10 : 6
    readonly property real sidePadding: big ? 18 : 12
    readonly property real endPadding: big ? 10 : 5
    readonly property real iconSize: role.font.pixelSize * 1.25
    readonly property real labelX: sidePadding + (icon !== "" ? iconSize + gap : 0)

    implicitWidth: labelX + label.implicitWidth + sidePadding
    implicitHeight: Math.max(label.height, icon !== "" ? iconSize : 0) + 2 * endPadding
    radius: Math.min(height / 2, 28)
    color: background !== undefined ? background : Qb.tint(tone, 0.14)

    QbIcon {
        x: pill.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        visible: pill.icon !== ""
        name: pill.icon
        size: pill.iconSize
        color: pill.tone
    }
    Text {
        id: label
        x: pill.labelX
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, pill.width - pill.labelX - pill.sidePadding)
        // Bold in both sizes: title large is already, label medium is made so.
        font: Qb.text.forText(Qb.text.withWeight(pill.role, Font.Bold), text)
        text: pill.text
        color: pill.tone
        wrapMode: Text.Wrap
        maximumLineCount: pill.maximumLineCount
        elide: Text.ElideRight
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
