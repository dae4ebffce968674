import QtQuick
import QuillBay.Teacher.Ui

Rectangle {
    implicitHeight: 1
    implicitWidth: 100
    color: Qb.line
}
