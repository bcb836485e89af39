import QtQuick
import Brenvix

// The first reply found, as a card that only shows: the source's logo, who
// wrote, the title (two lines at most), why it is here, the reply Brenvix
// wrote (five lines at most) and its stance.
//   QuickFirstCard { card: <QuickFirstCardModel> }
Rectangle {
    id: root

    required property QuickFirstCardModel card
    readonly property var look: card.layout

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 2 * look.padding
    radius: look.radius
    color: Theme.hoverWash
    Accessible.role: Accessible.Grouping
    Accessible.name: card.counterpart

    Column {
        id: column
        x: root.look.padding
        y: root.look.padding
        width: root.width - 2 * root.look.padding
        spacing: root.look.spacing

        Row {
            width: parent.width
            spacing: root.look.headSpacing
            LogoFace {
                id: logo
                visible: root.card.logo !== ""
                asset: root.card.logo
                ink: root.card.logoInk
                size: root.look.logoSize
            }
            Column {
                width: parent.width - (logo.visible ? logo.width + parent.spacing : 0)
                spacing: root.look.lineSpacing
                Text {
                    width: parent.width
                    text: root.card.counterpart
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.primary
                    font.pointSize: root.look.whoSize * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    width: parent.width
                    text: root.card.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: root.look.titleLines
                    elide: Text.ElideRight
                    color: Theme.primary
                    font.pointSize: root.look.titleSize * Theme.pointScale
                }
                ReasonLine {
                    visible: root.card.reasonLine !== ""
                    width: parent.width
                    text: root.card.reasonLine
                    size: root.look.reasonSize
                }
            }
        }

        Rectangle {
            visible: root.card.hasDraft
            width: parent.width
            height: draftText.implicitHeight + 2 * root.look.draftPadding
            radius: root.look.radius
            color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.look.draftWash)
            Accessible.role: Accessible.StaticText
            Accessible.name: root.card.draftLabel
            Text {
                id: draftText
                x: root.look.draftPadding
                y: root.look.draftPadding
                width: parent.width - 2 * root.look.draftPadding
                text: root.card.draft
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: root.look.draftLines
                elide: Text.ElideRight
                color: Paper.ink
                font.pointSize: root.look.draftSize * Theme.pointScale
                Accessible.ignored: true
            }
        }

        StanceLine {
            visible: root.card.stance !== ""
            width: parent.width
            stance: root.card.stance
            commits: root.card.stanceCommits
            size: root.look.stanceSize
        }
    }
}
