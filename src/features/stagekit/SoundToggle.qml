import QtQuick
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Shell
import QuillBay.Teacher.Ui

// Mutes and unmutes the run's sounds; muting also silences what is playing.
IconButton {
    id: toggle

    property bool muted: App.settings.muted

    objectName: "stage.sound"
    ink: Qb.stageText
    iconName: muted ? "volume_off" : "volume_up"
    tip: muted ? L10n.turnSoundsOn : L10n.muteSounds
    onClicked: {
        const muting = !toggle.muted
        App.settings.muted = muting
        if (muting)
            App.sounds.stopAll()
    }
}
