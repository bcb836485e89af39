// The gallery's pictures of the band over the item panel: Dana's mail over
// the sky in the morning, at dusk and at night (the ink turns pale), the
// glass-sea header on the glass sky by day, at dusk and at night, where the
// name leads to Dana's page, and a sender known only by a
// long address in a narrow pane, cut in its middle with the pill shrunk to
// its symbol.

#include "app/GalleryMailReply.h"
#include "app/GallerySkyMoment.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemSkyHeader.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"

#include <QDateTime>
#include <functional>
#include <vector>

namespace itemskyheadergallery {

using brx::Loop;
using brx::SkyPhase;

struct Setup {
    SkyPhase phase = SkyPhase::morning;
    bool glassSeaHeader = false;
    std::function<void(Loop&)> change;
};

brx::ItemSkyHeaderView* header(QObject& owner, const Setup& setup) {
    // The body keeps the typed reply in the model when it goes, so the model
    // goes after it, as the body's child.
    auto* model = new brx::AppModel;
    const brx::Timestamp now = galleryMomentIn(setup.phase);
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    Loop card = galleryMailReply(QStringLiteral("header:dana"), now - 2 * 3600);
    card.link = brx::Url(QStringLiteral("https://mail.google.com/mail/u/0/#inbox/t1"));
    if (setup.change)
        setup.change(card);
    coreState(*model).setLoops({card});
    auto* body = new brx::windows::ItemBody(*model, &owner);
    model->setParent(body);
    body->setGlassSea(setup.glassSeaHeader);
    body->setLoopId(card.id);
    auto* view = new brx::ItemSkyHeaderView(*body, &owner);
    view->setGlassSeaHeader(setup.glassSeaHeader);
    return view;
}

ComponentCase headerCase(const char* state, Setup setup, int width = 640) {
    // The plain header lies over the band of sky of its moment, as the pane
    // beside the list paints it off the window's sky.
    const char* plain = R"(Item {
    id: root
    width: %1
    height: 108
    property var view
    ColumnSky { anchors.fill: parent; moment: root.view.skyMoment }
    ItemSkyHeader { anchors.fill: parent; view: root.view }
})";
    // The glass one lies on the top of the window's glass sky and its haze.
    const char* glass = R"(Item {
    id: root
    width: %1
    height: 108
    clip: true
    property var view
    GlassSeaScene { width: parent.width; height: 640; seaShown: false; now: root.view.skyMoment }
    ItemSkyHeader { anchors.fill: parent; view: root.view }
})";
    const QString source =
        galleryQml(setup.glassSeaHeader ? glass : plain).arg(width);
    return {QStringLiteral("ItemSkyHeader"), QString::fromLatin1(state), {},
            [setup](QObject& owner) {
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(header(owner, setup))}};
            },
            {}, source};
}

const GalleryCases itemSkyHeaderCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(headerCase("morning", {SkyPhase::morning, false, {}}));
    cases.push_back(headerCase("dusk", {SkyPhase::dusk, false, {}}));
    cases.push_back(headerCase("night", {SkyPhase::night, false, {}}));
    cases.push_back(headerCase("glass", {SkyPhase::afternoon, true, {}}));
    cases.push_back(headerCase("glass-dusk", {SkyPhase::dusk, true, {}}));
    cases.push_back(headerCase("glass-night", {SkyPhase::night, true, {}}));
    cases.push_back(headerCase("long-address", {SkyPhase::morning, false,
                                                [](Loop& l) {
                                                    l.counterpart =
                                                        QStringLiteral("zq7.x2@accounts-payable.northwind-traders.example.com");
                                                    l.counterpartEmail = l.counterpart;
                                                }},
                               420));
    return cases;
}};

} // namespace itemskyheadergallery
