import QtQuick
import Brenvix

// The "Rewriting…" pill over a draft while the AI rewrites it: it fades in
// and out, and grows from nine tenths of its size unless the desktop asks
// for reduced motion.
ThinkingPill {
    id: pill

    required property CardDraftView draft
    readonly property bool shown: draft.rewriting

    text: draft.rewritingLabel
    visible: opacity > 0
    opacity: shown ? 1 : 0
    scale: shown || !draft.pillScales ? 1 : draft.look.pillFromScale
    Behavior on opacity {
        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    }
    Behavior on scale {
        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    }
}
