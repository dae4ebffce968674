import QtQuick
import QtQuick.Controls

// A scroll bar that stays shown whenever there is more than fits, so that whoever looks sees
// that the area scrolls; none when all of it is in view.
ScrollBar {
    policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
}
