import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The current problem with a source: its symbol, its words, the fix button
// when there is a fix and a button that dismisses it, on a glass card or on
// a faint dusk band.
//   ProblemNotice { problem: <ProblemNoticeModel>; look: <ListNoticesModel> }
Item {
    id: root

    required property ProblemNoticeModel problem
    required property ListNoticesModel look

    implicitHeight: card.height + look.outerPadBottom
    Accessible.role: Accessible.Grouping
    Accessible.name: problem.accessibleName

    Rectangle {
        id: card
        x: root.look.outerPadX
        width: root.width - 2 * root.look.outerPadX
        // The plain look sets the words and the buttons' titles on one
        // baseline, the lowest of theirs; the glass look centres them.
        readonly property real firstBaseline: Math.max(words.baselineOffset, fix.visible ? fix.baselineOffset : 0,
                                                  dismiss.baselineOffset)
        height: root.look.glassSea
                ? Math.max(words.implicitHeight, buttons.implicitHeight) + 2 * root.look.problemPadY
                : Math.max(words.y + words.implicitHeight, buttons.y + buttons.height) + root.look.problemPadY
        radius: root.look.radius

        GlassSurface {
            anchors.fill: parent
            visible: root.look.glassSea
            kind: GlassSurface.Card
            radius: parent.radius
        }
        color: root.look.glassSea ? "transparent"
                                  : Qt.rgba(Paper.dusk.r, Paper.dusk.g, Paper.dusk.b, root.look.bandOpacity)

        Text {
            id: symbol
            x: root.look.problemPadLeft
            anchors.baseline: words.baseline
            text: Kit.glyph(root.problem.symbol)
            textFormat: Text.PlainText
            color: Paper.duskInk
            font.pointSize: root.look.symbolSize * Theme.pointScale
            Accessible.ignored: true
        }
        Text {
            id: words
            x: symbol.x + symbol.width + root.look.problemSpacing
            y: root.look.glassSea ? (card.height - height) / 2
                                  : root.look.problemPadY + card.firstBaseline - baselineOffset
            width: buttons.x - x - 2 * root.look.problemSpacing - root.look.problemMinGap
            text: root.problem.words
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: root.look.problemMaxLines
            elide: Text.ElideRight
            color: Paper.ink
            font.pointSize: root.look.textSize * Theme.pointScale
            font.weight: root.look.textWeight

            HoverHandler { id: wordsHover }
            // The whole text as help, drawn as plain text: it may quote what
            // a server answered.
            C.ToolTip {
                id: tip
                visible: wordsHover.hovered
                text: root.problem.help
                delay: Theme.toolTipDelay
                contentItem: Text {
                    text: tip.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: tip.font
                    color: tip.palette.toolTipText
                }
            }
        }
        Row {
            id: buttons
            x: card.width - root.look.problemPadRight - width
            y: root.look.glassSea ? (card.height - height) / 2 : root.look.problemPadY
            height: root.look.glassSea ? implicitHeight
                                       : Math.max(fix.visible ? fix.y + fix.height : 0, dismiss.y + dismiss.height)
            spacing: root.look.problemSpacing
            KitButton {
                id: fix
                y: root.look.glassSea ? (buttons.height - height) / 2 : card.firstBaseline - baselineOffset
                visible: root.problem.fix !== ""
                text: root.problem.fix
                help: root.problem.fixHelp
                enabled: root.problem.fixEnabled
                kitStyle: root.look.fixStyle
                tint: Paper.sea
                Accessible.description: root.problem.fixHelp
                onClicked: root.problem.runFix()
            }
            IconButton {
                id: dismiss
                y: root.look.glassSea ? (buttons.height - height) / 2 : card.firstBaseline - baselineOffset
                symbol: root.problem.dismissSymbol
                help: root.problem.dismissHelp
                onClicked: root.problem.dismiss()
            }
        }
    }
}
