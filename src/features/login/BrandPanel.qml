import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher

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

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 56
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
                    required property var modelData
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
            font.letterSpacing: 1.2
        }
    }
}
