import QtQuick
import Brenvix

// The beach scene in a view: it plays only while its window is in use,
// follows the desktop's appearance and stays still under reduced motion.
SandpiperBeach {
    id: root

    inUse: root.WindowWatch.inUse
    reduceMotion: Appearance.stillScenes
    dark: Appearance.dark

    Accessible.role: Accessible.Graphic
    Accessible.name: root.label

    // Each shell that takes a click, as a button for assistive technology:
    // its line and caption; pressing it opens its bubble.
    Repeater {
        model: root.shellButtons
        Item {
            required property var modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            Accessible.onPressAction: root.pressShell(modelData.id)
        }
    }

    // The season's figure: its label and its tooltip.
    SeasonVisitorSpot { visitor: root.visitor }

    // The tooltip of the shell under the pointer: its line.
    Item {
        x: root.shellTipRect.x
        y: root.shellTipRect.y
        width: root.shellTipRect.width
        height: root.shellTipRect.height
        KitToolTip { text: root.shellTip; shown: root.shellTip !== "" }
    }
}
