import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

// A failure, centred: an icon, "Something went wrong", the message and one way on. An
// expired sign-in offers "Sign in" (which signs out, so navigation returns to the login
// page) and never the retry.
Item {
    id: pane

    // The text shown for the failure, as `messageOf` gave it.
    property string message
    property bool sessionExpired: false
    // Whether the failed step can be tried again from here.
    property bool canRetry: false
    property bool onStage: false

    signal retryRequested
    // Signing in again starts with signing out, so that navigation returns to the login page.
    signal signInRequested

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(560, pane.width - 48)
        spacing: 14

        QbIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 4
            name: pane.sessionExpired ? "lock_clock" : "cloud_off"
            size: 64
            color: pane.onStage ? Qb.stageMuted : Qb.inkFaint
        }
        QbText {
            objectName: "error.title"
            Layout.fillWidth: true
            role: Qb.text.headlineSmall
            text: L10n.somethingWentWrong
            color: pane.onStage ? Qb.stageText : Qb.ink
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        QbText {
            objectName: "error.message"
            Layout.fillWidth: true
            role: Qb.text.bodyLarge
            text: pane.sessionExpired ? L10n.signInExpired : pane.message
            color: pane.onStage ? Qb.stageMuted : Qb.inkMuted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        FilledButton {
            objectName: pane.sessionExpired ? "error.signIn" : "error.retry"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            visible: pane.sessionExpired || pane.canRetry
            text: pane.sessionExpired ? L10n.signIn : L10n.tryAgain
            icon.name: pane.sessionExpired ? "" : "refresh"
            fill: pane.onStage ? Qb.aqua : Qb.brand
            ink: pane.onStage ? Qb.navy : "white"
            onClicked: pane.sessionExpired ? pane.signInRequested() : pane.retryRequested()
        }
    }
}
