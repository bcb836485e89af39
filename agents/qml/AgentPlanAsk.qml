import QtQuick
import Brenvix

// A coding agent's plan on a card, waiting for the user's approval: the
// plan as written, folded after a few lines.
//
// Still missing: the send row (one button per agent that can take the card,
// and putting the plan away) and the link that stands for the plan under
// the game plan; they come with the coding-agent bridge's views.
Column {
    id: root

    // The card, for the model it reads.
    property LoopCardView card
    // The plan, styled text the card escaped, and the quote's label.
    property string plan
    property string label
    property int lines: 6
    // The user asked to see the plan.
    property bool planShown: false

    spacing: 6

    MessageQuote {
        width: root.width
        text: root.plan
        label: root.label
        lines: root.lines
    }
}
