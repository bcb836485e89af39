import QtQuick
import QtQuick.Templates as T
import Brenvix

// Where a card's item came from, as the source tag beside its name
// (LoopCardHead.qml), read from its file only for a card that shows one: the
// widest tag that fits the room the name leaves.
Item {
    id: root
    required property LoopCardView card
    // The room the name leaves on its line.
    property real space: 0

    readonly property real fullWidth: fullTag.implicitWidth
    width: Math.min(fullWidth, root.space)
    height: tag.implicitHeight
    SourceTag {
        id: tag
        symbol: root.card.sourceSymbol
        // The widest tag that fits: with the detail, without it, the
        // symbol alone.
        readonly property real room: parent.width + 1
        name: fullTag.implicitWidth <= room || nameTag.implicitWidth <= room ? root.card.sourceLabel : ""
        detail: fullTag.implicitWidth <= room ? root.card.sourceDetail : ""
        Accessible.name: root.card.sourceTagHelp
        HoverHandler { id: tagHover }
        T.ToolTip.visible: tagHover.hovered
        T.ToolTip.text: root.card.sourceTagHelp
        T.ToolTip.delay: Theme.toolTipDelay
    }
    // Measured only: the tag with its detail, and with its name alone.
    SourceTag {
        id: fullTag
        visible: false
        symbol: root.card.sourceSymbol
        name: root.card.sourceLabel
        detail: root.card.sourceDetail
    }
    SourceTag {
        id: nameTag
        visible: false
        symbol: root.card.sourceSymbol
        name: root.card.sourceLabel
    }
}
