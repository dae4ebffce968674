import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuillBay.Teacher.L10n
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.Shell
import QuillBay.Teacher.Ui

// Every shared component in its main states, for looking at: `look` picks the desk or the
// stage sheet, or the sheet of pop-ups.
Rectangle {
    id: gallery

    property string look: "desk"
    readonly property bool stage: look === "stage"

    color: stage ? Qb.stageDeep : Qb.page

    Rectangle {
        anchors.fill: parent
        visible: gallery.stage
        gradient: Gradient {
            GradientStop { position: 0; color: Qb.stageGlow }
            GradientStop { position: 1; color: Qb.stageDeep }
        }
    }

    Flow {
        visible: gallery.look === "desk"
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        QbCard {
            width: 520
            contentItem: ColumnLayout {
                spacing: 12
                QbText { role: Qb.text.displaySmall; text: "Display small" }
                QbText { role: Qb.text.headlineSmall; text: "Headline small" }
                QbText { role: Qb.text.titleLarge; text: "Title large" }
                QbText { role: Qb.text.bodyLarge; text: "Body large: the quick brown fox jumps over the lazy dog." ; wrapMode: Text.Wrap; Layout.fillWidth: true }
                QbText { role: Qb.text.bodyMedium; text: "Body medium, in ink on white." }
                QbText { role: Qb.text.labelSmall; text: "LABEL SMALL"; color: Qb.inkMuted }
            }
        }
        QbCard {
            width: 520
            tappable: true
            contentItem: ColumnLayout {
                spacing: 14
                Flow {
                    Layout.fillWidth: true
                    spacing: 12
                    FilledButton { text: "Start"; icon.name: "play_arrow" }
                    OutlinedButton { text: "Keep going" }
                    TextButton { text: "Refresh"; icon.name: "refresh" }
                    IconButton { iconName: "settings"; tip: "Settings" }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 12
                    FilledButton { text: "Cancel test"; fill: Qb.danger }
                    FilledButton { text: "Disabled"; enabled: false }
                }
                QbTextField { id: focused; Layout.fillWidth: true; label: "Email"; text: "teacher@school.org" }
                QbTextField { Layout.fillWidth: true; label: "Password" }
            }
        }
        QbCard {
            width: 520
            contentItem: ColumnLayout {
                spacing: 12
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    QbChip { text: "All courses"; checked: true }
                    QbChip { text: "Physics 11" }
                    QbChip { text: "A long course name that goes on" }
                }
                QbTabBar {
                    Layout.fillWidth: true
                    QbTabButton { text: "Live tests" }
                    QbTabButton { text: "Past results" }
                }
                QbSwitch { Layout.fillWidth: true; text: "Sign out after each test"; checked: true }
                QbCheckBox { text: "Reveal by itself"; checked: true }
                QbCheckBox { text: "Next by itself" }
                QbDivider { Layout.fillWidth: true }
            }
        }
        QbCard {
            width: 520
            contentItem: ColumnLayout {
                spacing: 14
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    StatusPill { status: 0 }
                    StatusPill { status: 1 }
                    StatusPill { status: 2 }
                    StatusPill { status: 3 }
                    Pill { text: "12 questions"; icon: "quiz" }
                    Pill { width: 160; text: "A pill whose label is far too long to fit"; tone: Qb.success }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 18
                    Medal { badge: 0; number: 1 }
                    Medal { badge: 1; number: 2 }
                    Medal { badge: 2; number: 3 }
                    Medal { badge: 3 }
                    Medal { badge: 0; size: 64 }
                    Initials { name: "ada lovelace" }
                    Initials { name: "mia"; tone: Qb.sky }
                    Initials { name: "  "; tone: Qb.coral; size: 56 }
                }
            }
        }
        QbCard {
            width: 520
            padding: 0
            contentItem: EmptyPane {
                icon: "quiz"
                title: L10n.liveTestsEmpty
                hint: L10n.liveTestsEmptyHint
            }
        }
        QbCard {
            width: 520
            padding: 0
            contentItem: ErrorPane {
                message: "No connection to the server. Check the internet and try again."
                canRetry: true
            }
        }
        QbCard {
            width: 520
            padding: 0
            contentItem: ErrorPane { sessionExpired: true; canRetry: true }
        }
        QbCard {
            width: 520
            padding: 0
            contentItem: Loading { message: "Loading live tests…" }
        }
    }

    Flow {
        visible: gallery.stage
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        ColumnLayout {
            width: 560
            spacing: 16
            Flow {
                Layout.fillWidth: true
                spacing: 12
                Pill { big: true; text: "Question 3 of 12"; icon: "help"; tone: Qb.aqua; background: Qb.tint(Qb.aqua, 0.12) }
                Pill { big: true; text: "Answers locked"; icon: "lock"; tone: Qb.amber }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 12
                Pill { text: "Reconnecting…"; icon: "wifi_off"; tone: Qb.amber }
                Pill { big: true; text: "Correct 14"; icon: "check_circle"; tone: Qb.correct }
                FullScreenButton {}
            }
            RowLayout {
                spacing: 20
                Medal { badge: 0; number: 1; size: 72 }
                Medal { badge: 1; number: 2; size: 60 }
                Medal { badge: 2; number: 3; size: 52 }
                Medal { badge: 3; size: 52 }
                Initials { name: "Jo van Dijk"; tone: Qb.aqua; size: 56 }
            }
        }
        Rectangle {
            width: 560; height: Math.max(300, children[0].implicitHeight + 32)
            radius: 24
            color: Qb.tint(Qb.stagePanel, 0.85)
            border.color: Qb.stageLine
            Loading { anchors.fill: parent; onStage: true; message: "Connecting to the live test…" }
        }
        Rectangle {
            width: 560; height: Math.max(360, children[0].implicitHeight + 32)
            radius: 24
            color: Qb.tint(Qb.stagePanel, 0.85)
            border.color: Qb.stageLine
            ErrorPane {
                anchors.fill: parent
                onStage: true
                message: "No connection to the live test server. Check the internet and try again."
                canRetry: true
            }
        }
        Rectangle {
            width: 560; height: Math.max(360, children[0].implicitHeight + 32)
            radius: 24
            color: Qb.tint(Qb.stagePanel, 0.85)
            border.color: Qb.stageLine
            ErrorPane { anchors.fill: parent; onStage: true; sessionExpired: true }
        }
    }

    readonly property var sampleBoard: [
        { rank: 1, studentId: "s1", name: "Ada Lovelace", points: 980, correct: 9, answered: 10, totalMs: 23400, badge: 0 },
        { rank: 2, studentId: "s2", name: "Mia Hernández", points: 870, correct: 8, answered: 10, totalMs: 9999, badge: 1 },
        { rank: 3, studentId: "s3", name: "Jo van Dijk", points: 860, correct: 8, answered: 10, totalMs: 31000, badge: 2 },
        { rank: 4, studentId: "s4", name: "Priyanka Venkatasubramanian-Oyelaran", points: 400, correct: 4, answered: 9, totalMs: 41000, badge: 3 },
        { rank: 5, studentId: "s5", name: "Bo", points: 0, correct: 0, answered: 0, totalMs: 0, badge: 3 }
    ]

    ResultActions {
        id: results
        archive: Services.reports
    }

    function openLeaderboard() {
        results.showLeaderboardDialog(gallery, sampleBoard)
    }

    function openPopups() {
        Ui.toast(gallery, "Invite sent again to 3 students")
        Ui.confirm(gallery, "The test ends for every student and no result is saved.", "Cancel this test?",
                   "Cancel test", true, function () {})
    }

    function closePopups() {
        const root = ViewTools.windowRoot(gallery)
        for (let i = 0; i < root.children.length; ++i) {
            if (root.children[i].close)
                root.children[i].close()
            if (root.children[i].hide)
                root.children[i].hide()
        }
    }

    function focusField() {
        focused.forceActiveFocus()
    }
}
