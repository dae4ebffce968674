import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher.Auth
import QuillBay.Teacher.Core
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Live
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.Question
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.Show
import QuillBay.Teacher.Sound
import QuillBay.Teacher.Stage
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Store
import QuillBay.Teacher.Ui

// The classroom panel while a live run is hosted, from joining to the results: one view per
// phase on the stage, the stage bar above, the run's sounds and messages. RunScreenModel
// decides; this lays out. While the run is live the teacher leaves it only by cancelling it.
// With a second screen the stage moves, whole and as it is, into a window of its own there,
// and this window shows the teacher's console; the run's dialogs and messages stay here.
// Not bound: the views are instantiated by CrossFade, a loader of another file.
Stage {
    id: page

    property routePage route
    required property RunPool runs
    required property Router router
    required property SessionController session
    required property SettingsController settings
    required property SoundBoard sounds
    required property DataEntry liveTests
    required property DataEntry pastSessions
    required property ReportArchive reports
    required property PictureSource pictures

    objectName: "run.page"

    // For the console, whose own properties bear these names.
    readonly property RunScreenModel runScreen: screen
    readonly property StagePlacement stagePlacement: placement
    // The stage's own room while it has a window of its own, before it is enlarged to fill
    // it; the program's text follows it too.
    readonly property size stageRoom: placement.split ? Qt.size(stageRoom.width, stageRoom.height) : Qt.size(0, 0)

    RunHandle {
        id: handle
        runs: page.runs
        args: page.route.value
    }

    RunScreenModel {
        id: screen
        run: handle.controller
        sounds: page.sounds
        signOutAfterTest: page.settings.signOutAfterTest
        onLeave: exit => page.leave(exit)
        onToast: message => Ui.toast(page, message)
    }

    StagePlacement {
        id: placement
        enabled: page.settings.presenterView
        window: page.Window.window
        stageWindow: stageWindow
    }

    ConsoleModel {
        id: consoleModel
        screen: screen
        active: placement.split
    }

    BackGuard {
        router: page.router
        holding: screen.live
        onBackRefused: screen.close()
    }

    // A presenter remote at the board: forward presses the phase's one main button (and
    // still asks where the button asks); back does nothing rather than anything harmful. A
    // held key is one press, however its repeats come. The keys work whichever window has
    // the focus, the stage's or the console's.
    PresenterKeys {
        id: keys
        onForward: screen.forward()
        onStageBack: placement.takeBack()
    }
    Shortcut {
        objectName: "run.forwardKey"
        sequences: ["PgDown", "Right", "Space"]
        context: Qt.ApplicationShortcut
        autoRepeat: false
        onActivated: keys.act(PresenterKeys.Forward)
    }
    Shortcut {
        sequences: ["PgUp", "Left"]
        context: Qt.ApplicationShortcut
        autoRepeat: false
        onActivated: keys.act(PresenterKeys.Back)
    }
    Shortcut {
        objectName: "run.stageBackKey"
        sequence: "S"
        context: Qt.ApplicationShortcut
        enabled: placement.offersReturn
        autoRepeat: false
        onActivated: keys.act(PresenterKeys.StageBack)
    }

    // A second screen came (back): the stage may go there, at the teacher's word. The toast
    // goes as toasts do; the stage bar keeps the offer, away from the buttons.
    Connections {
        target: placement
        function onOffersReturnChanged() {
            if (placement.offersReturn)
                Ui.toast(page, L10n.stageBackOffer)
        }
    }

    // The stage's own window on the other screen; the stage moves in and out as it is, so
    // that the run, the show's place and its sounds carry on.
    Window {
        id: stageWindow
        objectName: "run.stageWindow"
        title: screen.title
        color: Qb.stageDeep
        // The keyboard stays on the console, where the run's dialogs open.
        flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus
        // A window of its own, not one owned by the program's: minimising the console on the
        // laptop must not take the stage off the projector.
        transientParent: null
        // Closed on the projector, or as the program ends: the stage comes back into the
        // program's window and this one really closes, so that it never holds up quitting.
        onClosing: placement.keepInWindow()
        // Laid out as on the laptop and drawn larger, like a slide, so that a projector shows
        // the same stage a third or twice as large instead of more room around it.
        readonly property real growth: Qb.text.stageGrowth(stageWindow.width, stageWindow.height)
        Stage {
            id: stageRoom
            width: stageWindow.width / stageWindow.growth
            height: stageWindow.height / stageWindow.growth
            scale: stageWindow.growth
            transformOrigin: Item.TopLeft
        }
    }

    Loader {
        objectName: "run.consoleLoader"
        anchors.fill: parent
        active: placement.split
        sourceComponent: ConsoleView {
            screen: page.runScreen
            model: consoleModel
            placement: page.stagePlacement
            reportBusy: results.downloading
            muted: page.settings.muted
            onMuteToggled: muting => page.settings.muted = muting
            onReportRequested: results.downloadReport(page, screen.show.sessionId, screen.show.title)
        }
    }

    ResultActions {
        id: results
        archive: page.reports
    }

    ColumnLayout {
        id: stageContent
        objectName: "run.stage"
        parent: placement.split ? stageRoom : page
        anchors.fill: parent
        spacing: 0

        StageBar {
            Layout.fillWidth: true
            visible: screen.view !== RunScreenRules.ShowsResults
            screen: screen
            teacherControls: !page.stagePlacement.split
            offersStageBack: placement.offersReturn
            muted: page.settings.muted
            onStageBackRequested: placement.takeBack()
            onMuteToggled: muting => page.settings.muted = muting
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            CrossFade {
                shown: screen.view === RunScreenRules.ShowsError
                sourceComponent: ErrorPane {
                    objectName: "run.error"
                    onStage: true
                    message: screen.error
                    canRetry: !page.stagePlacement.split
                    onRetryRequested: screen.retry()
                }
            }
            CrossFade {
                shown: screen.view === RunScreenRules.ShowsConnecting
                sourceComponent: Loading {
                    objectName: "run.connecting"
                    onStage: true
                    message: L10n.connectingToLiveTest
                }
            }
            CrossFade {
                shown: screen.view === RunScreenRules.ShowsLobby
                sourceComponent: LobbyView {
                    model: screen.lobby
                    teacherControls: !page.stagePlacement.split
                }
            }
            CrossFade {
                shown: screen.view === RunScreenRules.ShowsQuestion
                sourceComponent: QuestionView {
                    model: screen.question
                    pictures: page.pictures
                    teacherControls: !page.stagePlacement.split
                }
            }
            CrossFade {
                shown: screen.view === RunScreenRules.ShowsResults
                sourceComponent: ResultsShow {
                    model: screen.show
                    muted: page.settings.muted
                    reports: page.reports
                    actionsContext: page
                    onMuteToggled: muting => page.settings.muted = muting
                    teacherControls: !page.stagePlacement.split
                    onCloseRequested: screen.close()
                }
            }
            CrossFade {
                shown: screen.view === RunScreenRules.ShowsCancelled
                sourceComponent: CancelledView {
                    teacherControls: !page.stagePlacement.split
                    onCloseRequested: screen.close()
                }
            }
            StageLeaderboard {
                anchors.fill: parent
                visible: consoleModel.leaderboardShown
                entries: screen.show.board
            }
        }
    }

    // The open confirmation of the model's; it closes when the phase that asked it has gone.
    ConfirmDialog {
        readonly property bool asked: screen.confirmation !== RunScreenModel.NoConfirmation
        title: screen.confirmTitle
        body: screen.confirmBody
        confirmLabel: screen.confirmLabel
        danger: screen.confirmDanger
        onAskedChanged: asked ? open() : close()
        onAnswered: yes => screen.answer(yes)
    }

    // Ended or left as it is on the hub, the run has changed both lists.
    function leave(exit: int) {
        page.liveTests.invalidate()
        page.pastSessions.invalidate()
        page.sounds.stopAll()
        if (exit === RunScreenModel.ExitSignOut)
            page.session.signOut()
        else
            page.router.go(Routes.home)
    }
}
