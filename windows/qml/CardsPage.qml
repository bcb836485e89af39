import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// The Email or Agents home: its sections of rows under their headings, the
// empty text, the rule and the keys' hint; or, while its source is not set
// up, the pointer to Settings with two sample rows.
Item {
    id: root
    required property CardsPageView page

    RowKeys {
        id: keys
        order: root.page.order
        picked: root.page.picked
        onPickedChanged: root.page.picked = picked
        onOpen: (id) => root.page.open(id)
        onBack: root.page.back()
        onMenuRequested: (id) => root.showMenu(id, scroller.rowOf(id))
    }

    // An item row's menu: under the pointer on a right click, under the
    // row from the keyboard.
    Component {
        id: rowMenu
        RowMenu {}
    }
    function showMenu(id, at) {
        const menu = root.page.itemMenu(id)
        if (!menu)
            return
        const shown = rowMenu.createObject(root, { menu: menu })
        shown.closed.connect(() => shown.destroy())
        if (at)
            shown.popup(at, 0, at.height)
        else
            shown.popup()
    }

    PointerToSettings {
        anchors.fill: parent
        visible: root.page.isPointer
        look: root.page.look
        title: root.page.title
        button: root.page.pointerButton
        tab: root.page.pointerTab
        explainer: root.page.pointerExplainer
        Column {
            width: parent ? parent.width : 0
            Repeater {
                model: root.page.sampleRows
                delegate: PageRow {
                    required property var modelData
                    page: root.page
                    row: modelData
                }
            }
        }
    }

    ProductSheet {
        id: sheet
        anchors.fill: parent
        visible: !root.page.isPointer
        look: root.page.look
        title: root.page.title
        trailing: Row {
            spacing: 8
            CardsPill {
                visible: root.page.primaryTitle.length > 0
                text: root.page.primaryTitle
                onClicked: root.page.runPrimary()
            }
            CardsPill {
                visible: !root.page.settingsInMenu
                text: root.page.settingsTitle
                onClicked: root.page.openSettingsTab()
            }
            PageMoreMenu {
                visible: root.page.settingsInMenu
                look: root.page.look
                items: [{title: root.page.settingsTitle}]
                onChosen: root.page.openSettingsTab()
            }
        }

        RowKeysScope {
            keys: keys
            anchors.fill: parent

            Flickable {
                id: scroller
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: rule.top
                contentHeight: sections.height + 2 * root.page.listInset
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // The picked row scrolls into view with the quick spring. The
                // rows are made again as the list changes, so the page's
                // picked id, not a row, says when.
                ScrollIntoView {
                    id: reveal
                    flickable: scroller
                }
                Connections {
                    target: root.page
                    function onPickedChanged() { Qt.callLater(scroller.revealPicked) }
                }
                function rowOf(id) {
                    for (let k = 0; id !== "" && k < sectionRows.count; ++k) {
                        const section = sectionRows.itemAt(k)
                        const row = section ? section.rowOf(id) : null
                        if (row)
                            return row
                    }
                    return null
                }
                function revealPicked() {
                    const row = rowOf(root.page.picked)
                    if (row)
                        reveal.show(row)
                }
                ScrollBar.vertical: ScrollBar {
                    visible: scroller.contentHeight > scroller.height
                }

                Column {
                    id: sections
                    x: root.page.listInset
                    y: root.page.listInset
                    width: Math.min(root.page.maxWidth, scroller.width - 2 * root.page.listInset)
                    spacing: root.page.sectionSpacing

                    Repeater {
                        id: sectionRows
                        model: root.page.sections
                        delegate: Column {
                            id: section
                            required property var modelData
                            function rowOf(id) {
                                for (let k = 0; k < itemRows.count; ++k) {
                                    const row = itemRows.itemAt(k)
                                    if (row && row.modelData.id === id)
                                        return row
                                }
                                return null
                            }
                            width: sections.width
                            spacing: root.page.sectionSpacing
                            Item {
                                visible: section.modelData.hasHeading
                                width: parent.width
                                height: heading.height + section.modelData.topSpace + root.page.headingBelow
                                Text {
                                    id: heading
                                    x: root.page.rowInsetX
                                    y: section.modelData.topSpace
                                    text: section.modelData.heading
                                    textFormat: Text.PlainText
                                    color: Paper.inkSoft
                                    font.weight: Font.DemiBold
                                    font.pointSize: 12 * Theme.pointScale
                                    Accessible.role: Accessible.Heading
                                }
                            }
                            Repeater {
                                id: itemRows
                                model: section.modelData.rows
                                delegate: PageRow {
                                    required property var modelData
                                    page: root.page
                                    row: modelData
                                    onPressed: root.page.open(modelData.id)
                                    onMenuAsked: root.showMenu(modelData.id, null)
                                }
                            }
                            BookEntries {
                                visible: section.modelData.recent
                                x: root.page.rowInsetX
                                width: section.width - 2 * x
                                entries: root.page.recentEntries
                            }
                            Text {
                                visible: section.modelData.emptyAfter
                                x: root.page.emptyInset
                                topPadding: root.page.emptyTop
                                width: parent.width - 2 * x
                                text: root.page.emptyText
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Paper.inkSoft
                                font.pointSize: root.page.emptySize * Theme.pointScale
                            }
                        }
                    }
                }
            }
            Rectangle {
                id: rule
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: hint.top
                height: 1
                color: Paper.rule
            }
            RowKeysHint {
                id: hint
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                text: root.page.hint
                back: root.page.backWord
            }
        }
    }
}
