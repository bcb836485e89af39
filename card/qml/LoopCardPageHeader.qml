import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// The header row of the item page under its sky: the avatar, the name line,
// the source tag with the origin and age, and the button that opens the item
// in its own app. Drawn in `ink`, the colour the sky gives for text.
Item {
    id: root

    required property LoopCardView card
    property color ink: Paper.ink

    readonly property ItemPageView page: card.page

    implicitHeight: Math.max(avatar.height, lines.implicitHeight, open.visible ? open.height : 0)

    Avatar {
        id: avatar
        anchors.verticalCenter: parent.verticalCenter
        size: root.page.avatarSize
        name: root.card.avatarName
        symbol: root.card.avatarSymbol
        photo: root.card.avatarPhoto
    }

    Column {
        id: lines
        x: avatar.width + root.page.headerSpacing
        anchors.verticalCenter: parent.verticalCenter
        // Room for the spacer of at least 8 and the open button.
        width: Math.max(0, root.width - x
                        - (open.visible ? open.width + root.page.headerSpacing + root.page.spacerMin : 0))
        spacing: root.page.nameLinesSpacing

        Text {
            width: parent.width
            text: root.card.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.ink
            font.pointSize: root.page.nameSize * Theme.pointScale
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Row {
            id: origin
            width: parent.width
            spacing: root.page.originSpacing

            // The widest tag that fits: with the detail, without it, the
            // symbol alone.
            SourceTag {
                id: tag
                anchors.verticalCenter: parent.verticalCenter
                visible: root.page.showsSourceTag
                readonly property real room: Math.max(0, origin.width - originText.implicitWidth - origin.spacing)
                symbol: root.card.sourceSymbol
                name: fullTag.implicitWidth <= room || nameTag.implicitWidth <= room ? root.card.sourceLabel : ""
                detail: fullTag.implicitWidth <= room ? root.card.sourceDetail : ""
                ink: root.ink
                Accessible.role: Accessible.StaticText
                Accessible.name: root.card.sourceTagHelp
                HoverHandler { id: tagHover }
                C.ToolTip.visible: tagHover.hovered
                C.ToolTip.text: root.card.sourceTagHelp
                C.ToolTip.delay: Theme.toolTipDelay
            }
            Text {
                id: originText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, origin.width - (tag.visible ? tag.width + origin.spacing : 0))
                text: root.page.originText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: root.ink
                opacity: root.page.originOpacity
                font.pointSize: root.page.originSize * Theme.pointScale
                font.weight: Font.Medium
            }
        }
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

    T.AbstractButton {
        id: open
        visible: root.page.hasOpenButton
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: root.page.openFrame
        height: root.page.openFrame
        hoverEnabled: true
        PointingHand {}
        Accessible.name: root.page.openHelp
        C.ToolTip.visible: hovered
        C.ToolTip.text: root.page.openHelp
        C.ToolTip.delay: Theme.toolTipDelay
        contentItem: Text {
            text: Kit.glyph("arrow.up.forward.square")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: root.ink
            opacity: root.page.openOpacity
            font.pointSize: root.page.openSize * Theme.pointScale
            font.weight: Font.Medium
        }
        onClicked: root.page.openInSource()
    }
}
