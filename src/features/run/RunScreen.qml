import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher

// The classroom panel while a live run is hosted, from joining to the results: one view per
// phase on the stage, the stage bar above, the run's sounds and messages. RunScreenModel
// decides; this lays out. While the run is live the teacher leaves it only by cancelling it.
// Not bound: the views are instantiated by CrossFade, a loader of another file.
Stage {
    id: page

    property routePage route

    objectName: "run.page"

    RunHandle {
        id: handle
        runs: App.runs
        args: page.route.value
    }

    RunScreenModel {
        id: screen
        run: handle.controller
        sounds: App.sounds
        signOutAfterTest: App.settings.signOutAfterTest
        onLeave: exit => page.leave(exit)
    }

    BackGuard {
        router: App.router
        holding: screen.live
        onBackRefused: screen.close()
    }

    // A presenter remote at the board: forward presses the phase's one main button (and
    // still asks where the button asks); back does nothing rather than anything harmful. A
    // held key does not repeat.
    Shortcut {
        sequences: ["PgDown", "Right", "Space"]
        autoRepeat: false
        onActivated: screen.forward()
    }
    Shortcut {
        sequences: ["PgUp", "Left"]
        autoRepeat: false
        onActivated: {}
    }

    Connections {
        target: handle.controller
        function onSoundCue(effect) {
            App.sounds.play(effect)
        }
        function onToast(message, isError) {
            Ui.toast(page, message)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StageBar {
            Layout.fillWidth: true
            visible: screen.view !== RunScreenRules.ShowsResults
            screen: screen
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
                    retry: function () { screen.retry() }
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
                }
            }
            CrossFade {
                shown: screen.view === RunScreenRules.ShowsQuestion
                sourceComponent: QuestionView {
                    model: screen.question
                }
            }
            CrossFade {
                shown: screen.view === RunScreenRules.ShowsResults
                sourceComponent: ResultsShow {
                    model: screen.show
                    onCloseRequested: screen.close()
                }
            }
            CrossFade {
                shown: screen.view === RunScreenRules.ShowsCancelled
                sourceComponent: CancelledView {
                    onCloseRequested: screen.close()
                }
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

    function leave(exit: int) {
        if (exit === RunScreenModel.ExitKeepingRun) {
            App.router.go(Routes.home)
            return
        }
        App.liveTests.invalidate()
        App.pastSessions.invalidate()
        App.sounds.stopAll()
        if (exit === RunScreenModel.ExitSignOut)
            App.session.signOut()
        else
            App.router.go(Routes.home)
    }
}
