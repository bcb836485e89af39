import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The connect page: the places to bring in, one row each, in the layout
// the page's state chooses (the service reads Gmail, the quick first run,
// or the places picked), with the line that nothing goes out unsent, the
// agreement, a failed sign-in's problem and the inbox reading line.
Item {
    id: page
    required property OnboardingFlow flow

    ConnectPage {
        id: connect
        flow: page.flow
    }

    Heading {
        id: heading
        width: page.width
        title: connect.title
        detail: connect.detail
    }

    C.ScrollView {
        id: scroller
        y: heading.height + 20
        width: page.width
        height: Math.min(rows.implicitHeight, page.height - y - below.implicitHeight - 12)
        visible: connect.layout !== "quick"
        contentWidth: availableWidth
        clip: true
        // The rows are taller than the view: the bar stays on, and the rows
        // keep room for it. Not before the view has a size: a page made
        // before its window is laid out would turn the bar on, and the bar
        // takes most of a second to fade after it is turned off, drawn over
        // rows that already took their whole width back.
        readonly property bool overflows: height > 0 && rows.implicitHeight > height
        C.ScrollBar.vertical.policy: overflows ? C.ScrollBar.AlwaysOn : C.ScrollBar.AsNeeded

        Column {
            id: rows
            width: scroller.availableWidth - (scroller.overflows ? 12 : 0)
            spacing: connect.rowSpacing

            Repeater {
                model: connect.layout === "serverGmail" ? connect.serverRows : connect.firstRows
                delegate: ConnectRow {
                    required property var modelData
                    width: rows.width
                    row: modelData
                }
            }
            QuietButton {
                width: rows.width
                visible: connect.layout === "places" && connect.offersMore
                text: connect.moreTitle
                symbol: connect.moreSymbol
                help: connect.moreHelp
                titleSize: Theme.captionSize
                leadingLabel: true
                onClicked: connect.toggleMore()
            }
            // The connections the button brings in fade in and out in the
            // change's motion, kept while they go.
            Column {
                id: more
                readonly property bool shown: connect.layout === "places" && connect.restRows.length > 0
                property var kept: []
                Binding {
                    target: more
                    property: "kept"
                    value: connect.restRows
                    when: more.shown
                    restoreMode: Binding.RestoreNone
                }
                width: rows.width
                spacing: connect.rowSpacing
                opacity: shown ? 1 : 0
                visible: opacity > 0
                enabled: shown
                Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                Repeater {
                    model: more.kept
                    delegate: ConnectRow {
                        required property var modelData
                        width: rows.width
                        row: modelData
                    }
                }
            }
        }
    }

    // The quick layout is a composed page: its content, 20 apart, held a
    // third of the way down the height the heading leaves.
    readonly property bool quick: connect.layout === "quick"
    readonly property real quickFree: Math.max(0, page.height - heading.height - quickRows.height - below.height
                                                  - 5 * connect.composedSpacing)

    Column {
        id: quickRows
        y: heading.height + 2 * connect.composedSpacing + page.quickFree / 3
        width: page.width
        visible: connect.layout === "quick"
        spacing: connect.rowSpacing
        Repeater {
            model: connect.layout === "quick" ? connect.quickRows : []
            delegate: ConnectRow {
                required property var modelData
                width: quickRows.width
                row: modelData
            }
        }
    }

    Column {
        id: below
        y: page.quick ? quickRows.y + quickRows.height + connect.composedSpacing : scroller.y + scroller.height + 12
        width: page.width
        spacing: page.quick ? connect.composedSpacing : connect.problemSpacing

        Item {
            id: problemLine
            width: below.width
            // The mark, the words and "Try again" sit on the words' first
            // baseline, each 6 apart, the button right after the words;
            // long words wrap short of the button. The line fades in and
            // out, keeping the words it last showed as it goes.
            readonly property bool shown: connect.layout !== "serverGmail" && connect.problem !== ""
            readonly property real firstBaseline: Math.max(problemMark.baselineOffset, problemWords.baselineOffset,
                                                      tryAgain.visible ? tryAgain.baselineOffset : 0)
            property string words
            Binding {
                target: problemLine
                property: "words"
                value: connect.problem
                when: problemLine.shown
                restoreMode: Binding.RestoreNone
            }
            implicitHeight: Math.max(problemWords.y + problemWords.height, tryAgain.visible ? tryAgain.y + tryAgain.height : 0)
            opacity: shown ? 1 : 0
            visible: opacity > 0
            enabled: shown
            Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
            Text {
                id: problemMark
                y: problemLine.firstBaseline - baselineOffset
                text: Kit.glyph("exclamationmark.circle")
                textFormat: Text.PlainText
                color: Paper.coral
                font.pointSize: Theme.captionSize * Theme.pointScale
                Accessible.ignored: true
            }
            Text {
                id: problemWords
                x: problemMark.width + connect.problemSpacing
                y: problemLine.firstBaseline - baselineOffset
                width: Math.min(implicitWidth, problemLine.width - x
                                - (tryAgain.visible ? tryAgain.implicitWidth + connect.problemSpacing : 0))
                text: problemLine.words
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.coral
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            QuietButton {
                id: tryAgain
                objectName: "tryAgain"
                // Right after the words, their widest line when they wrap.
                x: problemWords.x + Math.ceil(problemWords.contentWidth) + connect.problemSpacing
                y: problemLine.firstBaseline - baselineOffset
                visible: connect.offersTryAgain
                text: connect.tryAgainTitle
                help: connect.tryAgainHelp
                onClicked: connect.tryAgain()
            }
        }

        Column {
            width: below.width
            spacing: connect.footerSpacing
            Text {
                visible: connect.layout !== "quick"
                width: below.width
                text: Kit.glyph("paperplane") + "  " + connect.sendLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            Flow {
                visible: connect.layout !== "serverGmail"
                width: below.width
                spacing: 3
                Text {
                    height: terms.height
                    verticalAlignment: Text.AlignVCenter
                    text: connect.agreement
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                LinkButton {
                    id: terms
                    text: connect.termsTitle
                    help: connect.termsHelp
                    tint: Paper.sea
                    onClicked: connect.openTerms()
                }
                Text {
                    height: terms.height
                    verticalAlignment: Text.AlignVCenter
                    text: connect.andWord
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                LinkButton {
                    text: connect.privacyTitle
                    help: connect.privacyHelp
                    tint: Paper.sea
                    onClicked: connect.openPrivacy()
                }
            }
        }

        InboxReadingLine {
            visible: connect.layout !== "serverGmail" && words !== ""
            width: below.width
            words: connect.readingText
            symbol: connect.readingSymbol
            found: connect.readingFound
        }
    }

    // GitHub's sign-in sheet; the sheets that ask for a paste show their
    // guide over the window.
    Loader {
        anchors.fill: parent
        active: connect.gitHubSheet !== null
        sourceComponent: GitHubConnectSheet {
            sheet: connect.gitHubSheet
        }
    }

    // GitHub's token guide, in place of its code sheet.
    Loader {
        anchors.fill: parent
        active: connect.tokenGuide !== null
        sourceComponent: SetupGuideSheet {
            guide: connect.tokenGuide
        }
    }
}
