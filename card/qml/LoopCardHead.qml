import QtQuick
import QtQuick.Templates as T
import Brenvix

// The head row of a card: the avatar with its badge, the name line with
// where the item came from, what stands under it, and the trailing part
// (the resting buttons, the steps ring or the date). Every text and choice
// comes from the card.
Item {
    id: root

    required property LoopCardView card

    implicitHeight: Math.max(root.card.avatarSize, block.implicitHeight, trailing.implicitHeight + trailing.lift)

    Item {
        id: avatar
        width: root.card.avatarSize
        height: width
        y: root.card.headTop ? 0 : (root.height - height) / 2
        // Made only for the cards that show a face or initials, from its
        // own file (LoopCardAvatar.qml).
        Loader {
            anchors.fill: parent
            active: root.card.badge !== LoopCardView.LogoAlone
            Component.onCompleted: setSource(Qt.resolvedUrl("LoopCardAvatar.qml"), { card: Qt.binding(() => root.card) })
        }
        // The logo in the avatar's place, or the badge at its corner: made
        // only for the cards that show one.
        Loader {
            active: root.card.badge === LoopCardView.LogoAlone
            anchors.fill: parent
            sourceComponent: SourceLogo {
                size: parent ? parent.width : 0
                asset: root.card.logo
                ink: root.card.logoInk
            }
        }
        Loader {
            readonly property bool logoBadge: root.card.badge === LoopCardView.LogoBadge
            active: logoBadge || root.card.badge === LoopCardView.KindBadge
            width: logoBadge ? 18 : 14
            height: width
            x: parent.width - width + (logoBadge ? 5 : 4)
            y: parent.height - height + (logoBadge ? 4 : 3)
            sourceComponent: logoBadge ? logoBadgeShape : kindBadgeShape
        }
        Component {
            id: kindBadgeShape
            Rectangle {
                radius: width / 2
                color: Theme.cardSurface
                border.color: Theme.hairline
                border.width: 0.75
                Accessible.ignored: true
                Text {
                    anchors.centerIn: parent
                    text: Kit.glyph(root.card.kindSymbol)
                    textFormat: Text.PlainText
                    color: Theme.primary
                    opacity: 0.75
                    font.pointSize: 7 * Theme.pointScale
                    font.bold: true
                }
            }
        }
        Component {
            id: logoBadgeShape
            Rectangle {
                radius: width / 2
                color: Paper.card
                border.color: Paper.rule
                border.width: 0.75
                Accessible.ignored: true
                SourceLogo {
                    anchors.centerIn: parent
                    size: 11
                    asset: root.card.logo
                    ink: root.card.logoInk
                }
            }
        }
    }

    Column {
        id: block
        x: root.card.avatarSize + root.card.headSpacing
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
                width: Math.min(implicitWidth, titleLine.width - (where.visible ? Math.min(where.fullWidth, titleLine.width / 2) + 5 : 0))
                text: root.card.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Environment.glassSea ? Paper.ink : Theme.primary
                font.pointSize: root.card.nameSize * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.role: root.card.nameIsButton ? Accessible.Button : Accessible.StaticText
                Accessible.name: text
                Accessible.description: root.card.nameHint
                // What makes the name a button that opens the person: made
                // the first time the card makes it one (focused, about a
                // person), kept after.
                FirstNeedLoader {
                    id: nameButton
                    anchors.fill: parent
                    needed: root.card.nameIsButton
                    sourceComponent: Item {
                        readonly property bool hovered: nameHover.hovered
                        // Under the pointer the name is underlined, in the
                        // secondary ink whatever the name's own.
                        Rectangle {
                            visible: root.card.nameIsButton && nameHover.hovered
                            x: 0
                            y: nameText.baselineOffset + Math.max(1, nameMetrics.underlinePosition)
                            width: Math.min(nameText.contentWidth, nameText.width)
                            height: Math.max(1, nameMetrics.lineWidth)
                            color: Theme.inkSecondary
                        }
                        FontMetrics {
                            id: nameMetrics
                            font: nameText.font
                        }
                        HoverHandler {
                            id: nameHover
                            enabled: root.card.nameIsButton
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            enabled: root.card.nameIsButton
                            onTapped: root.card.openPerson()
                        }
                        T.ToolTip.visible: root.card.nameIsButton && nameHover.hovered
                        T.ToolTip.text: root.card.nameHelp
                        T.ToolTip.delay: Theme.toolTipDelay
                    }
                }
            }
            // Where the item came from: the source tag, or the line in its
            // place; made only while the card shows one. Each takes its
            // full width, or the room the name leaves.
            Loader {
                id: where
                readonly property real fullWidth: item ? item.fullWidth : 0
                anchors.verticalCenter: parent.verticalCenter
                active: root.card.showsSourceTag || root.card.showsWhereFrom
                visible: active
                clip: true
                sourceComponent: root.card.showsSourceTag ? sourceTag : whereLine
            }
            // Without where-from words a screen reader still hears the source.
            Loader {
                active: root.card.unseenSource !== ""
                sourceComponent: Item {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.card.unseenSource
                }
            }
        }
        // The title, or the ask in its place: one text, in the look of the
        // one shown.
        Text {
            readonly property bool shownTitle: root.card.titleBlock === LoopCardView.ShownTitle
            readonly property bool finalAsk: root.card.titleBlock === LoopCardView.FinalAsk
            width: parent.width
            visible: text !== ""
            topPadding: shownTitle ? 1 : 0
            text: shownTitle ? root.card.title : root.card.askLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: shownTitle ? 3 : root.card.askLines
            elide: Text.ElideRight
            color: shownTitle ? (Environment.glassSea ? Paper.ink : Theme.primary)
                 : finalAsk ? Paper.inkSoft : Theme.inkSecondary
            font.pointSize: (shownTitle || finalAsk ? 13.5 : Theme.bodySize) * Theme.pointScale
            font.weight: shownTitle ? Font.DemiBold : Font.Normal
        }
        ReasonLine {
            width: parent.width
            visible: text !== ""
            text: root.card.reasonLine
            size: 12.5
        }
        StanceLine {
            width: parent.width
            visible: stance !== ""
            stance: root.card.headStance
            commits: root.card.headStanceCommits
            size: 12.5
        }
        // Under the title of a focused or selected card; under the ask of a
        // card being sent there is none.
        Loader {
            active: root.card.wroteAgain.shown
                    && (root.card.titleBlock === LoopCardView.ShownTitle || !root.card.sending)
            visible: active
            sourceComponent: WroteAgainLine { line: root.card.wroteAgain; availableWidth: block.width }
        }
        Loader {
            active: root.card.headWork.text !== undefined
            visible: active
            width: parent.width
            height: item ? item.implicitHeight + 1 : 0
            sourceComponent: Item {
                implicitHeight: work.implicitHeight
                RowWorkLabel { id: work; y: 1; work: root.card.headWork }
            }
        }
    }

    // The trailing part: the resting buttons, the steps ring (lowered a
    // little on a focused or selected card) or the date, made only while
    // shown.
    Loader {
        id: trailing
        readonly property int kind: root.card.trailing
        readonly property real lift: kind === LoopCardView.StepsRing && (root.card.isFocused || root.card.isSelected) ? 2 : 0
        anchors.right: parent.right
        y: (root.card.headTop ? 0 : (root.height - height - lift) / 2) + lift
        sourceComponent: kind === LoopCardView.StepsRing ? stepsRing : kind === LoopCardView.DateArea ? dateArea : buttons
    }

    // The source tag comes from its own file (LoopCardSourceTag.qml), read
    // only for a card that shows one.
    Component {
        id: sourceTag
        Loader {
            readonly property real fullWidth: item ? item.fullWidth : 0
            readonly property real space: Math.max(0, titleLine.width - nameText.width - 5)
            Component.onCompleted: setSource(Qt.resolvedUrl("LoopCardSourceTag.qml"),
                                             { card: Qt.binding(() => root.card), space: Qt.binding(() => space) })
        }
    }
    Component {
        id: whereLine
        Text {
            readonly property real fullWidth: implicitWidth
            width: Math.min(implicitWidth, Math.max(0, titleLine.width - nameText.width - 5))
            text: root.card.whereFrom
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
            Accessible.name: root.card.whereFromSpoken
        }
    }
    Component {
        id: buttons
        Row {
            spacing: 2
            Repeater {
                model: root.card.restingButtons
                IconButton {
                    required property var modelData
                    symbol: modelData.symbol
                    help: modelData.help
                    onClicked: root.card.rest(modelData.action)
                }
            }
        }
    }
    // The steps ring comes from its own file (LoopCardStepsRing.qml), read
    // only for a card that shows one.
    Component {
        id: stepsRing
        Loader {
            Component.onCompleted: setSource(Qt.resolvedUrl("LoopCardStepsRing.qml"), { card: Qt.binding(() => root.card) })
        }
    }
    Component {
        id: dateArea
        Row {
            spacing: 5
            Loader {
                active: root.card.isNew
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: Rectangle {
                    width: 6
                    height: 6
                    radius: 3
                    color: Paper.sea
                    Accessible.name: "new"
                    HoverHandler { id: dotHover }
                    T.ToolTip.visible: dotHover.hovered
                    T.ToolTip.text: root.card.newHelp
                }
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
                T.ToolTip.visible: dueHover.hovered
                T.ToolTip.text: root.card.dueHelp
            }
        }
    }
}
