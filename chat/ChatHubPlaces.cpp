/*
 * Works out where a chat can open, how its pane is framed and laid out, and which scope it talks
 * about. Plain functions hold the rules and numbers; three models, for the today places, a meeting
 * page's corner and a person's page, feed them with state for the views. Open flags live in
 * ChatHub: a model sets one through setPlaceOpen, the hub emits placesChanged, and the today and
 * corner models pass that on as changed. PlacePanes makes a pane on first need and later only
 * moves its scope, so a change of day, meeting or person must reach rescope.
 */
#include "chat/ChatHubPlaces.h"

#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatHubSubjects.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatPaneModel.h"
#include "data/ContextSearch.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "ui/ShowMainWindow.h"
#include "ui/Theme.h"

#include <QDateTime>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <optional>

namespace brx::chat {

ChatScope todayScope(Timestamp now, const QTimeZone& zone) {
    // floor rounds down on both sides of the epoch, where a bare cast would round towards zero.
    // Two moments of one local day give the same scope: 09:10 and 23:50 at UTC+2 both become that
    // day's 00:00, which is 22:00 UTC the day before.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(now.unixSeconds() * 1000)), zone);
    return ChatScope::ofDay(Timestamp::fromUnixSeconds(double(local.date().startOfDay(zone).toSecsSinceEpoch())));
}

bool showsTodayPlaces(bool contextSearchAllowed, bool pageBeside) { return contextSearchAllowed && !pageBeside; }

double todayChatBesideHeight(double offered) {
    // The room under the top padding of 118 and above a margin of 10.
    const double room = offered - 118 - 10;
    // 800 offered leaves 672, less 140 is 532. 700 leaves 572, which would give 432 and is lifted
    // to 520. Up to a room of 560 the chat takes it whole, so 600 gives 472, and a space under 128
    // gives 0.
    if (room > 560) return std::clamp(room - 140, 520.0, 640.0);
    return std::max(room, 0.0);
}

ChatPaneFrame chatPaneFrame(ChatPaneSpot place) {
    // The values fill ChatPaneFrame in the order its fields are declared, so a field added in the
    // middle of the struct shifts them. closeHelp is set even where there is no close button,
    // because besideCloseHelp reads it from here. Only the person's pane is compact, and only
    // there does compactHeight reach the pane.
    switch (place) {
    case ChatPaneSpot::sheet: return {true, true, QStringLiteral("Close the chat (esc)"), true, false, 340};
    case ChatPaneSpot::todayBeside: return {true, false, QStringLiteral("Close the chat"), false, false, 340};
    case ChatPaneSpot::todayOverItem: return {true, true, QStringLiteral("Back to the item (esc)"), true, false, 340};
    case ChatPaneSpot::book: return {true, false, QStringLiteral("Close the chat"), false, true, 340};
    case ChatPaneSpot::person: return {false, false, QStringLiteral("Close the chat"), false, false, 340};
    case ChatPaneSpot::meetingPanel: return {true, true, QStringLiteral("Close the chat (esc)"), true, false, 340};
    }
    return {};
}

std::optional<ChatPaneSpot> chatPaneSpotNamed(const QString& name) {
    static const std::pair<const char*, ChatPaneSpot> names[] = {
        {"sheet", ChatPaneSpot::sheet},   {"todayBeside", ChatPaneSpot::todayBeside},
        {"todayOverItem", ChatPaneSpot::todayOverItem}, {"book", ChatPaneSpot::book},
        {"person", ChatPaneSpot::person}, {"meetingPanel", ChatPaneSpot::meetingPanel}};
    for (const auto& [word, spot] : names)
        if (name == QLatin1String(word)) return spot;
    return std::nullopt;
}

ChatPaneModel* PlacePanes::made(ChatPaneSpot spot) const {
    for (const auto& [at, pane] : panes_)
        if (at == spot && pane) return pane;
    return nullptr;
}

ChatPaneModel* PlacePanes::pane(AppModel& model, ChatPaneSpot spot, const ChatScope& scope, QObject* owner) {
    for (auto& [at, made] : panes_)
        if (at == spot && made) {
            // A pane already made keeps its frame, names and callbacks; only its scope moves. The
            // model and owner passed in are then ignored.
            made->setScope(scope);
            return made;
        }
    const ChatPaneFrame frame = chatPaneFrame(spot);
    auto* made = new ChatPaneModel(model, scope,
                                   frame.full ? ChatPaneModel::Presentation::full
                                              : ChatPaneModel::Presentation::compact,
                                   owner);
    if (!frame.full) made->setCompactHeight(frame.compactHeight);
    made->setNames(chatPaneNames(model));
    ChatPlace place;
    // The pane will hold these callbacks itself, so they refer to it weakly and do nothing once it
    // is gone.
    QPointer<ChatPaneModel> weak(made);
    if (frame.closes) {
        place.close = [weak] { if (weak) emit weak->closeAsked(); };
        place.closeHelp = frame.closeHelp;
    }
    if (frame.leavesOnEscape) place.leave = [weak] { if (weak) emit weak->closeAsked(); };
    if (frame.newChatFromBook)
        place.startNew = [app = ModelPointer(&model)] {
            if (app) startNewBookChat(*app);
        };
    place.openSettings = [] { openKeptWindow(QString::fromLatin1(shell::kSettingsWindow)); };
    made->setPlace(std::move(place));
    // Drops panes deleted since, among them a former one for this spot, so the list holds at most
    // one entry per spot.
    std::erase_if(panes_, [](const auto& entry) { return !entry.second; });
    panes_.emplace_back(spot, made);
    return made;
}

void PlacePanes::rescope(const ChatScope& scope) {
    for (auto& [at, made] : panes_)
        if (made) made->setScope(scope);
}

void startNewBookChat(AppModel& model) {
    ChatHub& hub = agentsState(model).chats();
    // bookScope is no flag, so setPlaceOpen can't set it and the signal is sent here. A connected
    // ChatPlacesModel then moves its book pane to everything before the new chat starts.
    if (!(hub.bookScope == ChatScope::everything())) {
        hub.bookScope = ChatScope::everything();
        emit hub.placesChanged();
    }
    startNewChat(model, ChatScope::everything());
}

TodayChatBarTexts todayChatBar(const std::optional<QString>& continuedTitle) {
    TodayChatBarTexts texts;
    texts.label = QStringLiteral("Ask about today");
    texts.accessible = texts.label;
    if (continuedTitle) {
        texts.continues = *continuedTitle;
        texts.help = QStringLiteral("Ask about today. Carries on from \u201C") + *continuedTitle + QStringLiteral("\u201D.");
    } else {
        texts.help = QStringLiteral("Ask about today: your meetings, what's due and who's waiting on you");
    }
    return texts;
}

MeetingCornerLayout meetingCornerLayout(double width, double height, const QMarginsF& insets, double barWidth) {
    const double w = width - insets.left() - insets.right();
    const double h = height - insets.top() - insets.bottom();
    const bool bar = barWidth > 0;
    // The bar is taken as centred, so side is the room left and right of it. 1000 wide with a bar
    // of 400 leaves 300, enough for the label; a bar of 800 leaves 100, for the symbol alone; a
    // bar of 900 leaves 50, so the button is raised. A bar wider than the area gives a negative
    // side and is raised too.
    const double side = bar ? (w - barWidth) / 2 : 0;
    MeetingCornerLayout layout;
    if (!bar) layout.form = w >= 242 ? MeetingCornerForm::labelled : MeetingCornerForm::symbol;
    else if (side >= 238) layout.form = MeetingCornerForm::labelled;
    else if (side >= 70) layout.form = MeetingCornerForm::symbol;
    else layout.form = MeetingCornerForm::raised;
    // From 392 up the panel gets its full 360, since 392 - 32 = 360. In smaller areas the panel's
    // sizes can shrink to zero or below, so they count only while fits is true.
    layout.fits = w >= 392 && h >= 320;
    layout.panelWidth = std::min(w - 32, 360.0);
    // The panel clears the bar sideways, else it sits above it.
    layout.panelGap = !bar || side >= layout.panelWidth + 16 + 12 ? 16 : 72;
    // In 1000 by 700 with a bar of 400, the panel needs 360 + 28 = 388 at the side and has 300, so
    // the gap is 72 and the height min(612, 440) = 440.
    layout.panelHeight = std::min(h - 16 - layout.panelGap, 440.0);
    layout.buttonBottom = insets.bottom() + 18 + (layout.form == MeetingCornerForm::raised ? 52 : 0);
    layout.buttonWidth = layout.form == MeetingCornerForm::labelled ? 0 : 42;
    return layout;
}

MeetingCornerTexts meetingCornerTexts(bool aboutEverything) {
    if (aboutEverything)
        return {QStringLiteral("Ask about your meetings"), QStringLiteral("Ask about your meetings and the people in them")};
    return {QStringLiteral("Ask about this meeting"), QStringLiteral("Ask about this meeting and the people in it")};
}

QString personChatHeading(const Person& person) { return QStringLiteral("Ask about ") + person.firstName(); }

// ---- ChatPlacesModel

ChatPlacesModel::ChatPlacesModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), hub_(&agentsState(model).chats()) {
    connect(hub_, &ChatHub::placesChanged, this, &ChatPlacesModel::changed);
    connect(hub_, &ChatHub::generationChanged, this, &ChatPlacesModel::changed);
    // The bar carries on from today's latest saved chat, whose title comes
    // with its first save.
    connect(&hub_->library(), &ChatLibrary::threadsChanged, this, &ChatPlacesModel::changed);
    connect(&coreState(model), &CoreState::shownNowChanged, this, &ChatPlacesModel::changed);
    connect(&coreState(model), &CoreState::prefsChanged, this, &ChatPlacesModel::changed);
    // Past midnight the today panes move to the new day; the book's follows
    // the hub's book scope.
    connect(&coreState(model), &CoreState::shownNowChanged, this, &ChatPlacesModel::followScopes);
    connect(hub_, &ChatHub::placesChanged, this, &ChatPlacesModel::followScopes);
    connect(hub_, &ChatHub::todayAsked, this, &ChatPlacesModel::askedToday);
}

void ChatPlacesModel::askedToday() {
    // The chat over the item when it is open, else the one beside the beach.
    const ChatPaneSpot spot =
        hub_ && hub_->todayExpanded ? ChatPaneSpot::todayOverItem : ChatPaneSpot::todayBeside;
    // A pane that exists takes the focus now, and an older wish is dropped so that a pane made
    // later doesn't take it back. Without one the spot is remembered, and pane() gives the focus
    // when that spot is next asked for.
    if (ChatPaneModel* shown = today_.made(spot)) {
        focusWanted_.reset();
        shown->askFocus();
    } else {
        focusWanted_ = spot;
    }
}

bool ChatPlacesModel::todayShown() const { return showsTodayPlaces(data::contextSearchAllowed(model_), pageBeside_); }
// The hub's flag can stay set while a page shows beside; the chat then reads as closed and comes
// back once the page has gone.
bool ChatPlacesModel::todayOpen() const { return todayShown() && hub_ && hub_->todayExpanded; }
bool ChatPlacesModel::todaySheet() const { return hub_ && hub_->todaySheet; }

void ChatPlacesModel::setTodaySheet(bool open) {
    if (hub_) hub_->setPlaceOpen(hub_->todaySheet, open);
}

void ChatPlacesModel::setPageBeside(bool beside) {
    if (beside == pageBeside_) return;
    pageBeside_ = beside;
    emit changed();
}

QString ChatPlacesModel::todayScopeTitle() const { return QStringLiteral("Today"); }

ChatPaneModel* ChatPlacesModel::pane(const QString& spot) {
    const std::optional<ChatPaneSpot> at = chatPaneSpotNamed(spot);
    if (!at) return nullptr;
    // The book's panes are kept apart from today's because followScopes moves each group as a
    // whole; in one list the book would be moved to today's scope as well.
    if (*at == ChatPaneSpot::book)
        return book_.pane(model_, *at, hub_ ? hub_->bookScope : ChatScope::everything(), this);
    const ChatScope today = todayScope(coreState(model_).exactNow, QTimeZone::systemTimeZone());
    ChatPaneModel* pane = today_.pane(model_, *at, today, this);
    if (focusWanted_ == *at) {
        focusWanted_.reset();
        pane->askFocus();
    }
    return pane;
}

void ChatPlacesModel::followScopes() {
    today_.rescope(todayScope(coreState(model_).exactNow, QTimeZone::systemTimeZone()));
    if (hub_) book_.rescope(hub_->bookScope);
}

TodayChatBarTexts ChatPlacesModel::bar() const {
    // Read after the observed clock, so that the bar follows it past midnight.
    (void)coreState(model_).shownNow();
    std::optional<QString> title;
    // The four bar properties each call bar(), so this look-up runs once for each of them whenever
    // the views read them all. With no saved chat for today the title stays none and the bar shows
    // its general help.
    if (hub_)
        if (const std::optional<ChatThread> latest = hub_->library().latestThread(
                todayScope(coreState(model_).exactNow, QTimeZone::systemTimeZone())))
            title = latest->title;
    return todayChatBar(title);
}

QString ChatPlacesModel::squareHelp() const { return QStringLiteral("Ask about today"); }
QString ChatPlacesModel::sheetCloseHelp() const { return chatPaneFrame(ChatPaneSpot::sheet).closeHelp; }
QString ChatPlacesModel::besideCloseHelp() const { return chatPaneFrame(ChatPaneSpot::todayBeside).closeHelp; }
QString ChatPlacesModel::overItemCloseHelp() const { return chatPaneFrame(ChatPaneSpot::todayOverItem).closeHelp; }

QVariantMap chatPlaceLooks() {
    // besideTop repeats the 118 that todayChatBesideHeight takes off as top padding, so the two
    // must change together. The glyph and type values are passed as int, since a view gets them
    // through a QVariantMap.
    return {
        {QStringLiteral("sheetMinWidth"), 340},     {QStringLiteral("sheetWidth"), 460},
        {QStringLiteral("sheetMaxWidth"), 560},     {QStringLiteral("sheetMinHeight"), 380},
        {QStringLiteral("sheetHeight"), 560},       {QStringLiteral("sheetMaxHeight"), 720},
        {QStringLiteral("paneRadius"), 22},         {QStringLiteral("shadowOpacity"), 0.18},
        {QStringLiteral("shadowRadius"), 24},       {QStringLiteral("shadowY"), 12},
        {QStringLiteral("besideTop"), 118},         {QStringLiteral("besideLeading"), 4},
        {QStringLiteral("besideTrailing"), 8},      {QStringLiteral("square"), 38},
        {QStringLiteral("squareRadius"), 14},       {QStringLiteral("squareSymbol"), 13},
        {QStringLiteral("besideSpacing"), 6},       {QStringLiteral("barHeight"), 34},
        {QStringLiteral("barPadding"), 14},         {QStringLiteral("barSpacing"), 8},
        {QStringLiteral("barSymbolGlyph"), int(GlassGlyph::symbol)},
        {QStringLiteral("barLabelType"), int(GlassType::body)},
        {QStringLiteral("barTitleType"), int(GlassType::footnote)},
        {QStringLiteral("overItemSpacing"), 8},
        {QStringLiteral("overItemScale"), 0.97},
    };
}

void ChatPlacesModel::openToday() {
    if (hub_) hub_->setPlaceOpen(hub_->todayExpanded, true);
}

void ChatPlacesModel::collapseToday() {
    if (hub_) hub_->setPlaceOpen(hub_->todayExpanded, false);
}

// ---- MeetingChatCornerModel

MeetingChatCornerModel::MeetingChatCornerModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), hub_(&agentsState(model).chats()) {
    connect(hub_, &ChatHub::placesChanged, this, &MeetingChatCornerModel::changed);
    connect(hub_, &ChatHub::meetingDetailsChanged, this, [this] { titleSoon_.ask(); });
    connect(&coreState(model), &CoreState::prefsChanged, this, &MeetingChatCornerModel::changed);
    readTitle();
}

void MeetingChatCornerModel::setMeeting(const std::optional<QString>& id) {
    if (id == meeting_) return;
    // Order matters: scope() and readTitle() both read meeting_, so it is set first. readTitle
    // sends changed only when the title differs, so the last line covers the other properties
    // whatever the title does.
    meeting_ = id;
    panes_.rescope(scope());
    readTitle();
    emit changed();
}

void MeetingChatCornerModel::readTitle() {
    QString title;
    // The first function runs within this call and its reads are watched; title must be filled
    // when withTracking returns. A later change asks titleSoon_, which runs readTitle again and so
    // replaces titleWatch_ with a watch on what the new read touched.
    titleWatch_ = withTracking(
        [&] { title = meeting_ ? chatScopeTitle(model_, scope(), {}) : meetingCornerTexts(true).label; },
        [this] { titleSoon_.ask(); });
    if (title == title_) return;
    title_ = std::move(title);
    emit changed();
}

ChatPaneModel* MeetingChatCornerModel::pane(const QString& spot) {
    const std::optional<ChatPaneSpot> at = chatPaneSpotNamed(spot);
    return at ? panes_.pane(model_, *at, scope(), this) : nullptr;
}

ChatScope MeetingChatCornerModel::scope() const {
    return meeting_ ? ChatScope::ofMeeting(*meeting_) : ChatScope::everything();
}

void MeetingChatCornerModel::setAboutEverything(bool everything) {
    // False does nothing, since there is no id here to go back to; only setMeeting can name a
    // meeting.
    if (everything) setMeeting(std::nullopt);
}

void MeetingChatCornerModel::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    emit changed();
}

void MeetingChatCornerModel::setBarWidth(double width) {
    if (width == barWidth_) return;
    barWidth_ = width;
    emit changed();
}

void MeetingChatCornerModel::setArea(double width, double height, double left, double top, double right,
                                     double bottom) {
    const QMarginsF insets(left, top, right, bottom);
    if (width == width_ && height == height_ && insets == insets_) return;
    width_ = width;
    height_ = height;
    insets_ = insets;
    emit changed();
}

MeetingCornerLayout MeetingChatCornerModel::layout() const {
    return meetingCornerLayout(width_, height_, insets_, barWidth_);
}

bool MeetingChatCornerModel::open() const { return !hidden_ && data::contextSearchAllowed(model_); }

QString MeetingChatCornerModel::form() const {
    switch (layout().form) {
    case MeetingCornerForm::labelled: return QStringLiteral("labelled");
    case MeetingCornerForm::symbol: return QStringLiteral("symbol");
    case MeetingCornerForm::raised: return QStringLiteral("raised");
    }
    return {};
}

bool MeetingChatCornerModel::showsPanel() const {
    // meetingExpanded can be set while the area is too small: then the button shows in the panel's
    // place, and the panel returns when the area fits again. When open() is false neither shows.
    return open() && hub_ && hub_->meetingExpanded && layout().fits;
}
bool MeetingChatCornerModel::showsButton() const { return open() && !showsPanel(); }
bool MeetingChatCornerModel::sheet() const { return hub_ && hub_->meetingSheet; }

void MeetingChatCornerModel::setSheet(bool open) {
    if (hub_) hub_->setPlaceOpen(hub_->meetingSheet, open);
}

QString MeetingChatCornerModel::label() const {
    return layout().form == MeetingCornerForm::labelled ? meetingCornerTexts(aboutEverything()).label : QString();
}
QString MeetingChatCornerModel::help() const { return meetingCornerTexts(aboutEverything()).help; }
QString MeetingChatCornerModel::accessible() const { return meetingCornerTexts(aboutEverything()).label; }
QString MeetingChatCornerModel::closeHelp() const { return chatPaneFrame(ChatPaneSpot::meetingPanel).closeHelp; }
QString MeetingChatCornerModel::sheetCloseHelp() const { return chatPaneFrame(ChatPaneSpot::sheet).closeHelp; }

QString MeetingChatCornerModel::scopeTitle() const { return title_; }

void MeetingChatCornerModel::press() {
    if (!hub_) return;
    // The room is judged at the moment of the press: 392 by 320 inside the insets opens the
    // corner, 391 wide opens the sheet. The two flags are separate, so collapse() leaves an open
    // sheet alone.
    if (layout().fits) hub_->setPlaceOpen(hub_->meetingExpanded, true);
    else hub_->setPlaceOpen(hub_->meetingSheet, true);
}

void MeetingChatCornerModel::collapse() {
    if (hub_) hub_->setPlaceOpen(hub_->meetingExpanded, false);
}

// ---- PersonChatSectionModel

PersonChatSectionModel::PersonChatSectionModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    connect(&coreState(model), &CoreState::prefsChanged, this, &PersonChatSectionModel::changed);
}

void PersonChatSectionModel::setPerson(const std::optional<Person>& person) {
    if (person == person_) return;
    person_ = person;
    // With no person there is no scope, so the panes keep the last person's; pane() returns null
    // meanwhile.
    if (const std::optional<ChatScope> at = scope()) panes_.rescope(*at);
    emit changed();
}

ChatPaneModel* PersonChatSectionModel::pane() {
    const std::optional<ChatScope> at = scope();
    if (!at) return nullptr;
    ChatPaneModel* made = panes_.pane(model_, ChatPaneSpot::person, *at, this);
    // The page's own person names the chat, known to the book or not.
    ChatPaneNames names = chatPaneNames(model_);
    const std::optional<Person> shown = person_;
    // Set on every call, as a reused pane may still name the person before. known takes the book's
    // look-up before the assignment replaces it, and may itself be empty, so it is tested before
    // the call. shown is a copy, so the function doesn't read this model's person_ later.
    names.person = [known = names.person, shown](const QString& id) -> std::optional<Person> {
        if (shown && shown->key() == id) return shown;
        return known ? known(id) : std::nullopt;
    };
    made->setNames(std::move(names));
    return made;
}

std::optional<ChatScope> PersonChatSectionModel::scope() const {
    return person_ ? std::optional(ChatScope::ofPerson(person_->key())) : std::nullopt;
}

bool PersonChatSectionModel::shown() const { return person_ && data::contextSearchAllowed(model_); }

QString PersonChatSectionModel::heading() const { return person_ ? personChatHeading(*person_) : QString(); }
QString PersonChatSectionModel::scopeTitle() const { return person_ ? person_->name : QString(); }

} // namespace brx::chat
