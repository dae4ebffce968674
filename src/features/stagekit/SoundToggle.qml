import QtQuick
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

// Mutes and unmutes the run's sounds; whoever keeps the setting also silences what is
// playing on muting.
IconButton {
    id: toggle

    required property bool muted

    signal muteToggled(bool muting)

    objectName: "stage.sound"
    ink: Qb.stageText
    iconName: muted ? "volume_off" : "volume_up"
    tip: muted ? L10n.turnSoundsOn : L10n.muteSounds
    onClicked: toggle.muteToggled(!toggle.muted)
}
