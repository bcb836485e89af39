import QtQuick
import Brenvix

// A symbol that shows work under way: it pulses for 16 seconds once its
// window comes into use, then rests until the window has left use and come
// back; never under reduced motion, and not while it is hidden (a running
// animation redraws its whole window every frame, shown or not).
Text {
    id: root

    property string symbol

    text: Kit.glyph(symbol)
    textFormat: Text.PlainText

    Lively {
        id: lively
        inUse: root.WindowWatch.inUse
        reduceMotion: Appearance.reduceMotion
        length: 16
    }
    SequentialAnimation on opacity {
        running: lively.lively && root.visible
        loops: Animation.Infinite
        alwaysRunToEnd: true
        NumberAnimation { from: 1; to: 0.35; duration: 600; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.35; to: 1; duration: 600; easing.type: Easing.InOutQuad }
    }
}
