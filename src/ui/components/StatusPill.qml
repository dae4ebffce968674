import QtQuick
import QuillBay.Teacher.Ui

// The small pill of a run's status.
Pill {
    property int status

    text: Format.statusLabel(status)
    icon: Format.statusIcon(status)
    tone: Format.statusColor(status)
}
