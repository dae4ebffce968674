import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.Ui

// Text in one of the theme's roles; the colour is `ink` unless a view sets another. Lines
// are the role's line height apart (a multiple of its size), or the font's own spacing.
Label {
    property textStyle role: Qb.text.bodyMedium
    // Another weight than the role's, when a view needs one (0: the role's own).
    property int weight: 0

    font: Qb.text.forText(weight > 0 ? Qb.text.withWeight(role, weight) : role.font, text)
    lineHeight: role.lineSpacing > 0 ? role.lineSpacing : 1
    lineHeightMode: role.lineSpacing > 0 ? Text.FixedHeight : Text.ProportionalHeight
    color: Qb.ink
}
