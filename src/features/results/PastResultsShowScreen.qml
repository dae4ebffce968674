import QtQuick
import QuillBay.Teacher.Auth
import QuillBay.Teacher.Core
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.ResultKit
import QuillBay.Teacher.Results
import QuillBay.Teacher.Show
import QuillBay.Teacher.Sound
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Store
import QuillBay.Teacher.Ui

// A past run's results show, replayed from its result.
Stage {
    id: page

    property routePage route
    required property DataFamily results
    required property Router router
    required property SessionController session
    required property SettingsController settings
    required property SoundBoard sounds
    required property ReportArchive reports

    objectName: "pastShow.page"

    ResultScreenModel {
        id: result
        entry: page.results.entry(page.route.params.sessionId || "")
        router: page.router
    }
    ResultsShowModel {
        id: show
        results: result.finished
        title: result.title
        total: result.questionCount
        sessionId: page.route.params.sessionId || ""
        sounds: page.sounds
    }

    Loading {
        anchors.fill: parent
        onStage: true
        visible: result.status === DataEntry.Loading
    }
    ErrorPane {
        objectName: "pastShow.error"
        anchors.fill: parent
        onStage: true
        visible: result.status === DataEntry.Error
        message: result.error
        sessionExpired: result.sessionExpired
        canRetry: true
        onRetryRequested: result.reload()
        onSignInRequested: page.session.signOut()
    }
    Loader {
        anchors.fill: parent
        active: result.loaded
        sourceComponent: ResultsShow {
            model: show
            muted: page.settings.muted
            reports: page.reports
            onMuteToggled: muting => page.settings.muted = muting
            onCloseRequested: {
                page.sounds.stopAll()
                page.router.back()
            }
        }
    }
}
