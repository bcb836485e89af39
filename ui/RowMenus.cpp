/*
 * Builds the right-click menus of item and person rows, carries out their choices, and reads new
 * notices aloud. Each menu is a plain list of numbered entries worked out once, when its QObject
 * is made; the view shows them as maps and hands back only a number, which choose() resolves
 * against that same stored menu. Item choices other than opening and copying become panel touches
 * sent to the model, while person choices act on the clipboard or open a link. The announcer is
 * separate: it follows the model's toast by id and speaks when that id changes while the window is
 * key.
 */
#include "ui/RowMenus.h"

#include "foundation/APIError.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/GmailCompose.h"
#include "model/records/Person.h"
#include "platform/Clipboard.h"
#include "platform/LinkOpener.h"
#include "platform/SpokenAnnouncement.h"

#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

QVariantList menuEntriesForView(const std::vector<RowMenuEntry>& entries) {
    QVariantList list;
    for (const RowMenuEntry& e : entries) {
        // Indexed by the enum's value, so the names must stay in the order of RowMenuEntry::Kind.
        static const QString kinds[] = {QStringLiteral("action"), QStringLiteral("divider"),
                                        QStringLiteral("submenu")};
        QVariantMap map{{QStringLiteral("kind"), kinds[int(e.kind)]},
                        {QStringLiteral("title"), e.title},
                        {QStringLiteral("action"), e.action}};
        if (e.kind == RowMenuEntry::Kind::submenu)
            map.insert(QStringLiteral("entries"), menuEntriesForView(e.entries));
        list.append(map);
    }
    return list;
}

std::vector<RowMenuEntry> itemMenuEntries(const ItemMenu& menu) {
    using A = ItemMenuActions;
    std::vector<RowMenuEntry> entries{RowMenuEntry::item(QStringLiteral("Open"), A::open), RowMenuEntry::divider()};
    // An entry's number is its group's base plus its index, so the second finishing action is
    // 1001. itemMenuTouch undoes this and needs the same menu, with its lists in the same order.
    for (std::size_t i = 0; i < menu.finish.size(); ++i)
        entries.push_back(RowMenuEntry::item(menu.finish[i].title(), A::finish + int(i)));
    if (!menu.later.empty()) {
        // The submenu's own entry carries -1, which names no action; only the entries inside it
        // can be chosen.
        RowMenuEntry later{RowMenuEntry::Kind::submenu, QStringLiteral("Later"), -1, {}};
        for (std::size_t i = 0; i < menu.later.size(); ++i)
            later.entries.push_back(RowMenuEntry::item(menu.later[i].title, A::later + int(i)));
        entries.push_back(std::move(later));
    }
    for (std::size_t i = 0; i < menu.letGo.size(); ++i)
        entries.push_back(RowMenuEntry::item(menu.letGo[i].title(), A::letGo + int(i)));
    if (!menu.finish.empty() || !menu.later.empty() || !menu.letGo.empty())
        entries.push_back(RowMenuEntry::divider());
    if (menu.source)
        entries.push_back(RowMenuEntry::item(QStringLiteral("Open in ") + *menu.source, A::openOriginal));
    if (menu.person)
        entries.push_back(RowMenuEntry::item(QStringLiteral("Everything with ") + *menu.person, A::everythingWith));
    entries.push_back(RowMenuEntry::item(QStringLiteral("Copy"), A::copy));
    return entries;
}

std::optional<PanelTouch> itemMenuTouch(const ItemMenu& menu, int action) {
    using A = ItemMenuActions;
    // Gives the index within a group, or none when the number lies outside it. With three put-off
    // choices 2001 gives index 1 and 2003 gives none, so a stale or odd number never reads past a
    // list.
    auto in = [action](int base, std::size_t size) {
        return action >= base && action - base < int(size) ? std::optional<std::size_t>(action - base) : std::nullopt;
    };
    if (action == A::openOriginal && menu.source)
        return PanelTouch(PanelTouch::Case::openOriginal);
    if (action == A::everythingWith && menu.person)
        return PanelTouch(PanelTouch::Case::everythingWith);
    if (const auto i = in(A::finish, menu.finish.size()))
        return PanelTouch::button(PanelButton::act(menu.finish[*i]));
    if (const auto i = in(A::later, menu.later.size()))
        return PanelTouch::later(menu.later[*i].choice);
    if (const auto i = in(A::letGo, menu.letGo.size()))
        return PanelTouch::button(PanelButton::act(menu.letGo[*i]));
    return std::nullopt;
}

// The menu is built from the member loop_, as the parameter has been moved from by then. This
// relies on model_ and loop_ being declared before menu_. The model is kept by reference and must
// outlive this object.
ItemContextMenu::ItemContextMenu(AppModel& model, Loop loop, std::function<void()> open, QObject* parent)
    : QObject(parent), model_(model), loop_(std::move(loop)), open_(std::move(open)),
      menu_(ItemMenu::build(loop_, model_)) {}

void ItemContextMenu::choose(int action) {
    if (action == ItemMenuActions::open) {
        if (open_)
            open_();
        return;
    }
    if (action == ItemMenuActions::copy) {
        copyTextToClipboard(loopCopyText(loop_, model_));
        return;
    }
    // Numbers that match no entry give no touch, and a handler that has not been set leaves the
    // choice without effect.
    if (const std::optional<PanelTouch> touch = itemMenuTouch(menu_, action))
        if (const auto& handle = appWiring().handlePanelTouch) handle(model_, *touch, loop_.id);
}

std::optional<Url> gmailComposeLink(const QString& address) {
    return gmailComposeURL(address, QString(), QString(), std::nullopt);
}

PersonMenu personMenu(const Person& person) {
    PersonMenu menu;
    const QString first = firstName(person.name, person.email.value_or(QString()));
    // A domain decides first: a company gets the short menu even when it has an address, so
    // nothing is offered for writing to it.
    if (person.domain || !person.email) {
        menu.entries = {RowMenuEntry::item(person.domain ? QStringLiteral("Open ") + person.name
                                                         : QStringLiteral("Everything with ") + first,
                                           PersonMenu::open),
                        RowMenuEntry::divider(), RowMenuEntry::item(QStringLiteral("Copy name"), PersonMenu::copyName)};
        return menu;
    }
    menu.entries.push_back(RowMenuEntry::item(QStringLiteral("Everything with ") + first, PersonMenu::open));
    // The link is kept in the menu, so the one that decided whether "Write to" appears is the one
    // choose() opens.
    menu.compose = gmailComposeLink(*person.email);
    if (menu.compose)
        menu.entries.push_back(RowMenuEntry::item(QStringLiteral("Write to ") + first, PersonMenu::writeTo));
    menu.entries.push_back(RowMenuEntry::divider());
    menu.entries.push_back(RowMenuEntry::item(QStringLiteral("Copy address"), PersonMenu::copyAddress));
    return menu;
}

// The menu is made from the member person_, since the parameter is already moved from; person_
// must therefore stay declared before menu_.
PersonContextMenu::PersonContextMenu(Person person, std::function<void()> open, QObject* parent)
    : QObject(parent), person_(std::move(person)), open_(std::move(open)), menu_(personMenu(person_)) {}

// The number comes from the view and may name an entry this menu doesn't have, so the link and the
// address are checked again. A divider's -1 falls to the default and does nothing.
void PersonContextMenu::choose(int action) {
    switch (action) {
    case PersonMenu::open:
        if (open_)
            open_();
        return;
    case PersonMenu::writeTo:
        if (menu_.compose)
            openLink(*menu_.compose);
        return;
    case PersonMenu::copyName:
        copyTextToClipboard(person_.name);
        return;
    case PersonMenu::copyAddress:
        if (person_.email)
            copyTextToClipboard(*person_.email);
        return;
    default: return;
    }
}

std::optional<QString> toastAnnouncement(const std::optional<QString>& before, const std::optional<QString>& now,
                                         bool windowIsKey, const QString& spoken) {
    // Ids are compared, not words, so a notice whose text changes under the same id is not read
    // again.
    if (before == now || !windowIsKey || !now)
        return std::nullopt;
    return spoken;
}

ToastAnnouncer::ToastAnnouncer(AppModel& model, std::function<QString(const Toast&)> spokenText, QObject* parent)
    : QObject(parent), model_(model), spokenText_(std::move(spokenText)) {
    // A notice already up when this is made counts as shown, so it is not read out.
    if (const std::optional<Toast>& toast = coreState(model_).toast()) shownId_ = toast->id;
    connect(&coreState(model_), &CoreState::toastChanged, this, &ToastAnnouncer::toastChanged);
}

void ToastAnnouncer::setWindowIsKey(bool key) {
    if (key == windowIsKey_)
        return;
    // Becoming key reads nothing by itself: a notice that arrived while the window was not key has
    // already been recorded as shown.
    windowIsKey_ = key;
    emit windowIsKeyChanged();
}

void ToastAnnouncer::toastChanged() {
    const std::optional<Toast>& toast = coreState(model_).toast();
    const std::optional<QString> id = toast ? std::optional<QString>(toast->id) : std::nullopt;
    const std::optional<QString> said =
        toastAnnouncement(shownId_, id, windowIsKey_, toast && spokenText_ ? spokenText_(*toast) : QString());
    // Recorded before the early return, so silent changes count too. A notice that goes away
    // clears the id, and the same id coming back later is then new again.
    shownId_ = id;
    if (!said)
        return;
    // Set before the signal, so that a listener asking for text() gets the new words.
    text_ = *said;
    emit announced();
    announceToScreenReaders(text_);
}

} // namespace brx
