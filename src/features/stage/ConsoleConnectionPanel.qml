pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.Stage
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The console's connection: online or not, the transport, the last message, reconnections.
StagePanel {
    id: panel

    required property ConsoleModel model
    required property bool low

    objectName: "console.health"
    padding: panel.low ? 14 : 20

    GridLayout {
        width: parent.width
        columns: 2
        columnSpacing: 14
        rowSpacing: 4
        QbText {
            Layout.columnSpan: 2
            role: Qb.text.titleMedium
            color: Qb.aqua
            text: L10n.consoleConnection
        }
        QbText { role: Qb.text.bodyLarge; color: Qb.stageMuted; text: L10n.consoleOnline }
        QbText {
            objectName: "console.health.online"
            Layout.fillWidth: true
            role: Qb.text.titleMedium
            color: panel.model.online ? Qb.stageText : Qb.amber
            text: panel.model.online ? L10n.consoleOnline : L10n.reconnecting
        }
        QbText { role: Qb.text.bodyLarge; color: Qb.stageMuted; text: L10n.consoleTransport }
        QbText {
            objectName: "console.health.transport"
            Layout.fillWidth: true
            role: Qb.text.titleMedium
            color: Qb.stageText
            text: panel.model.transportText
        }
        QbText { role: Qb.text.bodyLarge; color: Qb.stageMuted; text: L10n.consoleLastMessage }
        QbText {
            objectName: "console.health.silence"
            Layout.fillWidth: true
            role: Qb.text.titleMedium
            color: Qb.stageText
            text: panel.model.silenceText
        }
        QbText { role: Qb.text.bodyLarge; color: Qb.stageMuted; text: L10n.consoleReconnects }
        QbText {
            objectName: "console.health.reconnects"
            Layout.fillWidth: true
            role: Qb.text.titleMedium
            color: Qb.stageText
            text: panel.model.reconnects
        }
    }
}
