import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A plain-text tooltip made only while it shows, so that a long list does
// not carry one per row.
Loader {
    id: root
    property bool shown: false
    property string text
    property int delay: Theme.toolTipDelay

    active: shown
    sourceComponent: C.ToolTip {
        visible: true
        delay: root.delay
        contentItem: Text {
            text: root.text
            textFormat: Text.PlainText
            color: Paper.ink
        }
    }
}
