import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Auth
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Login
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.Ui

// The only page without a session. It never navigates: a published session moves the
// router home.
Rectangle {
    id: page

    property routePage route
    required property SessionController session
    readonly property bool wide: width >= 1000

    color: Qb.page

    LoginFlow {
        id: flow
        session: page.session
    }

    function submit() {
        flow.signIn(email.text, password.text)
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        BrandPanel {
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 5
            visible: page.wide
        }

        Flickable {
            id: scroller
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 6
            contentWidth: width
            contentHeight: Math.max(height, form.implicitHeight + 96)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: QbScrollBar {}

            ColumnLayout {
                id: form
                width: Math.min(520, scroller.width - 64)
                anchors.centerIn: parent
                spacing: 0

                QbText {
                    Layout.fillWidth: true
                    role: Qb.text.headlineMedium
                    text: L10n.signInHeading
                    wrapMode: Text.Wrap
                }
                QbText {
                    Layout.fillWidth: true
                    Layout.topMargin: 10
                    role: Qb.text.bodyLarge
                    text: L10n.signInHint
                    color: Qb.inkMuted
                    wrapMode: Text.Wrap
                }
                QbTextField {
                    id: email
                    objectName: "login.email"
                    Layout.fillWidth: true
                    Layout.topMargin: 36
                    label: L10n.email
                    leftPadding: 58
                    enabled: !flow.busy
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    focus: true
                    onAccepted: password.forceActiveFocus()
                    QbIcon {
                        x: 18
                        anchors.verticalCenter: parent.verticalCenter
                        name: "mail"
                        color: Qb.inkMuted
                    }
                }
                // The eye sits over the field, not in it: it stays usable while the field is
                // locked during a request.
                Item {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    implicitHeight: password.implicitHeight

                    QbTextField {
                        id: password
                        objectName: "login.password"
                        anchors.fill: parent
                        label: L10n.password
                        leftPadding: 58
                        rightPadding: 64
                        enabled: !flow.busy
                        echoMode: flow.passwordHidden ? TextInput.Password : TextInput.Normal
                        passwordCharacter: "•"
                        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        onAccepted: page.submit()
                        QbIcon {
                            x: 18
                            anchors.verticalCenter: parent.verticalCenter
                            name: "lock"
                            color: Qb.inkMuted
                        }
                    }
                    IconButton {
                        objectName: "login.eye"
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: flow.passwordHidden ? "visibility" : "visibility_off"
                        tip: flow.passwordHidden ? L10n.showPassword : L10n.hidePassword
                        ink: Qb.inkMuted
                        focusPolicy: Qt.NoFocus
                        onClicked: flow.togglePasswordHidden()
                    }
                }
                // Made when there is something to say: nothing of it is built at start.
                Loader {
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    active: flow.errorMessage !== ""
                    visible: active
                    sourceComponent: Rectangle {
                        objectName: "login.error"
                        implicitHeight: errorRow.implicitHeight + 28
                        radius: 12
                        color: Qb.dangerTint
                        RowLayout {
                            id: errorRow
                            anchors.fill: parent
                            anchors.margins: 14
                            spacing: 12
                            QbIcon {
                                Layout.alignment: Qt.AlignTop
                                name: "error"
                                color: Qb.danger
                            }
                            QbText {
                                objectName: "login.errorText"
                                Layout.fillWidth: true
                                role: Qb.text.bodyLarge
                                text: flow.errorMessage
                                color: Qb.danger
                                wrapMode: Text.Wrap
                            }
                        }
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: flow.errorMessage
                    }
                }
                FilledButton {
                    objectName: "login.submit"
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    text: flow.busy ? "" : L10n.signIn
                    enabled: !flow.busy
                    onClicked: page.submit()
                    Accessible.name: L10n.signIn
                    QbSpinner {
                        anchors.centerIn: parent
                        visible: flow.busy
                        running: flow.busy
                        size: 28
                        color: "white"
                    }
                }
            }
        }
    }
}
