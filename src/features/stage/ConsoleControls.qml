pragma ComponentBehavior: Bound
import QtQuick
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.Stage
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// The console's controls for the phase; every press goes through the run screen's model, so
// the stage's own rules stand behind each.
Flow {
    id: controls

    required property RunScreenModel screen
    required property ConsoleModel model
    // A report download runs: its button waits.
    required property bool reportBusy

    readonly property QuestionViewModel question: screen.question
    readonly property LobbyModel lobby: screen.lobby
    readonly property bool inLobby: screen.view === RunScreenRules.ShowsLobby
    readonly property bool inQuestion: screen.view === RunScreenRules.ShowsQuestion
    readonly property bool inResults: screen.view === RunScreenRules.ShowsResults

    signal reportRequested

    layoutDirection: Qt.RightToLeft
    spacing: 12

    StageButton {
        objectName: "console.retry"
        visible: controls.screen.view === RunScreenRules.ShowsError
        text: L10n.tryAgain
        iconName: "refresh"
        onClicked: controls.screen.retry()
    }
    StageButton {
        objectName: "console.start"
        visible: controls.inLobby
        text: L10n.startQuestionOne
        iconName: "play_arrow"
        busy: controls.lobby.busy
        actionable: controls.lobby.canAct
        onClicked: controls.screen.start()
    }
    StageOutlineButton {
        objectName: "console.sendAgain"
        visible: controls.inLobby
        text: L10n.sendInviteAgain
        iconName: "send"
        enabled: controls.lobby.canAct
        onClicked: controls.screen.sendAgain()
    }
    StageButton {
        objectName: "console.next"
        visible: controls.inQuestion && controls.question.showsNext
        text: controls.question.last ? L10n.revealResults : L10n.nextQuestion
        iconName: controls.question.last ? "emoji_events" : "arrow_forward"
        fill: controls.question.last ? Qb.amber : Qb.aqua
        busy: controls.question.busy
        // As the clicker's forward key: the button that takes this place a moment ago
        // (reveal) must not be pressed through to the next question by a double press.
        actionable: controls.question.canAct
        onClicked: controls.screen.forward()
    }
    StageButton {
        objectName: "console.reveal"
        visible: controls.inQuestion && !controls.question.showsNext
        text: L10n.revealAnswer
        iconName: "visibility"
        busy: controls.question.busy
        actionable: controls.question.canAct
        onClicked: controls.screen.reveal()
    }
    StageOutlineButton {
        objectName: "console.lock"
        visible: controls.inQuestion && controls.question.open
        text: L10n.lockNow
        iconName: "lock"
        enabled: controls.question.canAct
        onClicked: controls.screen.lock()
    }
    StageButton {
        objectName: "console.done"
        visible: controls.inResults || controls.screen.view === RunScreenRules.ShowsCancelled
        text: controls.inResults ? L10n.close : L10n.backToLiveTests
        iconName: "check"
        onClicked: controls.screen.close()
    }
    StageOutlineButton {
        objectName: controls.screen.show.controller.done ? "console.playAgain" : "console.skip"
        visible: controls.inResults
        text: controls.screen.show.controller.done ? L10n.playAgain : L10n.skip
        iconName: controls.screen.show.controller.done ? "replay" : "skip_next"
        onClicked: {
            if (controls.screen.show.controller.done)
                controls.screen.show.play()
            else
                controls.screen.show.skip()
        }
    }
    StageOutlineButton {
        objectName: "console.report"
        visible: controls.inResults
        text: L10n.report
        iconName: "download"
        enabled: !controls.reportBusy
        onClicked: controls.reportRequested()
    }
    StageOutlineButton {
        objectName: controls.model.leaderboardShown ? "console.closeLeaderboard" : "console.leaderboard"
        visible: controls.inResults
        text: controls.model.leaderboardShown ? L10n.closeLeaderboard : L10n.fullLeaderboard
        iconName: controls.model.leaderboardShown ? "close" : "format_list_numbered"
        onClicked: controls.model.toggleLeaderboard()
    }
    StageOutlineButton {
        objectName: "console.endNow"
        visible: controls.screen.canEndEarly
        text: L10n.endTestNowShort
        iconName: "stop_circle"
        enabled: controls.screen.canAct
        onClicked: controls.screen.endEarly()
    }
    StageOutlineButton {
        objectName: "console.cancel"
        visible: controls.screen.live
        text: L10n.cancelTestShort
        iconName: "cancel"
        onClicked: controls.screen.close()
    }
}
