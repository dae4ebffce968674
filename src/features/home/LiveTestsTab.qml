pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.Api
import QuillBay.Teacher.Core
import QuillBay.Teacher.Home
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

// The tests that can be run now, filtered by course.
Item {
    id: tab

    objectName: "home.live"
    required property DataEntry entry
    readonly property int gap: 22
    readonly property int columns: Math.max(1, Math.ceil((grid.width + gap) / (560 + gap)))

    signal signInRequested
    signal startRequested(liveTestCard card)

    LiveTestsFilter {
        id: filter
        entry: tab.entry
    }

    Loading {
        anchors.fill: parent
        visible: tab.entry.status === DataEntry.Loading
    }
    ErrorPane {
        objectName: "home.live.error"
        anchors.fill: parent
        visible: tab.entry.status === DataEntry.Error
        message: tab.entry.error
        sessionExpired: tab.entry.sessionExpired
        canRetry: true
        onRetryRequested: tab.entry.reload()
        onSignInRequested: tab.signInRequested()
    }
    EmptyPane {
        objectName: "home.live.empty"
        anchors.fill: parent
        visible: tab.entry.status === DataEntry.Data && tab.entry.value.length === 0
        icon: "quiz"
        title: L10n.liveTestsEmpty
        hint: L10n.liveTestsEmptyHint
    }

    RefreshFlickable {
        id: scroller
        objectName: "home.live.list"
        anchors.fill: parent
        visible: tab.entry.status === DataEntry.Data && tab.entry.value.length > 0
        entry: tab.entry
        contentHeight: Math.max(height + 1, body.implicitHeight + 64)

        ColumnLayout {
            id: body
            x: 32
            y: 28
            width: scroller.width - 64
            spacing: 22

            Flow {
                objectName: "home.filter"
                Layout.fillWidth: true
                visible: filter.showsRow
                spacing: 10

                QbChip {
                    objectName: "home.filter.all"
                    text: L10n.allCourses
                    checked: filter.allCourses
                    onClicked: filter.chooseAll()
                }
                Repeater {
                    model: filter.courses
                    QbChip {
                        required property var modelData // a course of the filter, a plain record
                        objectName: "home.filter." + modelData.courseId
                        text: modelData.title
                        checked: !filter.allCourses && filter.courseId === modelData.courseId
                        onClicked: filter.choose(modelData.courseId)
                    }
                }
            }

            Grid {
                id: grid
                objectName: "home.grid"
                Layout.fillWidth: true
                columns: tab.columns
                spacing: tab.gap
                readonly property real tileWidth: (width - (columns - 1) * spacing) / columns

                Repeater {
                    model: filter.cards
                    LiveTestTile {
                        required property liveTestCard modelData
                        objectName: "home.test." + modelData.id
                        card: modelData
                        onStartRequested: tab.startRequested(modelData)
                        width: grid.tileWidth
                    }
                }
            }
        }
    }
}
