import QtQuick
import QtQuick.Controls
import QuillBay.Teacher

// Text in one of the theme's roles; the colour is `ink` unless a view sets another.
Label {
    property textStyle role: Qb.text.bodyMedium

    font: role.font
    lineHeight: role.lineHeight > 0 ? role.lineHeight : 1
    lineHeightMode: Text.ProportionalHeight
    color: Qb.ink
}
