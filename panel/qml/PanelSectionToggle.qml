import QtQuick
import QtQuick.Templates as T
import Brenvix

// The button under a folded run of cards, across the list's width: a quiet
// text button (show more or fewer; the day's review, its words followed by a
// small chevron), or in two panes the count that can wait with a chevron
// that turns down while all show.
Item {
    id: root
    property var row
    property Item list
    readonly property var metrics: list && list.sections ? list.sections.metrics : ({})
    readonly property bool link: row ? row.look === "link" : false
    implicitHeight: look.implicitHeight + (row ? row.topPadding : 0)

    // Only the look the run shows is made.
    Loader {
        id: look
        x: (root.width - width) / 2
        y: root.row ? root.row.topPadding : 0
        sourceComponent: root.link ? foldLook : root.trailing ? trailingLook : buttonLook
    }

    Component {
        id: buttonLook
        QuietButton {
            id: quiet
            width: root.row && root.row.look === "quiet" ? root.width : implicitWidth
            text: root.row ? root.row.button : ""
            symbol: root.row && !root.link && !root.trailing ? root.row.symbol : ""
            help: root.row ? root.row.help : ""
            enabled: root.row ? root.row.buttonEnabled : false
            onClicked: root.list.sections.press(root.row.key)
        }
    }
    // The words, then the chevron at its own small size.
    readonly property bool trailing: row ? row.look === "trailing" : false
    Component {
        id: trailingLook
        QuietButton {
            id: quiet
            text: root.row ? root.row.button : ""
            help: root.row ? root.row.help : ""
            enabled: root.row ? root.row.buttonEnabled : false
            onClicked: root.list.sections.press(root.row.key)
            contentItem: Item {
                implicitWidth: words.implicitWidth
                implicitHeight: words.implicitHeight
                Row {
                    anchors.centerIn: parent
                    spacing: root.metrics.trailingSpacing || 0
                    Text {
                        id: words
                        anchors.verticalCenter: parent.verticalCenter
                        text: quiet.text
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        color: quiet.look.ink
                        font.pointSize: quiet.titleSize * Theme.pointScale
                        font.weight: quiet.look.weight
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.row ? Kit.glyph(root.row.symbol) : ""
                        textFormat: Text.PlainText
                        color: quiet.look.ink
                        font.pointSize: (root.metrics.trailingSymbolSize || 9) * Theme.pointScale
                        font.weight: Font.DemiBold
                        Accessible.ignored: true
                    }
                }
            }
        }
    }

    Component {
        id: foldLook
        T.AbstractButton {
            id: fold
            width: root.width
            padding: root.metrics.foldPadding || 0
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            hoverEnabled: true
            Accessible.name: root.row ? root.row.button : ""
            T.ToolTip.visible: hovered && root.row && root.row.help !== ""
            T.ToolTip.text: root.row ? root.row.help : ""
            T.ToolTip.delay: Theme.toolTipDelay
            onClicked: root.list.sections.press(root.row.key)
            PointingHand {}

            contentItem: Item {
                implicitHeight: words.implicitHeight
                Row {
                    anchors.centerIn: parent
                    spacing: root.metrics.foldSpacing || 0
                    Text {
                        id: words
                        text: root.row ? root.row.button : ""
                        textFormat: Text.PlainText
                        color: Paper.inkSoft
                        font.pointSize: Theme.bodySize * Theme.pointScale
                    }
                    Text {
                        anchors.verticalCenter: words.verticalCenter
                        text: root.row ? Kit.glyph(root.row.symbol) : ""
                        textFormat: Text.PlainText
                        color: Paper.inkSoft
                        font.pointSize: Theme.captionSize * Theme.pointScale
                        font.weight: Font.DemiBold
                        rotation: root.row && root.row.turned ? 90 : 0
                        Behavior on rotation { PanelAnimation {} }
                        Accessible.ignored: true
                    }
                }
            }
            background: Item {}
        }
    }
}
