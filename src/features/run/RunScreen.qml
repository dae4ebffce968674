import QtQuick
import QtQuick.Layouts
import QuillBay.Teacher

// The classroom panel while a live run is hosted, from joining to the results: one view per
// phase on the stage, the stage bar above, the run's sounds and messages. While the run is
// live the teacher leaves it only by cancelling it.
Stage {
    id: page

    property routePage route
    readonly property var args: route.value
    readonly property RunController run: handle.controller
    readonly property int view: run ? RunScreenRules.viewOf(run.phase, run.hasError) : RunScreenRules.ShowsConnecting
    readonly property bool live: run ? run.live : true

    objectName: "run.page"

    RunHandle {
        id: handle
        runs: App.runs
        args: page.args
    }

    BackGuard {
        router: App.router
        holding: page.live
        onBackRefused: page.closeLiveFlow()
    }

    // A presenter remote at the board: forward presses the phase's one main button (and
    // still asks where the button asks); back does nothing rather than anything harmful. A
    // held key does not repeat.
    PresenterRemote {
        id: remote
        run: page.run
    }
    Shortcut {
        sequences: ["PgDown", "Right", "Space"]
        autoRepeat: false
        onActivated: page.forward()
    }
    Shortcut {
        sequences: ["PgUp", "Left"]
        autoRepeat: false
        onActivated: {}
    }

    Connections {
        target: page.run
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
            visible: page.view !== RunScreenRules.ShowsResults
            run: page.run
            closeAction: page.live ? page.closeLiveFlow : page.closeFlow
            endEarlyAction: page.endEarlyFlow
            cancelAction: page.closeLiveFlow
        }

        Item {
            id: views
            Layout.fillWidth: true
            Layout.fillHeight: true

            CrossFade {
                shown: page.view === RunScreenRules.ShowsError
                sourceComponent: ErrorPane {
                    objectName: "run.error"
                    onStage: true
                    message: page.run ? Format.messageOf(page.run.error) : ""
                    retry: function () { page.run.retry() }
                }
            }
            CrossFade {
                shown: page.view === RunScreenRules.ShowsConnecting
                sourceComponent: Loading {
                    objectName: "run.connecting"
                    onStage: true
                    message: L10n.connectingToLiveTest
                }
            }
            CrossFade {
                id: lobby
                shown: page.view === RunScreenRules.ShowsLobby
                sourceComponent: LobbyView {
                    run: page.run
                    inviteAgainAction: function () { page.run.sendAgain() }
                    startAction: function () { page.run.next() }
                }
            }
            CrossFade {
                shown: page.view === RunScreenRules.ShowsQuestion
                sourceComponent: QuestionView {
                    run: page.run
                    lockAction: function () { page.run.lock() }
                    revealAction: function () { page.run.reveal() }
                    nextAction: function () { page.run.lastQuestion ? page.run.finish() : page.run.next() }
                }
            }
            CrossFade {
                id: results
                shown: page.view === RunScreenRules.ShowsResults
                sourceComponent: ResultsShow {
                    title: page.run.title
                    results: page.run.results
                    total: page.run.total
                    sessionId: page.run.sessionId
                    closeAction: page.closeFlow
                }
            }
            CrossFade {
                shown: page.view === RunScreenRules.ShowsCancelled
                sourceComponent: CancelledView {
                    closeAction: page.closeFlow
                }
            }
        }
    }

    function forward() {
        switch (remote.forward(results.item ? results.item.controller.done : false)) {
        case RunScreenRules.StartAction:
            if (lobby.item)
                lobby.item.startFlow()
            break
        case RunScreenRules.RevealAction:
            page.run.reveal()
            break
        case RunScreenRules.NextAction:
            page.run.next()
            break
        case RunScreenRules.FinishAction:
            page.run.finish()
            break
        case RunScreenRules.SkipAction:
            if (results.item)
                results.item.skip()
            break
        }
    }

    function endEarlyFlow() {
        Ui.confirm(page, L10n.endNowText, L10n.endNowTitle, L10n.endAndShowResults, false, function (yes) {
            if (yes && page.run)
                page.run.finish()
        })
    }

    function closeLiveFlow() {
        if (page.run && RunScreenRules.closeCancels(page.run.phase, page.run.online))
            page.cancelFlow()
        else
            page.leaveFlow()
    }

    // The run ends on the panel when the hub says it was cancelled, not before.
    function cancelFlow() {
        Ui.confirm(page, L10n.cancelText, L10n.cancelTitle, L10n.cancelTest, true, function (yes) {
            if (yes && page.run)
                page.run.cancel()
        })
    }

    // The hub cannot be reached: the run stays as it is there, to be taken up again later.
    function leaveFlow() {
        Ui.confirm(page, L10n.leaveText, L10n.leaveTitle, L10n.leaveRun, false, function (yes) {
            if (yes)
                App.router.go(Routes.home)
        })
    }

    function closeFlow() {
        App.liveTests.invalidate()
        App.pastSessions.invalidate()
        App.sounds.stopAll()
        if (App.settings.signOutAfterTest)
            App.session.signOut()
        else
            App.router.go(Routes.home)
    }
}
