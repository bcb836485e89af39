import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// The page of one person or company beside the list: the header row
// (picture, name, the company and relationship line, where things stand,
// the write button and the menu that puts them first), the scrolling
// column of blocks, and the key hint under it. Everything shown comes from
// the page model; names, titles and snippets are shown as plain text.
// Beside the list the page lies on the window's sky: the header straight on
// the sky from a fixed top, growing down with its lines, in the ink of the
// sky's phase with sky pills, and the column in a glass pane under it.
Item {
    id: root

    property PersonPageModel page
    // The page lies on the window's sky; `ink` and `pill` are then the
    // words' ink and the sky pills' fill of the sky's phase.
    property bool onSky: false
    property color ink: Paper.ink
    property color pill: Paper.seaWash
    // The haze behind the header's words on the sky, rising `hazeRise`
    // above them; clear where the bare sky reads.
    property color haze: "transparent"
    property real hazeRise: 0

    readonly property bool shown: page !== null && page.shown

    HeaderSkyHaze {
        id: hazeBand
        visible: root.onSky && root.shown && root.haze.a > 0
        width: root.width
        haze: root.haze
        rise: root.hazeRise
        wordsTop: header.y
        paneTop: pane.y
    }

    // The pane under the header, as under the other pages beside the list.
    GlassPane {
        id: pane
        visible: root.onSky && root.shown
        x: GlassKit.paneLeading
        y: GlassKit.growsDownTop + Math.max(GlassKit.headerBand, header.height + GlassKit.headerBelow)
           + GlassKit.paneAbove
        width: root.width - GlassKit.paneLeading - GlassKit.paneTrailing
        height: Math.max(0, root.height - y - GlassKit.paneBelow)
    }

    Item {
        id: header
        visible: root.shown
        x: root.page ? root.page.headerInset : 0
        y: root.onSky ? GlassKit.growsDownTop : 20
        width: root.width - x - (root.onSky ? GlassKit.headerTrailing : x)
        height: headerRow.implicitHeight

        Row {
            id: headerRow
            width: parent.width
            spacing: root.page ? root.page.headerSpacing : 0

            Item {
                id: picture
                anchors.verticalCenter: parent.verticalCenter
                width: root.page ? root.page.pictureSize : 0
                height: width
                Text {
                    anchors.centerIn: parent
                    visible: root.shown && root.page.pictureSymbol !== ""
                    text: root.shown ? Kit.glyph(root.page.pictureSymbol) : ""
                    textFormat: Text.PlainText
                    color: root.ink
                    font.pointSize: 22 * Theme.pointScale
                }
                LogoFace {
                    anchors.centerIn: parent
                    visible: root.shown && root.page.pictureSymbol === "" && root.page.logo !== ""
                    asset: root.shown ? root.page.logo : ""
                    ink: root.shown && root.page.logoInk
                    size: picture.width
                }
                Avatar {
                    anchors.centerIn: parent
                    visible: root.shown && root.page.pictureSymbol === "" && root.page.logo === ""
                    name: root.shown ? root.page.name : ""
                    photo: root.shown ? root.page.photo : ""
                    size: picture.width
                }
            }
            Column {
                id: texts
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, headerRow.width - picture.width - buttons.width - 2 * headerRow.spacing - 12)
                spacing: 2
                Text {
                    id: nameText
                    width: parent.width
                    text: root.shown ? root.page.name : ""
                    textFormat: Text.PlainText
                    elide: root.shown && root.page.nameCutInMiddle ? Text.ElideMiddle : Text.ElideRight
                    maximumLineCount: 1
                    color: root.ink
                    font.pointSize: (root.page ? root.page.nameSize : 28) * Theme.pointScale
                    font.weight: Font.DemiBold
                    HoverHandler { id: nameHover }
                    ToolTip.visible: nameHover.hovered
                    ToolTip.text: root.shown ? root.page.nameHelp : ""
                    ToolTip.delay: Theme.toolTipDelay
                }
                Text {
                    width: parent.width
                    visible: text !== ""
                    text: root.shown ? root.page.subtitle : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    opacity: 0.85
                    color: root.ink
                    font.pointSize: 13 * Theme.pointScale
                    HoverHandler { id: subtitleHover }
                    ToolTip.visible: subtitleHover.hovered
                    ToolTip.text: text
                    ToolTip.delay: Theme.toolTipDelay
                }
                // The fullest wording that fits, in the height of the
                // first one cut to two lines; read out as one element.
                WholeLine {
                    id: where
                    width: parent.width
                    topPadding: 4
                    lines: root.shown ? root.page.whereLines : []
                    color: root.ink
                    font.pointSize: 13 * Theme.pointScale
                    font.weight: Font.DemiBold
                    Accessible.name: root.shown ? root.page.whereAccessible : ""
                }
            }
            Row {
                id: buttons
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                SkyPill {
                    visible: root.shown && root.page.canWrite
                    anchors.verticalCenter: parent.verticalCenter
                    ink: root.ink
                    pill: root.pill
                    text: root.shown ? root.page.writeText : ""
                    help: root.shown ? root.page.writeHelp : ""
                    onClicked: root.page.write()
                }
                SkyPill {
                    id: more
                    visible: root.shown
                    anchors.verticalCenter: parent.verticalCenter
                    ink: root.ink
                    pill: root.pill
                    symbol: root.shown ? root.page.moreSymbol : ""
                    labelFrame: root.page ? root.page.moreFrame : 0
                    help: root.shown ? root.page.moreHelp : ""
                    accessibleName: root.shown ? root.page.moreAccessible : ""
                    onClicked: moreMenu.popup(more, 0, more.height)
                    Menu {
                        id: moreMenu
                        MenuItem {
                            text: root.shown ? Kit.glyph(root.page.moreItemSymbol) + "  " + root.page.moreItemText : ""
                            onTriggered: root.page.togglePriority()
                        }
                    }
                }
            }
        }
    }

    ScrollEdgeFades {
        visible: root.shown
        x: root.onSky ? pane.x : 0
        y: root.onSky ? pane.y : header.y + header.height + 8
        width: root.onSky ? pane.width : root.width
        height: Math.max(0, (root.onSky ? pane.y + pane.height : root.height) - y
                            - (hint.visible ? hint.implicitHeight : 0))
        flickable: scroll

        Flickable {
            id: scroll
            anchors.fill: parent
            contentWidth: width
            contentHeight: blocks.implicitHeight
            clip: true
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: blocks
                width: scroll.width
                leftPadding: root.page ? root.page.padX : 0
                rightPadding: leftPadding
                topPadding: root.page ? root.page.padTop : 0
                bottomPadding: root.page ? root.page.padBottom : 0
                spacing: root.page ? root.page.blockSpacing : 0
                readonly property real inner: Math.max(0, width - leftPadding - rightPadding)

                Repeater {
                    model: root.page ? root.page.blocks : null
                    delegate: PersonPageSection {
                        width: blocks.inner
                        page: root.page
                    }
                }
            }
        }
    }

    Text {
        id: hint
        visible: root.shown && root.page.showsKeyHint
        x: root.onSky ? pane.x : 0
        y: (root.onSky ? pane.y + pane.height : root.height) - height
        width: root.onSky ? pane.width : root.width
        leftPadding: 12
        rightPadding: 12
        topPadding: 6
        bottomPadding: 12
        horizontalAlignment: Text.AlignHCenter
        text: root.page ? root.page.keyHint : ""
        textFormat: Text.PlainText
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: 12 * 0.85 * Theme.pointScale
        maximumLineCount: 1
        color: Paper.inkFaint
        font.pointSize: 12 * Theme.pointScale
    }
}
