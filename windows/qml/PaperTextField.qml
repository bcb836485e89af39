import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A text field of a dialog or a sheet in the look's own colours: the
// window's paper inside a hairline, the words in the primary ink and the
// prompt in the secondary, so that it reads in the dark and contrast looks
// as in the light (the style's own field stays white).
C.TextField {
    color: Theme.primary
    placeholderTextColor: Theme.secondary
    background: Rectangle {
        radius: 6
        color: Theme.windowPaper
        border.color: Theme.hairline
    }
}
