import QtQuick
import QuillBay.Teacher

Rectangle {
    implicitHeight: 1
    implicitWidth: 100
    color: Qb.line
}
