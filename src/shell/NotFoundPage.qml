import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.Shell
import QuillBay.Teacher.Ui

// A location that matches no page.
Rectangle {
    id: page

    property routePage route
    required property Router router

    color: Qb.page

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 18
        EmptyPane {
            Layout.preferredWidth: 560
            icon: "explore_off"
            title: L10n.notFoundTitle
            hint: page.route.location
        }
        FilledButton {
            objectName: "notFound.home"
            Layout.alignment: Qt.AlignHCenter
            text: L10n.goHome
            icon.name: "home"
            onClicked: page.router.go(Routes.home)
        }
    }
}
