import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The end of a cancelled run: what happened and the way back, which Enter also takes.
Item {
    id: view

    // The way back; off on the stage while the console has it.
    property bool teacherControls: true

    signal closeRequested()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(760, view.width - 64)
        spacing: 20

        QbIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "cancel"
            size: 96
            color: Qb.coral
        }
        QbText {
            objectName: "cancelled.title"
            Layout.fillWidth: true
            role: Qb.text.displaySmall
            color: Qb.stageText
            horizontalAlignment: Text.AlignHCenter
            text: L10n.testCancelled
        }
        QbText {
            Layout.fillWidth: true
            role: Qb.text.titleLarge
            color: Qb.stageMuted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: L10n.runCancelledText
        }
        StageButton {
            id: back
            objectName: "cancelled.back"
            visible: view.teacherControls
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            text: L10n.backToLiveTests
            iconName: "arrow_back"
            onClicked: view.closeRequested()
            focus: true
            Keys.onReturnPressed: view.closeRequested()
            Keys.onEnterPressed: view.closeRequested()
        }
    }

    Component.onCompleted: {
        if (teacherControls)
            back.forceActiveFocus()
    }
}
