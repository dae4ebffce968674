import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Api
import QuillBay.Teacher.L10n
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// One place below the podium: rank, medal, name and points.
StagePanel {
    id: row

    property leaderboardEntry entry

    objectName: entry ? "show.rank." + entry.rank + "." + entry.studentId : ""
    fill: Qb.stagePanel
    padding: 0
    radius: Math.min(20, height / 2)
    Accessible.role: Accessible.StaticText
    Accessible.name: entry ? "#" + entry.rank + ", " + entry.name + ", " + L10n.points(entry.points) : ""

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 26
        spacing: 16

        QbText {
            Layout.minimumWidth: implicitWidth
            role: Qb.text.headlineSmall
            color: Qb.stageMuted
            text: row.entry ? "#" + row.entry.rank : ""
        }
        Medal {
            badge: row.entry ? row.entry.badge : 0
            size: Math.min(40, row.height - 12)
        }
        QbText {
            Layout.fillWidth: true
            role: Qb.text.titleLarge
            color: Qb.stageText
            text: row.entry ? row.entry.name : ""
            elide: Text.ElideRight
            maximumLineCount: 1
            // A name may be cut to its row: the row's name holds it whole.
            property bool elideAllowed: true
        }
        QbText {
            role: Qb.text.titleLarge
            color: Qb.aqua
            text: row.entry ? L10n.points(row.entry.points) : ""
        }
    }
}
