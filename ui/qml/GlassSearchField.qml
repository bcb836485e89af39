import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The glass look's search field: a magnifier, what is typed over its
// prompt, and while there is text a button that clears it, on a row of
// glass. What is typed is the owner's (`text`, given back through
// `edited`); `keyFilter(key, modifiers, fieldText)`, when set, sees each
// key first and keeps it by returning true. `fieldName` names the typing
// field itself (its objectName), `fieldFocused` tells whether it holds the
// keyboard focus.
Item {
    id: root
    property string prompt
    property string text
    property var keyFilter: null
    property string fieldName
    readonly property bool fieldFocused: input.activeFocus
    signal edited(string text)

    // A field on its way out (on a page that leaves) takes no keys: asked
    // then, it leaves the focus where it is.
    function takeFocus() {
        if (input.enabled)
            input.forceActiveFocus()
    }

    implicitHeight: GlassKit.searchHeight

    GlassSurface {
        anchors.fill: parent
        kind: GlassSurface.Row
        radius: GlassKit.searchRadius
    }
    Row {
        anchors.fill: parent
        anchors.leftMargin: GlassKit.searchPadX
        anchors.rightMargin: GlassKit.searchPadX
        spacing: GlassKit.searchSpacing

        Text {
            id: magnifier
            anchors.verticalCenter: parent.verticalCenter
            text: Kit.glyph("magnifyingglass")
            textFormat: Text.PlainText
            color: Paper.inkFaint
            font: Theme.glassFont(GlassKit.searchGlyphType, Font.Medium, -1, Theme.typeSize)
            Accessible.ignored: true
        }
        TextInput {
            id: input
            objectName: root.fieldName
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - magnifier.width - parent.spacing
                   - (clear.visible ? clear.width + parent.spacing : 0)
            text: root.text
            onTextEdited: root.edited(text)
            color: Paper.ink
            clip: true
            selectByMouse: true
            font: Theme.glassFont(GlassKit.searchType, -1, -1, Theme.typeSize)
            Keys.onPressed: (event) => {
                event.accepted = root.keyFilter ? root.keyFilter(event.key, event.modifiers, input.text) : false
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: input.text === ""
                text: root.prompt
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Paper.inkFaint
                font: input.font
            }
            Accessible.role: Accessible.EditableText
            Accessible.name: root.prompt
        }
        Item {
            id: clear
            visible: root.text !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: GlassKit.clearSize
            height: GlassKit.clearSize
            Text {
                anchors.centerIn: parent
                text: Kit.glyph("xmark.circle.fill")
                textFormat: Text.PlainText
                color: Paper.inkFaint
                font: Theme.glassFont(GlassKit.searchType, -1, -1, Theme.typeSize)
            }
            Accessible.role: Accessible.Button
            Accessible.name: GlassKit.clearHelp
            Accessible.onPressAction: root.edited("")
            C.ToolTip.visible: clearHover.hovered
            C.ToolTip.text: GlassKit.clearHelp
            C.ToolTip.delay: Theme.toolTipDelay
            PointingHand { id: clearHover }
            TapHandler { onTapped: root.edited("") }
        }
    }
}
