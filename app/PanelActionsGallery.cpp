// The gallery's pictures of the item panel's foot: the action row in a bar
// and on the page (with the "…" form of Not for me), the look-first notice
// while a second Ctrl+Return would still act, an item being sent with every
// button waiting, the work row of a customer report with its pills and Fix
// menu, and the notice of an invitation that clashes with the calendar.

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"

#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/PanelActionRow.h"
#include "itempanel/SendNotice.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/InviteClash.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

namespace panelactionsgallery {

using brx::Loop;

// A Wednesday at 10 in the morning, wherever the gallery runs.
brx::Timestamp actionsNow() {
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

struct Setup {
    brx::AppModel* model;
    brx::windows::ItemBody* body;
};

// Keeps the model, the body and the views of one picture, and lets them go
// views first: the body and the views read the model until they are gone.
class Holder final : public QObject {
  public:
    using QObject::QObject;
    ~Holder() override {
        views.clear();
        body.reset();
        model.reset();
    }
    std::unique_ptr<brx::AppModel> model;
    std::unique_ptr<brx::windows::ItemBody> body;
    std::vector<std::unique_ptr<QObject>> views;
};

template <class View> View* keep(QObject& owner, View* view) {
    auto* holder = owner.findChild<Holder*>(QString(), Qt::FindDirectChildrenOnly);
    holder->views.emplace_back(view);
    return view;
}

Setup setup(QObject& owner, Loop card, brx::GlassActions place) {
    auto* holder = new Holder(&owner);
    holder->model = std::make_unique<brx::AppModel>();
    brx::AppModel* model = holder->model.get();
    const brx::Timestamp now = actionsNow();
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    agentsState(*model).claudeLinkHandler = true;
    coreState(*model).setLoops({card});
    holder->body = std::make_unique<brx::windows::ItemBody>(*model);
    brx::windows::ItemBody* body = holder->body.get();
    body->setGlassActions(place);
    body->setChosen(true);
    body->setLoopId(card.id);
    return {model, body};
}

Loop reply(const char* draft) {
    Loop card = galleryMailReply(QStringLiteral("actions:reply"), actionsNow() - 3 * 3600);
    card.draft = QString::fromUtf8(draft);
    return card;
}

// A customer's bug report with two steps left and an agent's run on GitHub.
Loop report() {
    Loop card = galleryMailReply(QStringLiteral("actions:report"), actionsNow() - 2 * 3600);
    card.title = QStringLiteral("Export to CSV crashes on large boards");
    card.judgment = brx::Judgment{};
    card.judgment->report = brx::CustomerReport::bug;
    brx::HandoffStepList steps;
    for (const char* title : {"Reproduce with a 5,000-row board", "Ship the streaming export"}) {
        brx::HandoffStep step;
        step.title = QString::fromUtf8(title);
        steps.push_back(step);
    }
    card.steps = steps;
    return card;
}

const char* kRowsQml = R"(Item {
    id: root
    property var view
    Column {
        x: 16; y: 14
        width: 528
        spacing: 12
        PanelActionRow { view: root.view; width: parent.width }
        PanelWorkRow { view: root.view; width: parent.width }
    }
})";

ComponentCase rowCase(const char* view, const char* state, QSize size,
                      std::function<brx::PanelActionRowView*(QObject&)> make) {
    return {QString::fromLatin1(view), QString::fromLatin1(state), {},
            [make = std::move(make)](QObject& owner) {
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(make(owner))}};
            },
            size, galleryQml(kRowsQml)};
}

const GalleryCases panelActionsCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(rowCase("PanelActionRow", "bar", QSize(560, 110), [](QObject& owner) {
        const Setup s = setup(owner, reply("Thanks, that works for me."), brx::GlassActions::bar);
        return keep(owner, new brx::PanelActionRowView(*s.body));
    }));
    cases.push_back(rowCase("PanelActionRow", "onPage", QSize(560, 110), [](QObject& owner) {
        const Setup s = setup(owner, reply("Thanks, that works for me."), brx::GlassActions::onPage);
        return keep(owner, new brx::PanelActionRowView(*s.body));
    }));
    cases.push_back(rowCase("PanelActionRow", "look-first", QSize(560, 110), [](QObject& owner) {
        const Setup s = setup(owner, reply("The quote comes to $4,500 for the launch."), brx::GlassActions::bar);
        // The first Ctrl+Return a moment ago: the second-press window is open.
        coreState(*s.model).setLookFirstPressed(
            brx::LookFirstPress{QStringLiteral("actions:reply"), brx::Timestamp::now()});
        auto* view = keep(owner, new brx::PanelActionRowView(*s.body));
        view->setReason(QStringLiteral("Names an amount"));
        return view;
    }));
    cases.push_back(rowCase("PanelActionRow", "not-open", QSize(560, 110), [](QObject& owner) {
        Loop card = report();
        card.status = Loop::Status::sending;
        card.sendAt = actionsNow() + 8;
        const Setup s = setup(owner, card, brx::GlassActions::onPage);
        return keep(owner, new brx::PanelActionRowView(*s.body));
    }));
    cases.push_back(rowCase("PanelWorkRow", "pills", QSize(560, 150), [](QObject& owner) {
        const Setup s = setup(owner, report(), brx::GlassActions::bar);
        return keep(owner, new brx::PanelActionRowView(*s.body));
    }));
    cases.push_back({QStringLiteral("SendNotice"), QStringLiteral("clash"), {},
                     [](QObject& owner) {
                         Loop card = galleryMailReply(QStringLiteral("actions:invite"), actionsNow() - 3600);
                         card.title = QStringLiteral("Invitation: Launch planning");
                         const Setup s = setup(owner, card, brx::GlassActions::bar);
                         auto* notice = keep(owner, new brx::SendNoticeView(*s.body));
                         const QDateTime nine(QDate(2026, 6, 11), QTime(9, 0));
                         notice->setClash(brx::InviteClash{
                             QStringLiteral("Design review"),
                             {brx::Timestamp::fromUnixSeconds(double(nine.toSecsSinceEpoch())), 3600},
                             QStringLiteral("ev-1")});
                         return QVariantMap{{QStringLiteral("notice"), QVariant::fromValue(notice)}};
                     },
                     QSize(420, 50), galleryQml(R"(Item {
    id: root
    property var notice
    SendNotice { x: 16; y: 14; width: 388; view: root.notice }
})")});
    return cases;
}};

} // namespace panelactionsgallery
