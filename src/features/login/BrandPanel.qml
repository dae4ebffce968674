import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

// The brand side of the wide login view: logo, the product line and what it does.
Rectangle {
    id: panel

    objectName: "login.brand"

    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: Qb.stageGlow }
        GradientStop { position: 1; color: Qb.stageDeep }
    }
    // The diagonal: a second, horizontal wash over the vertical one.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qb.tint(Qb.brand, 0.45) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    // Decoration: in a low window or at a large text size the whole panel shrinks to fit,
    // leaving the form its room.
    ColumnLayout {
        id: column
        readonly property real fit: Math.min(1, (panel.height - 112) / Math.max(1, implicitHeight))
        x: 56
        y: 56
        width: panel.width - 112
        height: (panel.height - 112) / fit
        transformOrigin: Item.TopLeft
        scale: fit
        spacing: 0

        Image {
            Layout.preferredHeight: 52
            Layout.preferredWidth: 52 * implicitWidth / Math.max(1, implicitHeight)
            source: "qrc:/assets/brand/quillbay-logo-on-dark.png"
            // Off the GUI thread: the first image loaded makes Qt read in every image plug-in.
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
        Item { Layout.fillHeight: true }
        QbText {
            Layout.fillWidth: true
            role: Qb.text.displayLarge
            text: L10n.brandTeacher
            color: "white"
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 24
        }
        QbText {
            Layout.fillWidth: true
            Layout.topMargin: 16
            role: Qb.text.titleLarge
            text: L10n.brandTagline + "\n" + L10n.brandTaglineMore
            color: Qb.tint("white", 0.82)
            wrapMode: Text.Wrap
        }
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 32
            spacing: 12
            Repeater {
                model: [
                    { icon: "notifications_active", text: L10n.featureJoinPopup },
                    { icon: "timer", text: L10n.featureTimedQuestions },
                    { icon: "emoji_events", text: L10n.featureResultsShow }
                ]
                Pill {
                    required property var modelData // one of the plain records above
                    big: true
                    icon: modelData.icon
                    text: modelData.text
                    tone: "white"
                    background: Qb.tint("white", 0.12)
                }
            }
        }
        Item { Layout.fillHeight: true }
        QbText {
            Layout.fillWidth: true
            role: Qb.text.labelSmall
            text: L10n.makerLine
            color: Qb.tint("white", 0.55)
            wrapMode: Text.Wrap
            font.letterSpacing: 1.2
        }
    }
}
