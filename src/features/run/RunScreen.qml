import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher

// The run's page until the live run screens take this route: which run was opened.
Rectangle {
    id: page

    property routePage route
    readonly property var args: route.value

    color: Qb.stageDeep

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(720, page.width - 64)
        spacing: 16

        QbText {
            objectName: "run.title"
            Layout.fillWidth: true
            role: Qb.text.headlineMedium
            text: page.args ? page.args.title : ""
            color: Qb.stageText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        QbText {
            objectName: "run.sessionId"
            Layout.fillWidth: true
            role: Qb.text.titleLarge
            text: L10n.liveRun + " · " + (page.route.params.sessionId || "")
            color: Qb.stageMuted
            horizontalAlignment: Text.AlignHCenter
        }
        FilledButton {
            objectName: "run.home"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            text: L10n.goHome
            icon.name: "home"
            fill: Qb.aqua
            ink: Qb.navy
            onClicked: App.router.go(Routes.home)
        }
    }
}
