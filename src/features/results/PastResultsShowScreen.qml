import QtQuick
import QuillBay.Teacher.Core
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.Results
import QuillBay.Teacher.Shell
import QuillBay.Teacher.Show
import QuillBay.Teacher.StageKit
import QuillBay.Teacher.Ui

// A past run's results show, replayed from its result.
Stage {
    id: page

    property routePage route

    objectName: "pastShow.page"

    ResultScreenModel {
        id: result
        entry: App.results.entry(page.route.params.sessionId || "")
        router: App.router
    }
    ResultsShowModel {
        id: show
        results: result.finished
        title: result.title
        total: result.questionCount
        sessionId: page.route.params.sessionId || ""
        sounds: App.sounds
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
        retry: function () { result.reload() }
    }
    Loader {
        anchors.fill: parent
        active: result.loaded
        sourceComponent: ResultsShow {
            model: show
            onCloseRequested: {
                App.sounds.stopAll()
                App.router.back()
            }
        }
    }
}
