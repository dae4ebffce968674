import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Show
import QuillBay.Teacher.Ui

// One place on the podium: the block rising from the floor, and above it who stands there.
Item {
    id: column

    // Undefined while nobody takes the place, which a value type cannot say.
    property var entry
    property int place: 1
    property color tone: Qb.gold
    property real blockHeight: 0
    property bool raised: false
    // Set by the podium so that all figures share one scale; alone, a column fits its own room.
    property real figureScale: Math.min(1, room.height / Math.max(1, figure.implicitHeight))
    // Crown and avatar shrink in a low window; the name and points keep their size.
    property real decorationScale: 1
    readonly property real textHeight: nameText.implicitHeight + pointsText.implicitHeight + figure.spacing

    readonly property real shownHeight: PodiumRules.blockHeight(1, blockHeight, raised)
    readonly property real figureHeight: figure.implicitHeight
    readonly property string label: entry ? PodiumRules.placeName(place, entry.name, entry.points) : ""

    objectName: "show.podium." + place
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Rectangle {
        id: block
        objectName: "show.podium." + column.place + ".block"
        anchors.bottom: parent.bottom
        width: parent.width
        height: column.shownHeight
        radius: 18
        Behavior on height { NumberAnimation { duration: 900; easing.type: Easing.OutCubic } }
        gradient: Gradient {
            GradientStop { position: 0; color: column.tone }
            GradientStop { position: 1; color: Qb.tint(column.tone, 0.25) }
        }
        // Square bottom corners under the rounded top.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Math.min(parent.height, parent.radius)
            color: Qb.tint(column.tone, 0.25)
        }
        // The glow of a raised block.
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.margins: -10
            radius: parent.radius + 10
            color: Qb.tint(column.tone, 0.16)
            visible: column.raised
        }
        QbText {
            objectName: "show.podium." + column.place + ".number"
            anchors.top: parent.top
            anchors.topMargin: 14
            anchors.horizontalCenter: parent.horizontalCenter
            role: Qb.text.displayMedium
            color: Qb.navy
            text: column.place
            visible: PodiumRules.showsNumber(column.raised, block.height)
        }
    }

    Item {
        id: room
        anchors.top: parent.top
        anchors.bottom: block.top
        anchors.bottomMargin: 12
        width: parent.width

        ColumnLayout {
            id: figure
            objectName: "show.podium." + column.place + ".figure"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(360, column.width)
            spacing: 6
            transformOrigin: Item.Bottom
            scale: (column.raised ? 1 : 0.6) * column.figureScale
            opacity: column.raised ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 500 } }
            Behavior on scale { NumberAnimation { duration: 650; easing.type: Easing.OutBack } }

            QbIcon {
                objectName: "show.podium." + column.place + ".crown"
                Layout.alignment: Qt.AlignHCenter
                visible: column.place === 1
                name: "workspace_premium"
                size: 48 * column.decorationScale
                color: Qb.gold
            }
            Initials {
                Layout.alignment: Qt.AlignHCenter
                name: column.entry ? column.entry.name : ""
                size: (column.place === 1 ? 84 : 68) * column.decorationScale
                tone: column.tone
            }
            QbText {
                id: nameText
                // A long name may be cut to its column; the column's name holds it whole.
                property bool elideAllowed: true
                Layout.fillWidth: true
                role: column.place === 1 ? Qb.text.headlineMedium : Qb.text.headlineSmall
                color: Qb.stageText
                horizontalAlignment: Text.AlignHCenter
                text: column.entry ? column.entry.name : ""
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            QbText {
                id: pointsText
                Layout.fillWidth: true
                role: Qb.text.titleLarge
                color: column.tone
                horizontalAlignment: Text.AlignHCenter
                text: column.entry ? L10n.points(column.entry.points) : ""
            }
        }
    }
}
