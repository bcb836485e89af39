import QtQuick
import Brenvix

// The keyboard shortcuts page of the list panel: the table of the look in
// force; Close and Escape put it away.
ShortcutsView {
    required property PanelPagesModel pages

    sheet: pages.shortcuts
    onClose: pages.closeShortcuts()
}
