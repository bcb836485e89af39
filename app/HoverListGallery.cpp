// The gallery's pictures of the panel's menu button and hover list: a "Fix"
// button with its symbol and a "Start" button without one at rest, and the
// hover list of a reply to everyone, open under its choice.

#include "app/KitGallery.h"

#include "foundation/Clock.h"
#include "card/HoverList.h"
#include "card/PanelMenu.h"

#include <QDateTime>

namespace hoverlistgallery {

// A clock whose waits end at once: the list opens as soon as the pointer
// is on its view.
class AtOnceClock final : public brx::Clock {
public:
    brx::Timestamp now() const override { return brx::Timestamp::fromUnixSeconds(1781000000); }
    double continuousNow() const override { return 0; }
    // The work runs inside this call, before it returns, and the delay and the context object are
    // ignored. Whatever a caller does after callAfter() therefore happens after the work, not
    // before it.
    void callAfter(double, QObject*, std::function<void()> done) override { done(); }
};

// The clock is made on first use and lives until the program ends, so the reference handed to a
// list model stays valid however long the model lives.
AtOnceClock& atOnce() {
    static AtOnceClock clock;
    return clock;
}

// A null name gives a line without a name, as for the Cc line below, which is not the same as a
// line with an empty name.
brx::ReplyLine line(const char* field, const char* name, const char* address) {
    return {QString::fromUtf8(field), name ? std::optional<QString>(QString::fromUtf8(name)) : std::nullopt,
            QString::fromUtf8(address)};
}

const GalleryCases hoverListCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("HoverList"), QStringLiteral("open"), {},
                     [](QObject& owner) {
                         // The three lines cover a sender and a receiver with names and a copy
                         // that has an address alone. The model belongs to the owner, which
                         // deletes it with the picture's other objects.
                         auto* list = new brx::HoverListModel(
                             {line("From", "Ana Lima", "ana@northwind.example"),
                              line("To", "Ben Ortiz", "ben@northwind.example"),
                              line("Cc", nullptr, "ops@northwind.example")},
                             QStringLiteral("Reply to everyone on the thread"), atOnce(), &owner);
                         // This takes the place of a real pointer. Because the clock from atOnce()
                         // doesn't wait, the list can open within this call, before the QML is
                         // given the model.
                         list->setHovering(true);
                         return QVariantMap{{QStringLiteral("list"), QVariant::fromValue(list)}};
                     },
                     QSize(420, 190), galleryQml(R"(Item {
    property var list
    Text {
        id: choice
        x: 40; y: 24
        text: "Reply all"
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: 13 * Theme.pointScale
        HoverList { anchors.fill: parent; list: parent.parent.list }
    }
})")});
    cases.push_back({QStringLiteral("PanelMenuButton"), QStringLiteral("rest"), {},
                     [](QObject& owner) {
                         // Both menus get a function that returns no entries, which is enough here
                         // because the buttons are drawn at rest and neither menu is opened.
                         const auto none = [] { return std::vector<brx::PanelMenuItem>{}; };
                         auto* fix = new brx::PanelMenuModel(QStringLiteral("Fix"), QStringLiteral("hammer"),
                                                             brx::PanelButtonKind::tint,
                                                             QStringLiteral("Ways to fix what failed"), none, &owner);
                         // No symbol is passed, where the button above names one, so the two
                         // pictures side by side show the label with and without it.
                         auto* start = new brx::PanelMenuModel(QStringLiteral("Start"), std::nullopt,
                                                               brx::PanelButtonKind::quiet,
                                                               QStringLiteral("Ways to start the work"), none, &owner);
                         // The keys must match the property names of the root item below, which
                         // hands each model to its own button.
                         return QVariantMap{{QStringLiteral("fix"), QVariant::fromValue(fix)},
                                            {QStringLiteral("start"), QVariant::fromValue(start)}};
                     },
                     QSize(260, 60), galleryQml(R"(Item {
    id: root
    property var fix
    property var start
    Row {
        x: 16; y: 14
        spacing: 10
        PanelMenuButton { menu: root.fix }
        PanelMenuButton { menu: root.start }
    }
})")});
    return cases;
}};

} // namespace hoverlistgallery
