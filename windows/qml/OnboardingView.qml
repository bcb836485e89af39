import QtQuick
import Brenvix

// The first run in the welcome window, in its two looks. Plain: the horizon
// over the shore strip, the page, the bar. Glass: the sea and sky, the page
// on a glass card (the welcome page on the sky itself), the page heading's
// words in the sky band, the bar, and the shore strip along the bottom. A
// change of page slides the new page in from the side it lies on, with a
// fade; under reduced motion it only fades.
Item {
    id: root
    required property OnboardingFlow flow

    readonly property bool glass: flow.glass
    Environment.glassSea: glass
    readonly property bool welcomeOnSky: glass && flow.step === "welcome"
    // The heading the current page offered first (glass look).
    property Item heading: null

    function offerHeading(item) {
        if (root.heading === null)
            root.heading = item
    }

    OnboardingFrame {
        id: frame
        flow: root.flow
    }

    // ---- Plain look (made only in it, from its file)
    Loader {
        anchors.fill: parent
        active: !root.glass
        Component.onCompleted: setSource("OnboardingPlainScene.qml", { flow: root.flow, frame: frame })
    }

    // ---- Glass look (made only in it)
    Loader {
        anchors.fill: parent
        active: root.glass
        sourceComponent: Item {
            GlassSeaScene {
                anchors.fill: parent
                beach: frame.beach
                welcoming: true
                now: frame.now
            }
            // The pages' glass card, made when a page first lays on it (the
            // welcome page, laid on the sky, does not): it fades in then.
            FirstNeedLoader {
                id: card
                needed: !root.welcomeOnSky
                x: frame.cardSide
                y: frame.cardTop
                width: parent.width - 2 * frame.cardSide
                height: parent.height - frame.glassShoreHeight - frame.cardTop
                opacity: root.welcomeOnSky ? 0 : 1
                Behavior on opacity {
                    NumberAnimation { duration: frame.fadeDuration; easing.type: Easing.InOutQuad }
                }
                sourceComponent: Item {
                    GlassShadow {
                        anchors.fill: parent
                        anchors.margins: -reach
                        cornerRadius: frame.cardRadius
                        shadowOpacity: CardKit.paneShadow.a
                        shadowRadius: CardKit.paneShadowRadius
                        shadowY: CardKit.paneShadowY
                    }
                    GlassSurface {
                        anchors.fill: parent
                        kind: GlassSurface.Pane
                        radius: frame.cardRadius
                    }
                }
            }
            // The words of the page's heading in the sky band, made from
            // their file when a page first offers a heading (the welcome
            // page, laid on the sky itself, offers none).
            FirstNeedLoader {
                needed: root.heading !== null
                visible: root.heading !== null
                x: frame.glassPageSide
                width: parent.width - 2 * frame.glassPageSide
                y: frame.skyBandHeight - height
                Component.onCompleted: setSource("SkyHeading.qml", {
                    title: Qt.binding(() => root.heading ? root.heading.title : ""),
                    detail: Qt.binding(() => root.heading ? root.heading.detail : ""),
                    moment: Qt.binding(() => frame.now)
                })
            }
            TourShore {
                y: parent.height - height
                width: parent.width
                height: frame.glassShoreHeight
                count: root.flow.pageCount
                current: root.flow.pageIndex
                daylight: frame.shoreDaylight
            }
        }
    }

    // ---- The page and the bar, in either look
    OnboardingBar {
        id: bar
        flow: root.flow
        width: parent.width
        y: (root.glass ? parent.height - frame.glassShoreHeight : parent.height) - height
    }
    // The sky behind a page laid straight on it, for its inks.
    SkyColors {
        id: pageSky
        moment: frame.now
    }
    Item {
        id: area
        // The pages slide within the area. The welcome page laid on the sky
        // fills the window, which bounds it already: a clip there would
        // only make its words a kind of draw of their own.
        clip: !root.welcomeOnSky || area.moving !== null
        x: root.welcomeOnSky ? 0 : root.glass ? frame.glassPageSide : frame.plainPageSide
        y: root.welcomeOnSky ? 0 : root.glass ? frame.glassPageTop : frame.horizonHeight + frame.plainShoreHeight + frame.plainPageTop
        width: parent.width - 2 * x
        height: root.glass ? parent.height - frame.glassShoreHeight - frame.glassPageBottom - y
                           : bar.y - y

        property Item current: null
        property string currentFile
        property var moving: null
        // While a page is being made: a page that changes the flow as it
        // appears (taking the focus, say) must not make a second copy of
        // itself, or of another page, from inside its own making.
        property bool making: false

        function show(animated) {
            if (area.making || frame.pageFile === area.currentFile)
                return
            const file = frame.pageFile
            const made = Qt.createComponent(file)
            if (made.status !== Component.Ready) {
                console.warn(made.errorString())
                return
            }
            root.heading = null
            area.making = true
            // Made at the area's size: a page laid out first at none would
            // animate its first heights (a draft's box growing into place).
            const page = made.createObject(area, {flow: root.flow, width: area.width, height: area.height})
            area.making = false
            if (!page) {
                console.warn(made.errorString())
                return
            }
            page.width = Qt.binding(() => area.width)
            page.height = Qt.binding(() => area.height)
            // A page laid straight on the sky takes the sky's ink.
            if (page.titleInk !== undefined) {
                page.titleInk = Qt.binding(() => pageSky.headerInk)
                page.detailInk = Qt.binding(() => pageSky.headerInk)
            }
            area.currentFile = file
            const leaving = area.current
            area.current = page
            if (area.moving)
                area.moving.complete()
            if (leaving && !animated)
                leaving.destroy()
            else if (leaving)
                area.slide(page, leaving)
            // The flow moved on while the page was being made.
            if (frame.pageFile !== area.currentFile)
                area.show(true)
        }

        function slide(page, leaving) {
            // The page going takes no click or key as it slides out: its
            // answers and buttons belong to a step the flow has left.
            leaving.enabled = false
            const still = root.flow.reduceMotion
            const reach = still ? 0 : root.glass ? frame.glassSlide : area.width
            area.moving = move.createObject(area, {
                entering: page,
                leaving: leaving,
                distance: root.flow.goingForward ? reach : -reach,
                duration: still ? frame.fadeDuration : frame.moveDuration,
                easing: still ? Easing.InOutQuad : Easing.OutCubic
            })
            area.moving.start()
        }

        Component.onCompleted: show(false)
        Connections {
            target: frame
            function onPageFileChanged() { area.show(true) }
        }
    }
    Component {
        id: move
        ParallelAnimation {
            id: anim
            required property Item entering
            required property Item leaving
            required property real distance
            required property int duration
            required property int easing

            NumberAnimation { target: anim.entering; property: "x"; from: anim.distance; to: 0; duration: anim.duration; easing.type: anim.easing }
            NumberAnimation { target: anim.entering; property: "opacity"; from: 0; to: 1; duration: anim.duration; easing.type: anim.easing }
            NumberAnimation { target: anim.leaving; property: "x"; from: 0; to: -anim.distance; duration: anim.duration; easing.type: anim.easing }
            NumberAnimation { target: anim.leaving; property: "opacity"; from: 1; to: 0; duration: anim.duration; easing.type: anim.easing }
            onFinished: {
                if (anim.leaving)
                    anim.leaving.destroy()
                if (area.moving === anim)
                    area.moving = null
                anim.destroy()
            }
        }
    }

    // What the app tells meanwhile (a link the desktop could not open).
    WelcomeToast {
        id: notice
        flow: root.flow
    }
    WelcomeToastPlace {
        notice: notice
        anchors.horizontalCenter: parent.horizontalCenter
        y: bar.y - height - notice.gap
        maxWidth: parent.width - 2 * notice.side
    }

    // ---- Dialogs over the page
    AgentHooksPrompt {
        id: hooksPrompt
        source: root.flow.confirmingAgent
        filePath: root.flow.confirmingFile
        onAdd: (source) => root.flow.addAgentHooks(source)
    }
    Connections {
        target: hooksPrompt
        // Every answer closes the question.
        function onChanged() {
            if (hooksPrompt.source === "")
                root.flow.confirmingAgent = ""
        }
    }
    // Made from their files only while a question, a note or a guide is
    // open, so that the page's first frame loads none of them.
    Loader {
        id: hooksPlace
        anchors.fill: parent
        active: root.flow.confirmingAgent !== ""
        Component.onCompleted: setSource("../../ui/qml/AgentHooksDialog.qml", { parent: hooksPlace, prompt: hooksPrompt })
    }
    Loader {
        id: notePlace
        anchors.fill: parent
        active: frame.setupTitle !== ""
        Component.onCompleted: setSource("SetupNoteDialog.qml", { parent: notePlace, note: frame, flow: root.flow })
    }
    // The setup guide of a sheet that asks for a paste.
    Loader {
        id: guidePlace
        anchors.fill: parent
        readonly property SetupGuideModel guide: frame.setupGuide
        function follow() {
            if (!guide)
                source = ""
            else if (!item)
                setSource("SetupGuideSheet.qml", { parent: guidePlace, guide: guide })
        }
        onGuideChanged: follow()
        Component.onCompleted: follow()
        Binding {
            target: guidePlace.item
            when: guidePlace.item !== null && guidePlace.guide !== null
            property: "guide"
            value: guidePlace.guide
        }
    }
}
