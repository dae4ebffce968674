import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Api
import QuillBay.Teacher.Home
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.Ui

// One past or live run: what, when, for whom, how it went. A finished run opens its result,
// a live one the run itself; a cancelled one opens nothing.
QbCard {
    id: tile

    // Typed as liveTestSession, Qt 6.4 throws a TypeError reading its status (a namespace's enumeration).
    required property var session
    readonly property int opens: HomeRules.pastRunAction(session)
    readonly property bool finished: session.status === SessionStatus.Finished

    // Where the tile leads: the result of a finished run, a live run itself.
    signal resultRequested(string sessionId)
    // The run's arguments as HomeRules makes them (a record of the run layer's).
    signal runRequested(string sessionId, var args)

    function open() {
        if (opens === HomeRules.OpenResult)
            tile.resultRequested(session.id)
        else if (opens === HomeRules.OpenRun)
            tile.runRequested(session.id, HomeRules.runArgsOf(session))
    }

    padding: 16
    tappable: opens !== HomeRules.NoAction
    onTapped: tile.open()

    // Title and facts side by side; when the facts would take more than half of the width
    // (a large text size) they move under the title, which keeps its room.
    readonly property real factsWidth: joined.implicitWidth + average.implicitWidth * (average.visible ? 1 : 0)
                                       + status.implicitWidth + 2 * 14
    readonly property bool stacked: factsWidth > availableWidth * 0.45

    contentItem: GridLayout {
        columns: tile.stacked ? 3 : 4
        columnSpacing: 18
        rowSpacing: 8

        Rectangle {
            Layout.rowSpan: tile.stacked ? 2 : 1
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            radius: 16
            color: tile.finished ? Qb.tint(Qb.gold, 0.25) : Qb.brandTint
            QbIcon {
                anchors.centerIn: parent
                name: tile.finished ? "emoji_events" : "quiz"
                size: 32
                color: tile.finished ? "#9A6B00" : Qb.brand
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            QbText {
                objectName: "run.title"
                Layout.fillWidth: true
                role: Qb.text.titleLarge
                text: tile.session.title
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                // The whole title is the tile's name.
                property bool elideAllowed: true
            }
            QbText {
                objectName: "run.details"
                Layout.fillWidth: true
                role: Qb.text.bodyMedium
                text: HomeRules.pastRunDetails(tile.session)
                color: Qb.inkMuted
                wrapMode: Text.Wrap
            }
        }
        QbIcon {
            objectName: "run.chevron"
            Layout.column: tile.stacked ? 2 : 3
            Layout.row: 0
            Layout.rowSpan: tile.stacked ? 2 : 1
            name: "chevron_right"
            size: 30
            color: Qb.inkFaint
            opacity: tile.opens === HomeRules.NoAction ? 0 : 1
        }
        Flow {
            Layout.column: tile.stacked ? 1 : 2
            Layout.row: tile.stacked ? 1 : 0
            Layout.fillWidth: tile.stacked
            Layout.preferredWidth: tile.stacked ? -1 : tile.factsWidth
            Layout.alignment: Qt.AlignVCenter
            spacing: 14
            QbText {
                id: joined
                objectName: "run.joined"
                role: Qb.text.bodyLarge
                text: L10n.joinedOf(tile.session.joined, tile.session.invited)
                color: Qb.inkMuted
            }
            Pill {
                id: average
                objectName: "run.average"
                visible: HomeRules.showsAverage(tile.session)
                icon: "insights"
                text: L10n.averageScore(Format.percent(tile.session.averagePercent))
                tone: Qb.success
            }
            StatusPill {
                id: status
                objectName: "run.status"
                status: tile.session.status
            }
        }
    }

    Accessible.name: session.title
}
