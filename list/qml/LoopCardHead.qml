import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The head row of a card: the avatar with its badge, the name line with
// where the item came from, what stands under it, and the trailing part
// (the resting buttons, the steps ring or the date). Every text and choice
// comes from the card.
Item {
    id: root

    required property LoopCardView card

    implicitHeight: Math.max(avatar.height, block.implicitHeight, trailing.implicitHeight)

    Item {
        id: avatar
        width: root.card.avatarSize
        height: width
        y: root.card.headTop ? 0 : (root.height - height) / 2
        Avatar {
            anchors.fill: parent
            visible: root.card.badge !== LoopCardView.LogoAlone
            name: root.card.avatarName
            symbol: root.card.avatarSymbol
            photo: root.card.avatarPhoto
            size: parent.width
        }
        SourceLogo {
            visible: root.card.badge === LoopCardView.LogoAlone
            anchors.fill: parent
            size: parent.width
            asset: root.card.logo
            ink: root.card.logoInk
        }
        Rectangle {
            visible: root.card.badge === LoopCardView.KindBadge || root.card.badge === LoopCardView.LogoBadge
            width: root.card.badge === LoopCardView.LogoBadge ? 18 : 14
            height: width
            radius: width / 2
            x: parent.width - width + (root.card.badge === LoopCardView.LogoBadge ? 5 : 4)
            y: parent.height - height + (root.card.badge === LoopCardView.LogoBadge ? 4 : 3)
            color: root.card.badge === LoopCardView.LogoBadge ? Paper.card : Theme.cardSurface
            border.color: root.card.badge === LoopCardView.LogoBadge ? Paper.rule : Theme.hairline
            border.width: 0.75
            Accessible.ignored: true
            Text {
                visible: root.card.badge === LoopCardView.KindBadge
                anchors.centerIn: parent
                text: Kit.glyph(root.card.kindSymbol)
                textFormat: Text.PlainText
                color: Theme.primary
                opacity: 0.75
                font.pointSize: 7 * Theme.pointScale
                font.bold: true
            }
            SourceLogo {
                visible: root.card.badge === LoopCardView.LogoBadge
                anchors.centerIn: parent
                size: 11
                asset: root.card.logo
                ink: root.card.logoInk
            }
        }
    }

    Column {
        id: block
        x: avatar.width + root.card.headSpacing
        y: root.card.headTop ? 0 : (root.height - height) / 2
        width: Math.max(0, root.width - x - trailing.width - 4)
        spacing: 1

        Row {
            id: titleLine
            width: parent.width
            spacing: 5
            Text {
                id: nameText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, titleLine.width - (where.visible ? Math.min(where.implicitWidth, titleLine.width / 2) + 5 : 0))
                text: root.card.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: root.card.glassSea ? Paper.ink : Theme.primary
                font.pointSize: root.card.nameSize * Theme.pointScale
                font.weight: Font.DemiBold
                font.underline: root.card.nameIsButton && nameHover.hovered
                Accessible.role: root.card.nameIsButton ? Accessible.Button : Accessible.StaticText
                Accessible.name: text
                Accessible.description: root.card.nameHint
                HoverHandler {
                    id: nameHover
                    enabled: root.card.nameIsButton
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    enabled: root.card.nameIsButton
                    onTapped: root.card.openPerson()
                }
                C.ToolTip.visible: root.card.nameIsButton && nameHover.hovered
                C.ToolTip.text: root.card.nameHelp
                C.ToolTip.delay: 300
            }
            Item {
                id: where
                anchors.verticalCenter: parent.verticalCenter
                visible: root.card.showsSourceTag || root.card.whereFrom !== ""
                implicitWidth: root.card.showsSourceTag ? fullTag.implicitWidth : whereText.implicitWidth
                width: Math.min(implicitWidth, Math.max(0, titleLine.width - nameText.width - 5))
                height: root.card.showsSourceTag ? tag.implicitHeight : whereText.implicitHeight
                clip: true
                SourceTag {
                    id: tag
                    visible: root.card.showsSourceTag
                    symbol: root.card.sourceSymbol
                    // The widest tag that fits: with the detail, without it,
                    // the symbol alone.
                    readonly property real room: where.width + 1
                    name: fullTag.implicitWidth <= room || nameTag.implicitWidth <= room ? root.card.sourceLabel : ""
                    detail: fullTag.implicitWidth <= room ? root.card.sourceDetail : ""
                    Accessible.name: root.card.sourceTagHelp
                    HoverHandler { id: tagHover }
                    C.ToolTip.visible: tagHover.hovered
                    C.ToolTip.text: root.card.sourceTagHelp
                    C.ToolTip.delay: 300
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
                Text {
                    id: whereText
                    visible: !root.card.showsSourceTag
                    width: where.width
                    text: root.card.whereFrom
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    Accessible.name: root.card.whereFromSpoken
                }
            }
        }
        Text {
            width: parent.width
            visible: root.card.titleBlock === LoopCardView.ShownTitle && text !== ""
            topPadding: 1
            text: root.card.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: root.card.glassSea ? Paper.ink : Theme.primary
            font.pointSize: 13.5 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            visible: root.card.titleBlock !== LoopCardView.ShownTitle && text !== ""
            text: root.card.askLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: root.card.askLines
            elide: Text.ElideRight
            color: root.card.titleBlock === LoopCardView.FinalAsk ? Paper.inkSoft : Theme.inkSecondary
            font.pointSize: (root.card.titleBlock === LoopCardView.FinalAsk ? 13.5 : Theme.bodySize) * Theme.pointScale
        }
        ReasonLine {
            width: parent.width
            visible: text !== ""
            text: root.card.reasonLine
            size: 12.5
        }
    }

    Item {
        id: trailing
        anchors.right: parent.right
        y: root.card.headTop ? 0 : (root.height - height) / 2
        implicitWidth: root.card.trailing === LoopCardView.RestingButtons ? buttons.implicitWidth
                     : root.card.trailing === LoopCardView.StepsRing ? ring.width : date.implicitWidth
        implicitHeight: root.card.trailing === LoopCardView.RestingButtons ? buttons.implicitHeight
                      : root.card.trailing === LoopCardView.StepsRing ? ring.height + ring.y : date.implicitHeight
        width: implicitWidth
        height: implicitHeight

        Row {
            id: buttons
            visible: root.card.trailing === LoopCardView.RestingButtons
            spacing: 2
            Repeater {
                model: root.card.restingButtons
                IconButton {
                    required property var modelData
                    symbol: modelData.symbol
                    help: modelData.help
                    glassSea: root.card.glassSea
                    onClicked: root.card.rest(modelData.action)
                }
            }
        }
        CountdownRing {
            id: ring
            visible: root.card.trailing === LoopCardView.StepsRing
            y: root.card.isFocused || root.card.isSelected ? 2 : 0
            size: 18
            fraction: root.card.stepsTotal > 0 ? root.card.stepsDone / root.card.stepsTotal : 0
            Accessible.name: root.card.stepsDone + " of " + root.card.stepsTotal
        }
        Row {
            id: date
            visible: root.card.trailing === LoopCardView.DateArea
            spacing: 5
            Rectangle {
                visible: root.card.isNew
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                color: Paper.sea
                Accessible.name: "new"
                HoverHandler { id: dotHover }
                C.ToolTip.visible: dotHover.hovered
                C.ToolTip.text: root.card.newHelp
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.card.dueWord !== "" ? root.card.dueWord : root.card.ageWords
                textFormat: Text.PlainText
                maximumLineCount: 1
                color: root.card.dueWord !== "" ? Paper.coral : Theme.inkSecondary
                font.weight: root.card.dueWord !== "" ? Font.Medium : Font.Normal
                font.pointSize: (root.card.finalList ? 12 : root.card.dueWord !== "" ? 11.5 : Theme.captionSize) * Theme.pointScale
                HoverHandler { id: dueHover; enabled: root.card.dueWord !== "" }
                C.ToolTip.visible: dueHover.hovered
                C.ToolTip.text: root.card.dueHelp
            }
        }
    }
}
