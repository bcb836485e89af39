import QtQuick
import Brenvix

// One closing button of the action rows in its word form: "Later" (lit
// while the picker is open, reporting its frame so the picker opens beside
// it), "Not for me" with its menu, its "…" form, any other word, or the
// pill of a doing button among the closing ones.
//   PanelClosingWord { view: rowView; entry: modelData }
Item {
    id: root

    required property PanelActionRowView view
    required property var entry
    // What a word of a counted repeater reads in the moment between its list
    // shrinking and the word going.
    readonly property var gone: ({
        form: "", title: "", symbol: "", tooltip: "", enabled: false, active: false, chosen: false, lead: 0,
        anchor: false, accessibleName: "", accessibleHint: "", group: 0, index: 0
    })
    readonly property bool isPill: entry.form === "pill" || entry.form === "menu"
    readonly property Item shown: isPill ? pill : word

    implicitWidth: entry.lead + shown.implicitWidth
    implicitHeight: shown.implicitHeight
    width: implicitWidth
    height: implicitHeight

    function reportFrame() {
        if (root.entry.anchor && root.view.panelRoot && !root.isPill)
            root.view.reportLaterFrame(word.mapToItem(root.view.panelRoot, 0, 0, word.width, word.height))
    }
    onXChanged: reportFrame()
    onYChanged: reportFrame()
    onWidthChanged: reportFrame()
    Component.onCompleted: reportFrame()
    Connections {
        target: root.view
        function onPanelRootChanged() { root.reportFrame() }
        function onChanged() { root.reportFrame() }
    }

    // Made only for a doing button, and kept while the word stays one.
    Loader {
        id: pill
        x: root.entry.lead
        active: root.isPill
        visible: active
        sourceComponent: PanelWorkPill {
            view: root.view
            entry: root.entry
        }
    }

    GlassWordButton {
        id: word
        x: root.entry.lead
        visible: !root.isPill
        text: root.entry.title
        place: root.view.place
        active: root.entry.active
        enabled: root.entry.enabled
        help: root.entry.tooltip
        Accessible.name: root.entry.accessibleName
        Accessible.description: root.entry.accessibleHint
        Accessible.role: root.entry.form === "notForMe" || root.entry.form === "more" ? Accessible.ButtonMenu
                                                                                    : Accessible.Button

        onClicked: {
            const form = root.entry.form
            if (form === "later") {
                root.reportFrame()
                root.view.press(root.entry.group, root.entry.index)
            } else if (form === "notForMe" || form === "more") {
                const entries = root.view.notForMeMenu(root.entry.index)
                if (entries.length === 0)
                    return
                const menu = root.notForMe()
                menu.choices = entries.map(e => e.header !== undefined ? { header: e.header } : {
                    title: e.title,
                    help: e.help,
                    run: () => root.view.chooseNotForMe(e.entry)
                })
                menu.openUnder(word, PopUpMenus.Right)
            } else {
                root.view.press(root.entry.group, root.entry.index)
            }
        }

        contentItem: Item {
            implicitWidth: root.entry.form === "more" ? root.view.moreWidth : label.implicitWidth
            implicitHeight: label.implicitHeight
            Row {
                id: label
                anchors.centerIn: parent
                spacing: root.view.chevronSpacing
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.entry.form === "more" ? Kit.glyph(root.entry.symbol) : word.text
                    textFormat: Text.PlainText
                    color: word.look.ink
                    font.pointSize: Theme.textSize(word.look.font, Theme.typeSize) * Theme.pointScale
                    font.weight: word.look.weight
                    Accessible.ignored: true
                }
                Text {
                    visible: root.entry.form === "notForMe"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.glyph(root.view.chevron)
                    textFormat: Text.PlainText
                    color: word.look.ink
                    opacity: root.view.chevronOpacity
                    font.pointSize: Theme.glyphSize(root.view.chevronGlyph, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
        }
    }

    // The "Not for me" menu, made on its first opening and kept.
    property PopUpMenu menu: null
    Component {
        id: menuMaker
        PopUpMenu {}
    }
    function notForMe() {
        if (!root.menu)
            root.menu = menuMaker.createObject(word)
        return root.menu
    }
}
