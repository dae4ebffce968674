import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Auth
import QuillBay.Teacher.Core
import QuillBay.Teacher.Home
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.Store
import QuillBay.Teacher.Ui

// The first page after sign-in: the live tests to run now and the runs of this coaching.
Rectangle {
    id: page

    required property routePage route
    required property Router router
    required property SessionController session
    required property SettingsController settings
    required property DataEntry liveTests
    required property DataEntry pastSessions
    required property DataEntry companies

    color: Qb.page

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: bar.implicitHeight
            color: "white"

            ColumnLayout {
                id: bar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 32
                anchors.rightMargin: 24
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    spacing: 14

                    Image {
                        Layout.preferredHeight: 40
                        Layout.preferredWidth: 40
                        source: "qrc:/assets/brand/quillbay-icon.png"
                        // Off the GUI thread: the first image loaded makes Qt read in every image plug-in.
                        asynchronous: true
                        fillMode: Image.PreserveAspectFit
                        mipmap: true
                    }
                    QbText {
                        Layout.fillWidth: true
                        role: Qb.text.headlineSmall
                        text: L10n.appTitle
                        elide: Text.ElideRight
                    }
                    IconButton {
                        objectName: "home.refresh"
                        iconName: "refresh"
                        tip: L10n.refresh
                        onClicked: {
                            page.liveTests.reload()
                            page.pastSessions.reload()
                        }
                    }
                    AccountButton {
                        objectName: "home.account"
                        session: page.session
                        settings: page.settings
                        companies: page.companies
                    }
                }
                QbTabBar {
                    id: tabs
                    objectName: "home.tabs"
                    Layout.topMargin: 6
                    Layout.preferredWidth: contentWidth
                    currentIndex: HomeRules.initialTab(page.route.query)

                    QbTabButton {
                        objectName: "home.tab.live"
                        text: L10n.liveTestsTab
                    }
                    QbTabButton {
                        objectName: "home.tab.past"
                        text: L10n.pastResultsTab
                    }
                }
            }
            QbDivider {
                anchors.bottom: parent.bottom
                width: parent.width
            }
        }

        Rectangle {
            objectName: "home.permission"
            Layout.fillWidth: true
            visible: page.session.signedIn && !page.session.canRunLiveTests
            implicitHeight: bannerRow.implicitHeight + 28
            color: Qb.tint(Qb.amber, 0.28)

            RowLayout {
                id: bannerRow
                anchors.fill: parent
                anchors.leftMargin: 32
                anchors.rightMargin: 32
                spacing: 14
                QbIcon {
                    name: "warning"
                    color: "#8A5A00"
                }
                QbText {
                    objectName: "home.permission.text"
                    Layout.fillWidth: true
                    role: Qb.text.titleMedium
                    text: L10n.mayNotRunLiveTests
                    color: "#5C3D00"
                    wrapMode: Text.Wrap
                }
            }
        }

        // Built anew on every switch, so the course filter starts at all courses again.
        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: tabs.currentIndex === 1 ? pastTab : liveTab
        }
    }

    Component {
        id: liveTab
        LiveTestsTab {
            entry: page.liveTests
            onSignInRequested: page.session.signOut()
            onStartRequested: card => page.router.push(Routes.start(card.id), card)
        }
    }
    Component {
        id: pastTab
        PastResultsTab {
            entry: page.pastSessions
            onSignInRequested: page.session.signOut()
            onResultRequested: sessionId => page.router.push(Routes.result(sessionId))
            onRunRequested: (sessionId, args) => page.router.push(Routes.run(sessionId), args)
        }
    }
}
