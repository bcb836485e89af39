import QtQuick
import Brenvix

// The sky-and-shore scene in a view: its motion plays only while its window
// is in use, follows the desktop's appearance and stays still under reduced
// motion. Hidden from accessibility without shells shown.
VeskScene {
    id: root

    inUse: root.WindowWatch.inUse
    reduceMotion: Appearance.reduceMotion
    dark: Appearance.dark

    Accessible.role: Accessible.Graphic
    Accessible.name: root.label
    Accessible.ignored: root.label.length === 0

    // The tooltip of the shell under the pointer: its line.
    Item {
        x: root.shellTipRect.x
        y: root.shellTipRect.y
        width: root.shellTipRect.width
        height: root.shellTipRect.height
        KitToolTip { text: root.shellTip; shown: root.shellTip !== "" }
    }
}
