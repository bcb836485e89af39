import QtQuick
import Brenvix

// Placeholder of the book of past days beside the list while History is
// open; made with no entry expanded.
ViewPlaceholder {
    view: "BookPageBeside"
}
