import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher

// One past or live run: what, when, for whom, how it went. A finished run opens its result,
// a live one the run itself; a cancelled one opens nothing.
QbCard {
    id: tile

    property var session
    readonly property int action: HomeRules.pastRunAction(session)
    readonly property bool finished: session.status === SessionStatus.Finished

    function open() {
        if (action === HomeRules.OpenResult)
            App.router.push(Routes.result(session.id))
        else if (action === HomeRules.OpenRun)
            App.router.push(Routes.run(session.id), HomeRules.runArgsOf(session))
    }

    padding: 16
    tapAction: action === HomeRules.NoAction ? null : function () { tile.open() }

    contentItem: RowLayout {
        spacing: 18

        Rectangle {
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
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            QbText {
                objectName: "run.details"
                Layout.fillWidth: true
                role: Qb.text.bodyMedium
                text: HomeRules.pastRunDetails(tile.session)
                color: Qb.inkMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        QbText {
            objectName: "run.joined"
            role: Qb.text.bodyLarge
            text: L10n.joinedOf(tile.session.joined, tile.session.invited)
            color: Qb.inkMuted
        }
        Pill {
            objectName: "run.average"
            visible: HomeRules.showsAverage(tile.session)
            icon: "insights"
            text: L10n.averageScore(Format.percent(tile.session.averagePercent))
            tone: Qb.success
        }
        StatusPill {
            objectName: "run.status"
            status: tile.session.status
        }
        QbIcon {
            objectName: "run.chevron"
            name: "chevron_right"
            size: 30
            color: Qb.inkFaint
            opacity: tile.action === HomeRules.NoAction ? 0 : 1
        }
    }

    Accessible.name: session.title
}
