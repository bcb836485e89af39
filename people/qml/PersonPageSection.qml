import QtQuick
import QtQuick.Controls
import Brenvix

// One block of a person's page: its heading and its rows, drawn by the
// block's kind (meetings ahead, open items, last exchanges, meetings
// together, files shared in Drive, what happened lately, or the line that
// nothing is open). Rows reach 12 points past the column on both sides.
Column {
    id: root

    property PersonPageModel page
    property var block

    readonly property string kind: block ? block.kind : ""
    readonly property real reach: page ? page.rowReach : 0

    spacing: kind === "items" ? 2 : 6

    SectionLabel {
        visible: root.kind !== "empty"
        width: parent.width
        glassSea: true
        title: root.block ? root.block.title : ""
    }

    // Meetings ahead.
    Repeater {
        model: root.kind === "meetings" ? root.block.rows : []
        delegate: Item {
            id: meeting
            required property var modelData
            x: -root.reach
            width: root.width + 2 * root.reach
            implicitHeight: Math.max(meetingTitle.implicitHeight, join.visible ? join.implicitHeight : 0) + 12
            Text {
                id: meetingTitle
                x: root.reach
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - 2 * root.reach - when.implicitWidth - 10
                                - (join.visible ? join.width + 8 : 0))
                text: meeting.modelData.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Paper.ink
                font.pointSize: 13.5 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                id: when
                anchors.left: meetingTitle.right
                anchors.leftMargin: 10
                anchors.baseline: meetingTitle.baseline
                text: meeting.modelData.when
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: 13 * Theme.pointScale
                HoverHandler { id: whenHover }
                ToolTip.visible: whenHover.hovered && meeting.modelData.others !== ""
                ToolTip.text: meeting.modelData.others
                ToolTip.delay: 300
            }
            KitButton {
                id: join
                visible: meeting.modelData.join
                anchors.right: parent.right
                anchors.rightMargin: root.reach
                anchors.verticalCenter: parent.verticalCenter
                kitStyle: KitLook.Soft
                tint: Paper.sea
                text: meeting.modelData.joinText
                help: meeting.modelData.joinHelp
                onClicked: root.page.join()
            }
        }
    }

    // Open items.
    Repeater {
        model: root.kind === "items" ? root.block.rows : []
        delegate: Item {
            id: item
            required property var modelData
            readonly property string part: root.page ? root.page.fittingPart(modelData.title, modelData.parts,
                                                                               titleRow.width) : ""
            x: -root.reach
            width: root.width + 2 * root.reach
            implicitHeight: itemColumn.implicitHeight + 16
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title
            Accessible.description: modelData.hint

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: Paper.inkWash
                visible: itemHit.containsMouse
            }
            Column {
                id: itemColumn
                x: 12
                y: 8
                width: parent.width - 24
                spacing: 3
                Item {
                    width: parent.width
                    height: Math.max(20, itemTitle.implicitHeight)
                    Item {
                        id: itemPicture
                        width: 20
                        height: 20
                        anchors.verticalCenter: parent.verticalCenter
                        LogoFace {
                            visible: item.modelData.logo !== ""
                            asset: item.modelData.logo
                            ink: item.modelData.logoInk
                            size: 20
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: item.modelData.logo === ""
                            text: Kit.glyph(item.modelData.symbol)
                            textFormat: Text.PlainText
                            color: Paper.inkSoft
                            font.pointSize: 11 * Theme.pointScale
                            font.weight: Font.DemiBold
                        }
                    }
                    Row {
                        id: titleRow
                        x: 30
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x - time.implicitWidth - 8
                        spacing: 10
                        Text {
                            id: itemTitle
                            width: Math.min(implicitWidth, titleRow.width - (partText.visible ? partText.implicitWidth + 10 : 0))
                            text: item.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Paper.ink
                            font.pointSize: 13.5 * Theme.pointScale
                            font.weight: Font.DemiBold
                        }
                        Text {
                            id: partText
                            visible: item.part !== ""
                            anchors.baseline: itemTitle.baseline
                            text: item.part
                            textFormat: Text.PlainText
                            color: Paper.inkSoft
                            font.pointSize: 13 * Theme.pointScale
                        }
                    }
                    Text {
                        id: time
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.modelData.time
                        textFormat: Text.PlainText
                        color: item.modelData.timeCoral ? Paper.coral : Paper.inkSoft
                        font.pointSize: 11.5 * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                }
                Text {
                    visible: item.modelData.quote !== ""
                    x: 30
                    width: parent.width - x
                    text: item.modelData.quote
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Paper.inkSoft
                    font.pointSize: 13 * Theme.pointScale
                    font.italic: true
                    Accessible.name: item.modelData.quoteLabel
                }
            }
            MouseArea {
                id: itemHit
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.page.openItem(item.modelData.id)
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => {
                    const menu = root.page.contextMenu(item.modelData.id)
                    if (menu)
                        rowMenu.createObject(item, { menu: menu }).popup(point.position.x, point.position.y)
                }
            }
            ToolTip.visible: itemHit.containsMouse
            ToolTip.text: modelData.help
            ToolTip.delay: 500
        }
    }

    // Last exchanges and what happened lately.
    Repeater {
        model: root.kind === "exchanges" || root.kind === "lately" ? root.block.rows : []
        delegate: Item {
            id: exchange
            required property var modelData
            readonly property bool opens: modelData.thread !== undefined && modelData.thread !== ""
            readonly property string line: root.kind === "lately" ? modelData.headline : modelData.title
            readonly property string second: root.kind === "lately" ? modelData.title : modelData.snippet
            x: -root.reach
            width: root.width + 2 * root.reach
            implicitHeight: exchangeText.implicitHeight + 14
            Item {
                id: exchangePicture
                x: 12
                y: 7
                width: 20
                height: 20
                LogoFace {
                    visible: exchange.modelData.logo !== ""
                    asset: exchange.modelData.logo
                    ink: exchange.modelData.logoInk
                    size: 20
                }
                Text {
                    anchors.centerIn: parent
                    visible: exchange.modelData.logo === ""
                    text: Kit.glyph(root.kind === "lately" ? exchange.modelData.symbol : "arrowshape.turn.up.left")
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font.pointSize: 11 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
            }
            Flow {
                id: exchangeText
                x: 42
                y: 7
                width: parent.width - x - ago.implicitWidth - 20
                spacing: root.kind === "lately" ? 10 : 1
                flow: root.kind === "lately" ? Flow.LeftToRight : Flow.TopToBottom
                Text {
                    width: Math.min(implicitWidth, exchangeText.width)
                    text: exchange.line
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Paper.ink
                    font.pointSize: 13.5 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    visible: text !== ""
                    width: Math.min(implicitWidth, exchangeText.width)
                    text: exchange.second
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Paper.inkSoft
                    font.pointSize: (root.kind === "lately" ? 13 : 12.5) * Theme.pointScale
                }
            }
            Text {
                id: ago
                anchors.right: parent.right
                anchors.rightMargin: 12
                y: 9
                text: exchange.modelData.ago
                textFormat: Text.PlainText
                color: root.kind === "lately" ? Paper.inkSoft : Paper.inkFaint
                font.pointSize: 11.5 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            MouseArea {
                id: exchangeHit
                anchors.fill: parent
                enabled: exchange.opens
                hoverEnabled: exchange.opens
                cursorShape: exchange.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: root.page.openThread(exchange.modelData.thread)
            }
            ToolTip.visible: exchange.opens && exchangeHit.containsMouse
            ToolTip.text: exchange.opens ? exchange.modelData.help : ""
            ToolTip.delay: 500
        }
    }

    // Meetings together.
    Repeater {
        model: root.kind === "together" ? root.block.rows : []
        delegate: Item {
            id: together
            required property var modelData
            width: root.width
            implicitHeight: togetherTitle.implicitHeight + 12
            Text {
                id: calendarGlyph
                width: 18
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: Kit.glyph("calendar")
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: 12 * Theme.pointScale
            }
            Text {
                id: togetherTitle
                x: 28
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - x - togetherWhen.implicitWidth - 8)
                text: together.modelData.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Paper.ink
                font.pointSize: 13 * Theme.pointScale
                font.weight: Font.Medium
            }
            Text {
                id: togetherWhen
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: together.modelData.when
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: 12 * Theme.pointScale
            }
        }
    }

    // Files shared in Drive.
    Repeater {
        model: root.kind === "drive" ? root.block.rows : []
        delegate: Text {
            id: file
            required property var modelData
            required property int index
            width: Math.min(implicitWidth, root.width)
            text: Kit.glyph("doc") + "  " + modelData.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.sea
            font.pointSize: 13 * Theme.pointScale
            MouseArea {
                id: fileHit
                anchors.fill: parent
                enabled: file.modelData.opens
                hoverEnabled: file.modelData.opens
                cursorShape: file.modelData.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: root.page.openFile(file.index)
            }
            ToolTip.visible: fileHit.containsMouse
            ToolTip.text: modelData.help
            ToolTip.delay: 500
        }
    }

    Component {
        id: rowMenu
        RowMenu {
            onClosed: destroy()
        }
    }

    // Nothing open.
    Text {
        visible: root.kind === "empty"
        width: root.width
        topPadding: 24
        bottomPadding: 24
        horizontalAlignment: Text.AlignHCenter
        text: root.kind === "empty" ? root.block.title : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Paper.inkSoft
        font.pointSize: 13 * Theme.pointScale
    }
}
