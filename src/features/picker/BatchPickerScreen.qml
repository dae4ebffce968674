pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Auth
import QuillBay.Teacher.Core
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.Picker
import QuillBay.Teacher.Ui

// Where a live run starts: who takes the test, how much runs by itself, then the lobby.
Rectangle {
    id: page

    property routePage route
    required property RunStarts starts
    required property Router router
    required property SessionController session

    color: Qb.page

    BatchPicker {
        id: picker
        starts: page.starts
        testId: page.route.params.testId || ""
        routeCard: page.route.value
    }

    readonly property DataEntry entry: picker.batchesEntry

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 84
            color: "white"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 32
                spacing: 10
                IconButton {
                    objectName: "batches.back"
                    iconName: "arrow_back"
                    tip: L10n.goHome
                    onClicked: page.router.back()
                }
                QbText {
                    objectName: "batches.title"
                    Layout.fillWidth: true
                    role: Qb.text.headlineSmall
                    text: picker.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    // One line in the bar; the whole title is its name and its tooltip.
                    property bool elideAllowed: true
                    ToolTip.visible: truncated && titleHover.hovered
                    ToolTip.text: text
                    HoverHandler { id: titleHover }
                }
            }
            QbDivider { anchors.bottom: parent.bottom; width: parent.width }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loading {
                anchors.fill: parent
                visible: page.entry && page.entry.status === DataEntry.Loading
            }
            ErrorPane {
                objectName: "batches.error"
                anchors.fill: parent
                visible: page.entry && page.entry.status === DataEntry.Error
                message: page.entry ? page.entry.error : ""
                sessionExpired: page.entry ? page.entry.sessionExpired : false
                canRetry: true
                onRetryRequested: page.entry.reload()
                onSignInRequested: page.session.signOut()
            }

            Flickable {
                id: scroller
                objectName: "batches.page"
                anchors.fill: parent
                visible: page.entry && page.entry.status === DataEntry.Data
                contentWidth: width
                contentHeight: body.implicitHeight + 64
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: QbScrollBar {}

                ColumnLayout {
                    id: body
                    y: 32
                    width: Math.min(900, scroller.width - 64)
                    x: (scroller.width - width) / 2
                    spacing: 18

                    QbText {
                        Layout.fillWidth: true
                        role: Qb.text.headlineMedium
                        text: L10n.whoGetsIt
                    }
                    QbText {
                        Layout.fillWidth: true
                        Layout.topMargin: -8
                        role: Qb.text.bodyLarge
                        text: L10n.joinPopupExplained
                        color: Qb.inkMuted
                        wrapMode: Text.Wrap
                    }
                    Flow {
                        objectName: "batches.facts"
                        Layout.fillWidth: true
                        visible: picker.hasCard
                        spacing: 10
                        Pill {
                            icon: "help_outline"
                            text: picker.hasCard ? L10n.questionsCount(picker.card.questionCount) : ""
                        }
                        Pill {
                            icon: "timer"
                            text: picker.hasCard ? L10n.secondsEach(picker.card.secondsPerQuestion) : ""
                        }
                        Pill {
                            visible: picker.hasCard && picker.card.hasSubjectTitle
                            icon: "menu_book"
                            text: picker.hasCard ? picker.card.subjectTitle : ""
                        }
                    }

                    AudienceChoice {
                        objectName: "audience.whole"
                        Layout.fillWidth: true
                        iconName: "groups"
                        title: picker.severalCourses ? L10n.allStudentsOfCourses : L10n.allStudentsOfCourse
                        subtitle: L10n.wholeCourseOptionHint(picker.courseText)
                        selected: picker.audience === BatchPicker.WholeCourse
                        onClicked: picker.choose(BatchPicker.WholeCourse)
                    }
                    QbCard {
                        objectName: "audience.courses"
                        Layout.fillWidth: true
                        Layout.leftMargin: 48
                        visible: picker.audience === BatchPicker.WholeCourse && picker.severalCourses
                        padding: 8
                        contentItem: ColumnLayout {
                            spacing: 0
                            Repeater {
                                model: picker.courses
                                QbCheckBox {
                                    required property var modelData // a course row, a map BatchPicker builds
                                    objectName: "course." + modelData.courseId
                                    Layout.fillWidth: true
                                    leftPadding: 14
                                    text: modelData.title
                                    font: Qb.text.titleMedium.font
                                    checked: modelData.chosen
                                    onToggled: picker.toggleCourse(modelData.courseId)
                                }
                            }
                        }
                    }
                    AudienceChoice {
                        objectName: "audience.batches"
                        Layout.fillWidth: true
                        iconName: "class"
                        title: L10n.pickBatches
                        subtitle: picker.hasBatches ? L10n.onlyPickedBatches : L10n.noBatchesInCourse
                        enabled: picker.hasBatches
                        selected: picker.audience === BatchPicker.Batches
                        onClicked: picker.choose(BatchPicker.Batches)
                    }
                    Rectangle {
                        objectName: "audience.error"
                        Layout.fillWidth: true
                        visible: picker.errorMessage !== ""
                        implicitHeight: errorRow.implicitHeight + 28
                        radius: 12
                        color: Qb.dangerTint
                        RowLayout {
                            id: errorRow
                            anchors.fill: parent
                            anchors.margins: 14
                            spacing: 12
                            QbIcon { Layout.alignment: Qt.AlignTop; name: "error"; color: Qb.danger }
                            QbText {
                                objectName: "audience.errorText"
                                Layout.fillWidth: true
                                role: Qb.text.bodyLarge
                                text: picker.errorMessage
                                color: Qb.danger
                                wrapMode: Text.Wrap
                            }
                        }
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: picker.errorMessage
                    }
                    Repeater {
                        model: picker.audience === BatchPicker.Batches ? picker.groups : []
                        CourseGroup {
                            required property var modelData // a course's group, a map BatchPicker builds
                            objectName: "group." + modelData.key
                            Layout.fillWidth: true
                            entry: modelData
                            onToggleBatch: batchId => picker.toggleBatch(batchId)
                            onToggleAll: picker.toggleGroup(modelData.key)
                        }
                    }
                    AutoSettingsPanel {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        settings: picker.autoSettings
                        onChanged: settings => picker.setAutoSettings(settings)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: page.entry && page.entry.status === DataEntry.Data
            implicitHeight: bottomRow.implicitHeight + 32
            color: "white"
            QbDivider { anchors.top: parent.top; width: parent.width }
            RowLayout {
                id: bottomRow
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(900, parent.width - 64)
                x: (parent.width - width) / 2
                spacing: 24
                QbText {
                    objectName: "audience.summary"
                    Layout.fillWidth: true
                    role: Qb.text.titleLarge
                    text: picker.summary
                    wrapMode: Text.Wrap
                }
                FilledButton {
                    objectName: "batches.open"
                    Layout.minimumWidth: 300
                    implicitHeight: 72
                    text: picker.busy ? "" : L10n.openLobbyAndInvite
                    icon.name: picker.busy ? "" : "campaign"
                    enabled: picker.ready && !picker.busy
                    onClicked: picker.start()
                    Accessible.name: L10n.openLobbyAndInvite
                    QbSpinner {
                        anchors.centerIn: parent
                        visible: picker.busy
                        running: picker.busy
                        size: 30
                        color: "white"
                    }
                }
            }
        }
    }
}
