import QtQuick
import QtQuick.Controls
import QuillBay.Teacher

// Text in one of the theme's roles; the colour is `ink` unless a view sets another.
Label {
    property textStyle role: Qb.text.bodyMedium
    // Another weight than the role's, when a view needs one (0: the role's own).
    property int weight: 0

    font: weight > 0 ? Qb.text.withWeight(role, weight) : role.font
    lineHeight: role.lineHeight > 0 ? role.lineHeight : 1
    lineHeightMode: Text.ProportionalHeight
    color: Qb.ink
}
