import QtQuick
import Brenvix

// The next meeting: its start and, within the hour, how soon; its title and
// up to two open items with its people (each opens the item in the list);
// "Join" for its call. On a glass card in the glass look, else on a faint
// wash of the sea. On the glass day card it takes the card's form: one time
// line under the title, on the card's own glass. While the row is on screen
// it reads ahead for the meeting's brief.
Item {
    id: root

    required property NextMeetingRowView view
    readonly property var size: view.layout

    implicitWidth: row.implicitWidth + size.leftPadding + size.rightPadding
    implicitHeight: row.implicitHeight + size.topPadding + size.bottomPadding

    Accessible.role: Accessible.Grouping
    Accessible.name: view.spoken

    MeetingRowWork { row: root.view }

    GlassSurface {
        anchors.fill: parent
        visible: root.size.surface && Environment.glassSea
        kind: GlassSurface.Card
        radius: root.size.glassRadius
    }
    Rectangle {
        anchors.fill: parent
        visible: root.size.surface && !Environment.glassSea
        radius: root.size.radius
        color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.fillOpacity)
    }

    Row {
        id: row
        x: root.size.leftPadding
        y: root.size.topPadding
        width: root.width - root.size.leftPadding - root.size.rightPadding
        spacing: root.size.spacing

        Column {
            id: time
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(root.size.timeWidth, start.implicitWidth)
            spacing: root.size.timeSpacing
            Text {
                id: start
                x: root.size.timeAlign === "right" ? parent.width - width : 0
                text: root.view.startText
                textFormat: Text.PlainText
                color: root.size.startTone === "sea" ? Paper.sea : Paper.inkSoft
                font: Theme.glassFont(root.size.timeType, Font.DemiBold, -1, Theme.typeSize)
                HoverHandler { id: startHover }
                HoverTip {
                    needed: startHover.hovered && root.view.startHelp !== ""
                    text: root.view.startHelp
                    delay: root.size.tipDelay
                }
            }
            Text {
                x: root.size.timeAlign === "right" ? parent.width - width : 0
                visible: root.view.subline !== ""
                text: root.view.subline
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font: Theme.glassFont(root.size.sublineType, Font.Normal, -1, Theme.typeSize)
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - time.width - row.spacing - (join.visible ? join.width + row.spacing : 0)
            spacing: root.size.middleSpacing
            Text {
                width: parent.width
                text: root.view.title
                textFormat: Text.PlainText
                color: Paper.ink
                wrapMode: Text.Wrap
                maximumLineCount: root.size.titleLines
                elide: Text.ElideRight
                font: Theme.glassFont(root.size.titleType, Font.DemiBold, -1, Theme.typeSize)
                HoverHandler { id: titleHover }
                HoverTip {
                    needed: titleHover.hovered && root.view.titleHelp !== ""
                    text: root.view.titleHelp
                    delay: root.size.tipDelay
                }
            }
            Repeater {
                model: root.view.lines
                delegate: Text {
                    id: line
                    required property var modelData
                    readonly property bool opens: modelData.id !== ""
                    width: root.size.linesWrap ? parent.width : Math.min(implicitWidth, parent.width)
                    text: modelData.text
                    textFormat: Text.PlainText
                    wrapMode: root.size.linesWrap ? Text.Wrap : Text.NoWrap
                    elide: root.size.linesWrap ? Text.ElideNone : Text.ElideRight
                    color: modelData.tone === "sea" ? Paper.sea
                         : modelData.tone === "coral" ? Paper.coral
                         : Paper.inkSoft
                    font: Theme.glassFont(root.size.lineType, Font.Normal, -1, Theme.typeSize)
                    Accessible.role: opens ? Accessible.Button : Accessible.StaticText
                    Accessible.name: text
                    Accessible.description: modelData.help
                    Accessible.onPressAction: if (opens) root.view.focusItem(modelData.id)
                    HoverHandler { id: lineHover; enabled: line.opens; cursorShape: Qt.PointingHandCursor }
                    TapHandler { enabled: line.opens; onTapped: root.view.focusItem(line.modelData.id) }
                    HoverTip {
                        needed: lineHover.hovered && line.modelData.help !== ""
                        text: line.modelData.help
                        delay: root.size.tipDelay
                    }
                }
            }
            // The prep controls, 2 below the lines; made while shown so the
            // offer is noted on screen. Their views come from their files
            // the first time a meeting has them.
            Loader {
                id: prep
                readonly property var controls: root.view.prepControls ? root.view.prepControls.controls : null
                active: controls !== null
                visible: active
                width: parent.width
                height: item ? item.implicitHeight + 2 : 0
                function make() {
                    if (!active)
                        source = ""
                    else if (source.toString() === "")
                        setSource("../../people/qml/PrepControls.qml", { y: 2, controls: controls })
                }
                Component.onCompleted: make()
                onActiveChanged: make()
                onControlsChanged: if (item) item.controls = controls
            }
        }

        FilledPill {
            id: join
            anchors.verticalCenter: parent.verticalCenter
            visible: root.view.join
            soft: root.view.joinSoft
            text: root.view.joinTitle
            help: root.view.joinHelp
            onClicked: root.view.openJoin()
        }
    }
}
