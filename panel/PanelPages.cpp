/*
 * Decides which page covers the list panel's main area, and keeps the model behind that page alive
 * for as long as it shows. Signals from the list, core, day and panel states, and setInputs from
 * the panel root, lead to refresh(), which gathers the flags, asks mainArea() for a choice, then
 * makes or lets go of the page models to match. The getters that QML reads answer from that stored
 * choice and those pointers, and changed() tells QML to read them again. The shortcut tables are
 * built here too, from the key bindings themselves, and handed to the sheet when they differ.
 */
#include "panel/PanelPages.h"

#include "panel/DeckView.h"
#include "panel/MeetingWork.h"
#include "day/BookIndex.h"

#include "day/BookView.h"
#include "day/HistoryModel.h"
#include "foundation/APIError.h"
#include "meetings/OpenMeeting.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/ListKey.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "people/OpenPerson.h"
#include "people/PeopleColumn.h"
#include "people/PeoplePage.h"
#include "ui/GlobalHotKey.h"
#include "ui/MenuKey.h"
#include "ui/ShowMainWindow.h"
#include "ui/Theme.h"

#include <QTimer>
#include <optional>
#include <vector>

namespace brx {

namespace list {

// The order of the tests is the precedence, so moving one changes which page wins. With a person
// and the history both open, the person's page shows when not beside, but the book index shows
// when beside.
MainAreaChoice mainArea(const MainAreaInputs& in) {
    const bool beside = in.glassSea && in.detailBeside;
    // Only what goes through this helper gets a page card; the book index, the people column, the
    // meeting's work and the deck are returned without one.
    const auto page = [](PanelMainArea area) { return MainAreaChoice{area, true, AreaTransition::fromTop}; };
    // The tray's panel skips the first six rules whatever flags are set, but the shortcuts, the
    // meeting's work and the deck can still take its main area.
    if (!in.menuGlass) {
        if (beside && in.historyOpen)
            return {PanelMainArea::bookIndex, false, AreaTransition::fromTop};
        // An open palette turns this rule off so that Ask can win further down: beside, with a
        // person and the palette open, the person rule is skipped as well and the ask page shows.
        if (beside && !in.paletteOpen && ((in.peopleOpen && in.usesGlassSea) || in.personOpen))
            return {PanelMainArea::peopleColumn, false, AreaTransition::fromTop};
        // Beside, a person shows in the people column or not at all.
        if (in.personOpen && !beside)
            return page(PanelMainArea::person);
        if (in.historyOpen)
            return page(PanelMainArea::history);
        if (in.paletteOpen)
            return page(PanelMainArea::ask);
        // This is reached only when not beside, since beside with the palette closed the same
        // flags have already chosen the people column.
        if (in.peopleOpen && in.usesGlassSea)
            return page(PanelMainArea::people);
    }
    if (in.shortcutsOpen)
        return page(PanelMainArea::shortcuts);
    // An open meeting without a plan does not stop here; it falls through to the deck, or to the
    // list.
    if (in.hasPlan && in.meetingOpen)
        return {PanelMainArea::meetingWork, false, AreaTransition::fromTrailing};
    if (in.deckOpen)
        return {PanelMainArea::deck, false, AreaTransition::fromTrailing};
    // The defaults of MainAreaChoice are the tenth rule: the list area, no page card, no
    // transition.
    return {};
}

namespace {

using Key = KeyboardShortcut::Key;

// The glyphs of the shortcuts run together into one flat list, with nothing to mark where one
// shortcut ends and the next begins.
QStringList keysOf(std::initializer_list<KeyboardShortcut> shortcuts) {
    QStringList keys;
    for (const KeyboardShortcut& s : shortcuts)
        keys << s.glyphs();
    return keys;
}

QStringList letterKey(ListKey::Kind kind) { return {ListKey::of(kind).letter().toUpper()}; }

QString upperLetter(ListKey::Kind kind) { return ListKey::of(kind).letter().toUpper(); }

// Up and Down, and the letters that do the same.
QStringList arrowKeys() { return keysOf({KeyboardShortcut::of(Key::up), KeyboardShortcut::of(Key::down)}); }
QString orLetters() {
    return QStringLiteral(" (or ") + upperLetter(ListKey::Kind::next) + QStringLiteral(" and ") +
           upperLetter(ListKey::Kind::previous) + u')';
}

QStringList returnKey() { return KeyboardShortcut::of(Key::returnKey).glyphs(); }
// Two entries, for answers 1 and 9, rather than one for each answer between them.
QStringList answerKeys() { return {ListKey::answer(1).letter(), ListKey::answer(9).letter()}; }

// A global key, held with Ctrl and Alt wherever the focus is.
QStringList globalKeys(GlobalHotKey::Id id) {
    // The name must not be empty, because front() is taken below. Apart from "space", only its
    // first character is shown, so another key with a longer name needs a case of its own here.
    const QString name = QString::fromLatin1(GlobalHotKey::keyName(id));
    const int held = KeyboardShortcut::control | KeyboardShortcut::option;
    if (name == QLatin1String("space"))
        return KeyboardShortcut::of(Key::space, held).glyphs();
    return KeyboardShortcut::of(name.front(), held).glyphs();
}

// The history page opens with the Go menu's Zozazo key.
QStringList historyKeys() { return menuKeyShortcut(MenuKey::book).glyphs(); }

// The tray panel's "Open Brenvix" button takes this key (list/PanelFooter).
const KeyboardShortcut kOpenWindowKey = KeyboardShortcut::of(u'o', KeyboardShortcut::command);

ShortcutRow row(QStringList keys, const QString& what) { return {std::move(keys), what}; }

} // namespace

// The rows show in the order written. The keys follow the bindings, but the wording is fixed text,
// so it has to be changed by hand when an action changes.
std::vector<ShortcutRow> panelCardShortcuts() {
    using K = ListKey::Kind;
    return {
        row(arrowKeys(), QStringLiteral("Move between cards") + orLetters()),
        row(returnKey(), QStringLiteral("Open the top card, then do its first button: send, allow, done "
                                        "(invitations and recaps only open)")),
        row(menuKeyShortcut(MenuKey::send).glyphs(),
            QStringLiteral("Do it anyway on a card that says Look first: a date, an amount, a risky command")),
        row(menuKeyShortcut(MenuKey::undo).glyphs(), QStringLiteral("Undo a send while it counts down")),
        row(letterKey(K::edit), QStringLiteral("Edit the draft")),
        row(letterKey(K::done), QStringLiteral("Done: you dealt with it another way (paid it, approved it)")),
        row(letterKey(K::putAway), QStringLiteral("Dismiss: put it away without doing it")),
        row(letterKey(K::replyAll), QStringLiteral("Reply all, or to the sender only")),
        row(letterKey(K::later), QStringLiteral("Later: back in an hour")),
        row(letterKey(K::linear), QStringLiteral("Add a promise to Linear (with one team)")),
        row(letterKey(K::start), QStringLiteral("Start in Claude Code, on a promise, a Linear issue or a pull request")),
        row(answerKeys(), QStringLiteral("Answer a coding agent's question")),
        row(letterKey(K::nextAgent), QStringLiteral("Go to the next coding agent waiting on you")),
        row(menuKeyShortcut(MenuKey::ask).glyphs(), QStringLiteral("Ask: find a person, a message, or an action (or ") +
                                                        ListKey::of(K::find).letter() + u')'),
        row(historyKeys(), QStringLiteral("History: what you've sent and done")),
        row(globalKeys(GlobalHotKey::show), QStringLiteral("Open Brenvix from anywhere")),
        row(globalKeys(GlobalHotKey::add), QStringLiteral("Add something in a line, from anywhere")),
        row(globalKeys(GlobalHotKey::nextAgent), QStringLiteral("The next coding agent waiting on you, from anywhere")),
        row(letterKey(K::shortcuts), QStringLiteral("These shortcuts")),
    };
}

// Unlike the card table, this one has no rows for letters that act on a card, such as edit, done
// or later; apart from the shortcuts row, letters appear only in the wording of the first row.
std::vector<ShortcutRow> panelMenuShortcuts() {
    return {
        row(arrowKeys(), QStringLiteral("Move through the rows") + orLetters()),
        row(returnKey(), QStringLiteral("Open the row in the window, or answer a coding agent's question here")),
        row(answerKeys(), QStringLiteral("Answer a coding agent's question, once its row is open here")),
        row(menuKeyShortcut(MenuKey::ask).glyphs(), QStringLiteral("Ask, in the window")),
        row(historyKeys(), QStringLiteral("Zozazo, in the window")),
        row(kOpenWindowKey.glyphs(), QStringLiteral("Open the Brenvix window")),
        row(globalKeys(GlobalHotKey::show), QStringLiteral("Open Brenvix from anywhere")),
        row(globalKeys(GlobalHotKey::add), QStringLiteral("Add something in a line, from anywhere")),
        row(letterKey(ListKey::Kind::shortcuts), QStringLiteral("These shortcuts")),
    };
}

// menuGlass counts only while the glass look is in force; outside it the tray gets the card table
// as well.
std::vector<ShortcutRow> panelShortcutRows(bool usesGlassSea, bool menuGlass) {
    if (!usesGlassSea)
        return panelCardShortcuts();
    return menuGlass ? panelMenuShortcuts() : fullLookShortcuts();
}

} // namespace list

namespace {

// A page that goes is drawn as it last showed, bound to its model, while it
// moves out with the change motion: its model goes once that motion has
// ended and its view let go of it, with room for frames drawn late.
void letGoOfPage(QObject* page) {
    // The page is also the timer's context object, so if it is destroyed earlier, for instance
    // with its parent, the pending call is dropped. A motion of 200 ms would keep the page for 400
    // ms.
    QTimer::singleShot(2 * changeAnimation(false).milliseconds, page, &QObject::deleteLater);
}

// Makes the model of a page as it comes and lets it go as it leaves (once
// its view has let go of it too); true when it came.
template <class Page> bool followPage(QPointer<Page>& page, bool shown, AppModel& model, QObject* owner) {
    // Nothing happens when the page is already there and still shown, so repeated refreshes keep
    // its state, such as a typed search.
    if (shown && !page) {
        page = new Page(model, owner);
        return true;
    }
    if (!shown && page) {
        // The pointer is cleared at once while the old model lives on for its motion. Reopening
        // within that time therefore makes a new model and never revives the leaving one.
        letGoOfPage(page);
        page = nullptr;
    }
    // Leaving also gives false. The caller learns of it from the changed choice, or from the other
    // model that takes the page's place.
    return false;
}

} // namespace

// The model and the state are held by reference and must outlive this object.
PanelPagesModel::PanelPagesModel(AppModel& model, PanelViewState& state, QObject* parent)
    : QObject(parent), model_(model), state_(state) {
    sheet_.setFullLook(true);
    ListState& list = listState(model);
    // One loop can connect these because the signals share one pointer type. A new flag read in
    // refresh() needs its signal added here, or the page will not follow it.
    for (auto signal : {&ListState::historyOpenChanged, &ListState::paletteOpenChanged, &ListState::peopleOpenChanged,
                        &ListState::shortcutsOpenChanged, &ListState::personOpenChanged, &ListState::deckChanged})
        connect(&list, signal, this, &PanelPagesModel::refresh);
    connect(&coreState(model), &CoreState::prefsChanged, this, &PanelPagesModel::refresh);
    // The record of the open meeting can change while its id stays the same, and its title and
    // work are read from that record.
    connect(&coreState(model), &CoreState::meetingsChanged, this, &PanelPagesModel::refresh);
    connect(&dayState(model), &DayState::openMeetingIDChanged, this, &PanelPagesModel::refresh);
    connect(&state, &PanelViewState::changed, this, &PanelPagesModel::refresh);
    // Sets the first choice and the shortcut rows, so the getters are right before any signal
    // arrives.
    refresh();
}

void PanelPagesModel::setInputs(const list::PanelListInputs& inputs) {
    // Only the presence of a plan matters here, not its contents: one plan replaced by another
    // returns early.
    if (inputs.plan.has_value() == hasPlan_ && inputs.menuGlass == menuGlass_)
        return;
    hasPlan_ = inputs.plan.has_value();
    menuGlass_ = inputs.menuGlass;
    refresh();
}

// The steps depend on their order: compare with the old choice, bring the page models in line,
// store the new choice, then place the person view and work out the title, which both read the
// stored choice.
void PanelPagesModel::refresh() {
    const ListState& list = listState(model_);
    list::MainAreaInputs in;
    in.glassSea = state_.glassSea;
    in.detailBeside = state_.detailBeside;
    in.menuGlass = menuGlass_;
    in.usesGlassSea = list::usesGlassSea(model_);
    in.historyOpen = list.historyOpen();
    in.paletteOpen = list.paletteOpen();
    in.peopleOpen = list.peopleOpen();
    in.shortcutsOpen = list.shortcutsOpen();
    in.personOpen = list.personOpen().has_value();
    in.hasPlan = hasPlan_;
    in.meetingOpen = meetings::openMeeting(model_).has_value();
    in.deckOpen = list.deck().has_value();
    const list::MainAreaChoice choice = list::mainArea(in);

    std::vector<ShortcutRow> rows = list::panelShortcutRows(in.usesGlassSea, in.menuGlass);
    // Compared before the move below empties the new rows. The sheet is given rows only when they
    // differ.
    const bool rowsChanged = rows != rows_;
    if (rowsChanged) {
        rows_ = std::move(rows);
        sheet_.setRows(rows_);
    }
    // Has to be worked out before choice_ and glassSea_ are overwritten further down, or it would
    // compare the new values with themselves.
    const bool same = choice == choice_ && state_.glassSea == glassSea_ && !rowsChanged;
    const bool pageCame = followPage(people_, choice.area == list::PanelMainArea::people, model_, this);
    const bool columnCame = followPage(peopleColumn_, choice.area == list::PanelMainArea::peopleColumn, model_, this);
    const bool indexCame = followPage(bookIndex_, choice.area == list::PanelMainArea::bookIndex, model_, this);
    bool askCame = false;
    if (choice.area == list::PanelMainArea::ask) {
        // Ask is made by a function from the app's wiring, so followPage cannot build it. If that
        // function is unset or gives null, the page is still "ask" with a null model, and the next
        // refresh tries again.
        if (!ask_ && appWiring().askPage) {
            ask_ = appWiring().askPage(model_, state_.inWindow, this);
            askCame = ask_ != nullptr;
        }
    } else if (ask_) {
        letGoOfPage(ask_);
        ask_ = nullptr;
    }
    // The history area has two models, this one in the glass look and history_ outside it, and at
    // most one is current. If the look flips while the page is open the choice stays equal, so it
    // is the model's arrival that reports the change.
    const bool bookCame = followPage(book_, choice.area == list::PanelMainArea::history && in.usesGlassSea, model_, this);
    if (bookCame)
        book_->setOpenSettings([] { openKeptWindow(QStringLiteral("settings")); });
    const bool historyCame =
        followPage(history_, choice.area == list::PanelMainArea::history && !in.usesGlassSea, model_, this);
    // The callback is set once, when the model is made. It holds a guarded pointer to the app
    // model and does nothing once that is gone.
    if (historyCame)
        history_->setOpenPerson([model = ModelPointer(&model_)](const Person& person) {
            if (model)
                openPerson(*model, person);
        });
    const bool workCame = followMeetingWork(choice.area == list::PanelMainArea::meetingWork);
    const bool deckCame = followPage(deck_, choice.area == list::PanelMainArea::deck, model_, this);
    // Despite its name this covers every page model made above, and also a meeting's work that was
    // dropped.
    const bool peopleCame =
        pageCame || columnCame || askCame || bookCame || indexCame || workCame || historyCame || deckCame;
    choice_ = choice;
    glassSea_ = state_.glassSea;
    // Must follow the two assignments above, since it reads choice_ and glassSea_.
    const bool viewChanged = placePersonView();
    // The title changes with the person or the meeting the page shows.
    const QString title = pageTitle();
    // When one person replaces another, the choice and the view object stay the same, so the
    // differing title is what makes changed() go out.
    if (same && title == title_ && !peopleCame && !viewChanged)
        return;
    title_ = title;
    emit changed();
}

// True means the pointer changed, on leaving as well as on coming, unlike followPage. Going from
// meeting A to meeting B lets go of A's view, makes one for B and gives true; new details for A
// update its view and give false.
bool PanelPagesModel::followMeetingWork(bool shown) {
    // The work starts afresh (the clock's stage, nothing ticked) each time a
    // meeting opens, and for each other meeting.
    const std::optional<Meeting> meeting = shown ? meetings::openMeeting(model_) : std::nullopt;
    // The same meeting as the calendar now has it keeps its view.
    if (meetingWork_ && meeting && meetingWork_->meeting().id == meeting->id) {
        meetingWork_->setMeeting(*meeting);
        return false;
    }
    if (!meetingWork_ && !meeting)
        return false;
    if (meetingWork_)
        letGoOfPage(meetingWork_);
    // The old view was handed to letGoOfPage just above and still exists; only the pointer moves
    // on, to the new view or to null.
    meetingWork_ = meeting ? new MeetingWorkView(model_, *meeting, this) : nullptr;
    return true;
}

// These getters are defined here because the header only forward-declares the page types, and
// turning such a pointer into a QObject pointer needs the full type.
QObject* PanelPagesModel::meetingWork() const { return meetingWork_.data(); }

QObject* PanelPagesModel::deck() const { return deck_.data(); }

// personView_ is a plain pointer that does not clear itself, so wherever the view is let go of it
// must be set to null in the same step.
bool PanelPagesModel::placePersonView() {
    const std::optional<Person>& person = listState(model_).personOpen();
    if (choice_.area != list::PanelMainArea::person || !person) {
        if (!personView_)
            return false;
        letGoOfPage(personView_);
        personView_ = nullptr;
        return true;
    }
    // An existing view is turned to the new person instead of being remade. The pointer QML holds
    // stays valid, hence false.
    if (personView_) {
        personView_->setPerson(*person);
        personView_->setGlassSea(glassSea_);
        return false;
    }
    personView_ = new PersonViewModel(model_, *person, glassSea_, state_.inWindow, this);
    return true;
}

// QML matches on these strings, so they must stay in step with the list in the header. There is no
// default label, which lets a compiler that checks enum switches point out an area left without a
// name.
QString PanelPagesModel::page() const {
    using A = list::PanelMainArea;
    switch (choice_.area) {
    case A::bookIndex: return QStringLiteral("bookIndex");
    case A::peopleColumn: return QStringLiteral("peopleColumn");
    case A::person: return QStringLiteral("person");
    case A::history: return QStringLiteral("history");
    case A::ask: return QStringLiteral("ask");
    case A::people: return QStringLiteral("people");
    case A::shortcuts: return QStringLiteral("shortcuts");
    case A::meetingWork: return QStringLiteral("meetingWork");
    case A::deck: return QStringLiteral("deck");
    case A::listArea: break;
    }
    return QStringLiteral("list");
}

QString PanelPagesModel::transition() const {
    switch (choice_.transition) {
    case list::AreaTransition::fromTop: return QStringLiteral("top");
    case list::AreaTransition::fromTrailing: return QStringLiteral("trailing");
    case list::AreaTransition::none: break;
    }
    return QStringLiteral("none");
}

// The person's name and the meeting's title are read from the live state on each call; title_ only
// keeps the last one for comparison in refresh(). The result is empty for the list, or when the
// person or meeting has already gone.
QString PanelPagesModel::pageTitle() const {
    using A = list::PanelMainArea;
    switch (choice_.area) {
    case A::bookIndex:
    case A::history: return QStringLiteral("Zozazo");
    case A::peopleColumn:
    case A::people: return QStringLiteral("People");
    case A::person: {
        const std::optional<Person>& person = listState(model_).personOpen();
        return person ? person->name : QString();
    }
    case A::ask: return QStringLiteral("Ask");
    case A::shortcuts: return sheet_.title();
    case A::meetingWork: {
        const std::optional<Meeting> meeting = meetings::openMeeting(model_);
        return meeting ? meeting->title : QString();
    }
    case A::deck: return QStringLiteral("One at a time");
    case A::listArea: break;
    }
    return {};
}

QObject* PanelPagesModel::book() const { return book_.data(); }

QObject* PanelPagesModel::history() const { return history_.data(); }

QObject* PanelPagesModel::people() const {
    return people_.data();
}

QObject* PanelPagesModel::peopleColumn() const {
    return peopleColumn_.data();
}

QObject* PanelPagesModel::bookIndex() const { return bookIndex_.data(); }

QObject* PanelPagesModel::ask() const { return ask_.data(); }

// Only the flag is cleared here. The page leaves through refresh(), which is connected to
// shortcutsOpenChanged, and the area falls to the next rule that holds: the meeting's work, the
// deck or the list.
void PanelPagesModel::closeShortcuts() {
    listState(model_).setShortcutsOpen(false);
}

} // namespace brx
