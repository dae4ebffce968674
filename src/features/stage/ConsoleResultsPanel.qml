pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Api
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.Show
import QuillBay.Teacher.Stage
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The console after the run: who took part and the top of the leaderboard; the report and
// the whole leaderboard are the console's buttons.
ColumnLayout {
    id: panel

    required property ResultsShowModel show
    required property bool shown

    visible: shown
    spacing: 10

    QbText {
        objectName: "console.results"
        Layout.fillWidth: true
        role: Qb.text.headlineSmall
        color: Qb.stageText
        wrapMode: Text.Wrap
        text: L10n.results + " · " + L10n.tookPart(panel.show.tookPart)
    }
    Repeater {
        model: panel.shown ? panel.show.board : []
        QbText {
            required property leaderboardEntry modelData
            required property int index
            visible: index < 10
            objectName: "console.rank." + modelData.rank
            Layout.fillWidth: true
            role: Qb.text.titleMedium
            color: Qb.stageText
            elide: Text.ElideRight
            maximumLineCount: 1
            property bool elideAllowed: true
            Accessible.name: text
            text: "#" + modelData.rank + "  " + modelData.name + " · " + L10n.points(modelData.points)
        }
    }
}
