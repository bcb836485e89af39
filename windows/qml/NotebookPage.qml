import QtQuick
import Brenvix

// One page of a meeting's notebook: a scrolling column of the title, the
// meta line and the pane's content, with the write-up's progress along the
// top and the pane's bar floating at the bottom. In the glass one-list look
// it fills its place; otherwise it sits in a rounded glass pane.
Item {
    id: root

    required property NotebookFrame frame
    // The glass look with the one-list layout: no rounded pane.
    property bool oneList: false
    // The room the window keeps above the pane.
    property real topInset: 0
    // The pane's content, in the column under the title.
    default property alias content: body.data
    // The pane's bar (as a rule a NotebookBar), centred at the bottom.
    property alias bar: barSlot.data
    // Named parts of the content the frame's focus can bring to the top.
    property var focusItems: ({})
    // The width of the widest bar shown; 0 without one.
    readonly property real barWidth: {
        let widest = 0;
        for (let i = 0; i < barSlot.children.length; ++i)
            widest = Math.max(widest, barSlot.children[i].visible ? barSlot.children[i].width : 0);
        return widest;
    }
    readonly property Flickable flickable: flick

    property bool appeared: false
    // The edge fades draw through a layer, which may only be switched on
    // once everything around the page is made (a Loader makes the page
    // while its own parents are still being built).
    property bool fades: false
    Component.onCompleted: {
        appeared = true;
        Qt.callLater(() => fades = true);
    }

    readonly property string focusTarget: frame.focusTarget
    onFocusTargetChanged: {
        if (!appeared || focusTarget.length === 0)
            return;
        const target = focusItems[focusTarget];
        if (!target)
            return;
        const y = target.mapToItem(column, 0, 0).y + column.y;
        focusScroll.to = Math.max(0, Math.min(y, flick.contentHeight - flick.height));
        focusScroll.restart();
    }

    Item {
        id: pane
        anchors.fill: parent
        anchors.topMargin: root.oneList ? 0 : root.topInset
        anchors.leftMargin: root.oneList ? 0 : 4
        anchors.bottomMargin: root.oneList ? 0 : 10
        anchors.rightMargin: root.oneList ? 0 : 8

        // The rounded glass pane, or nothing in the one-list look. The
        // content keeps 56 from the sides and 40 from the top, so a square
        // clip keeps it inside the rounded corners; a layer here would be
        // switched on while the page is still being built, with nothing to
        // draw into yet.
        GlassShadow {
            visible: !root.oneList
            anchors.fill: parent
            anchors.margins: -reach
            cornerRadius: 22
            shadowOpacity: 0.18
            shadowRadius: 24
            shadowY: 12
        }
        GlassSurface {
            visible: !root.oneList
            anchors.fill: parent
            kind: GlassSurface.Pane
            radius: 22
        }

        Item {
            id: clipped
            anchors.fill: parent
            clip: !root.oneList

            ScrollEdgeFades {
                anchors.fill: parent
                flickable: root.fades ? flick : null
                Flickable {
                    id: flick
                    anchors.fill: parent
                    contentWidth: width
                    contentHeight: column.height + 40 + 110
                    boundsBehavior: Flickable.StopAtBounds
                    NumberAnimation {
                        id: focusScroll
                        target: flick
                        property: "contentY"
                        duration: Theme.changeDuration
                        easing.type: Theme.changeEasing
                    }

                    Column {
                        id: column
                        x: 56
                        y: 40
                        width: Math.min(720, Math.max(0, flick.width - 112))
                        TextEdit {
                            width: parent.width
                            text: root.frame.title
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            color: Paper.ink
                            font.pointSize: 28 * Theme.pointScale
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Text {
                            visible: root.frame.hasMeta
                            width: parent.width
                            topPadding: 6
                            text: root.frame.meta
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            color: Paper.inkSoft
                            font: Theme.glassFont(Theme.Callout, -1, -1, Theme.typeSize)
                        }
                        Item {
                            width: 1
                            height: 26
                        }
                        Item {
                            id: body
                            width: parent.width
                            height: childrenRect.height
                        }
                    }
                }
            }

            // The write-up's progress: a 6-point stub at 0.
            Item {
                visible: root.frame.hasProgress
                width: parent.width
                height: 2
                Accessible.role: Accessible.ProgressBar
                Accessible.name: root.frame.progressText
                Rectangle {
                    width: Math.max(6, root.frame.progress * parent.width)
                    height: 2
                    color: Qt.rgba(Paper.ink.r, Paper.ink.g, Paper.ink.b, 0.5)
                }
            }

            Item {
                id: barSlot
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 18
                width: childrenRect.width
                height: childrenRect.height
            }
        }
    }
}
