import QtQuick
import Brenvix

// The bottom of the panel: the day column in two panes, a separator and
// the footer bar.
// Still missing: the day column and the separator; until they come the
// bottom is the footer bar alone.
Column {
    id: root
    required property PanelViewModel panel

    PanelFooter {
        width: root.width
        footer: root.panel.footer
    }
}
