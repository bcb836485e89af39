// The gallery's pictures of the simple look's search: a typed name that
// finds two items (one put off for later) beside the palette's own rows,
// and a text that finds nothing.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "capture/SimpleSearch.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include <functional>
#include <vector>

namespace simplesearchgallery {

// Returns a function that, for a given owner, builds a day at 10:00 with two cards, opens the
// palette, and only then makes the search model, types the text and settles it before the view
// gets it. The width and height travel in the same map as the search model. The typed pointer is
// captured as it is, not copied, so it must outlive the returned function; string literals do.
std::function<QVariantMap(QObject&)> search(const char* typed) {
    return [typed](QObject& owner) {
        brx::AppModel* model = galleryDayModel(owner, galleryDayAt(10));
        brx::Loop deck = galleryDayCard(QStringLiteral("deck"), brx::LoopKind::reply, brx::LoopSource::gmail,
                                        "Can you send the Q3 deck before Friday?", "Ann Lee", galleryDayAt(8));
        brx::Loop later = galleryDayCard(QStringLiteral("later"), brx::LoopKind::followUp, brx::LoopSource::slack,
                                         "Deck feedback from the board", "Ann Lee <img src=\"http://127.0.0.1:9/x.png\">",
                                         galleryDayAt(9));
        // Seven hours after the day's 10:00, so this card is still put off when the search runs.
        later.snoozedUntil = galleryDayAt(17);
        coreState(*model).setLoops({deck, later});
        listState(*model).setPaletteOpen(true);
        auto* view = new brx::capture::SimpleSearchModel(*model, &owner);
        view->setQuery(QString::fromUtf8(typed));
        view->settle();
        return QVariantMap{{QStringLiteral("search"), QVariant::fromValue(view)},
                           {QStringLiteral("width"), 360},
                           {QStringLiteral("height"), 420}};
    };
}

// "deck" stands in both titles, once with a capital, while the other text occurs in neither card.
std::vector<ComponentCase> simpleSearchGalleryCases() {
    return {
        {QStringLiteral("SimpleSearch"), QStringLiteral("typed"), QStringLiteral("SimpleSearch"), search("deck")},
        {QStringLiteral("SimpleSearch"), QStringLiteral("empty"), QStringLiteral("SimpleSearch"),
         search("zqxv nothing like it")},
    };
}

const GalleryCases simpleSearchCases{simpleSearchGalleryCases};

} // namespace simplesearchgallery
