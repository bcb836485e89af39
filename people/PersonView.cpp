/*
 * Turns one person's ledger into plain values for a view, and carries the view's clicks and keys
 * back to the app model. refresh() is the centre: it rebuilds the ledger and all that is derived
 * from it, then emits changed(). Signals from the app's state, another person, another style and a
 * moved selection all lead there. Drive files come from a separate load, and their arrival
 * rebuilds only the file rows. Opening items, joining a call and walking by keys work on the
 * ledger of the last refresh, so the constructor runs one before it returns.
 */
#include "people/PersonView.h"

#include "chat/ChatHubPlaces.h"
#include "data/Focus.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/MeetingCall.h"
#include "model/ModelLists.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/Toast.h"
#include "model/records/DriveFile.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "people/LedgerRows.h"
#include "people/OpenPerson.h"
#include "people/PersonFiles.h"
#include "people/Prep.h"
#include "people/PrepControlsView.h"
#include "people/PrepStepsEditorView.h"
#include "state/Preferences.h"
#include "ui/RowMenus.h"
#include "ui/SourceLogos.h"

#include <QUrl>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::people {

namespace {

void appendAll(std::vector<Loop>& into, const std::vector<Loop>& loops) { into.insert(into.end(), loops.begin(), loops.end()); }

const QString kRarely = QStringLiteral("You rarely answer them");

} // namespace

// The groups are joined in the order in which refresh() lays out its sections, so that the
// selection moves down the page; a change of order in one place needs the same in the other.
// Snoozed items are not walked, though the page shows them.
std::vector<Loop> keyRows(const PersonLedger& ledger, bool glassSea, const TextSet& listed) {
    std::vector<Loop> walked;
    appendAll(walked, ledger.owe);
    appendAll(walked, ledger.promised);
    if (glassSea) {
        appendAll(walked, ledger.theyPromised());
        appendAll(walked, ledger.plainWaits());
    } else {
        appendAll(walked, ledger.waitingOn);
    }
    appendAll(walked, ledger.toRaise);
    // An item in the ledger can be missing from the listed ids; it stays on the page but the keys
    // pass over it.
    std::erase_if(walked, [&](const Loop& loop) { return !listed.contains(loop.id); });
    return walked;
}

// Gives no lines without a relationship, and leaves out each phrase that has no text. The
// rarely-answered line takes the place of the user's reply phrase, so a company that is rarely
// answered gets neither of the two.
std::vector<RelationshipLine> relationshipLines(const std::optional<Relationship>& relationship, bool company) {
    if (!relationship)
        return {};
    std::vector<RelationshipLine> lines;
    const auto add = [&](const std::optional<QString>& text) {
        if (text)
            lines.push_back({*text, *text});
    };
    if (isRarelyAnswered(*relationship)) {
        // A company is never told this: its people differ.
        if (!company)
            lines.push_back({kRarely, QStringLiteral("You've closed most of their cards without replying, so only "
                                                     "their clearer asks become cards. Star them to see more.")});
    } else {
        add(relationship->yourReplyPhrase());
    }
    add(relationship->theirReplyPhrase());
    add(relationship->promisesKeptPhrase());
    return lines;
}

// The first source that applies wins: a building for a company, then the ledger's photo, then the
// logo of an item. Without glass sea only the name is set, and the other fields keep their
// defaults.
PersonFace personFace(const PersonLedger& ledger, bool glassSea) {
    PersonFace face;
    face.name = ledger.person.name;
    if (!glassSea)
        return face;
    face.size = 40;
    if (ledger.person.domain) {
        face.symbol = QStringLiteral("building.2");
        return face;
    }
    if (const std::optional<Url> photo = ledger.photo()) {
        face.photo = photo->text;
        return face;
    }
    for (const std::vector<Loop>* loops : {&ledger.owe, &ledger.promised, &ledger.waitingOn})
        for (const Loop& loop : *loops) {
            // Such items are passed over rather than ending the search. If all of the owed items
            // are of source "added", the first suitable one among the promised or awaited items
            // decides.
            if (loop.connector || loop.source == Loop::Source::added || loop.source == Loop::Source::cursor)
                continue;
            // The first such item decides, with or without a logo.
            if (const std::optional<LogoAsset> logo = logoAsset(loop)) {
                face.logo = true;
                face.asset = logo->asset;
                face.ink = logo->ink;
            }
            return face;
        }
    return face;
}

} // namespace brx::people

namespace brx {

namespace {

QVariantMap faceValues(const people::PersonFace& face) {
    return {{QStringLiteral("logo"), face.logo},   {QStringLiteral("name"), face.name},
            {QStringLiteral("symbol"), face.symbol}, {QStringLiteral("size"), face.size},
            {QStringLiteral("photo"), face.photo}, {QStringLiteral("asset"), face.asset},
            {QStringLiteral("ink"), face.ink}};
}

// The comparison is strict, so a snooze that ends exactly now no longer counts as set aside. A
// pending reminder counts whatever its snooze time says.
bool setAsideOrToCome(const Loop& loop, Timestamp now) {
    return (loop.snoozedUntil && *loop.snoozedUntil > now) || loop.reminderPending();
}

} // namespace

// The files and the chat models are children of this object and are freed with it. The parameter
// `person` has been moved from by the time the body runs, so everything below reads person_.
PersonViewModel::PersonViewModel(AppModel& model, Person person, bool glassSea, bool inWindow, QObject* parent)
    : QObject(parent), model_(model), person_(std::move(person)), glassSea_(glassSea), inWindow_(inWindow),
      driveFiles_(new people::PersonFiles(model, people::PersonFiles::Reload::keepsFiles, this)),
      chat_(new chat::PersonChatSectionModel(model, this)) {
    // The cast relies on chat_ being made as a PersonChatSectionModel in the list above;
    // setPerson() relies on it too.
    static_cast<chat::PersonChatSectionModel*>(chat_)->setPerson(person_);
    auto again = [this] { refresh(); };
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::meetingsChanged, this, again);
    connect(&core, &CoreState::shownNowChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    ListState& list = listState(model_);
    connect(&list, &ListState::activityChanged, this, again);
    connect(&list, &ListState::peopleOpenChanged, this, again);
    connect(&list, &ListState::relationshipsChanged, this, again);
    connect(&dayState(model_), &DayState::preppingInChanged, this, again);
    // New files leave the ledger untouched, so a full refresh is not needed. refreshFiles() sends
    // no signal itself, hence the emit here.
    connect(driveFiles_, &people::PersonFiles::filesChanged, this, [this] {
        refreshFiles();
        emit changed();
    });
    refresh();
    // Loaded only after filesChanged is connected, so that no report of the files can be missed.
    driveFiles_->load(person_);
}

PersonViewModel::~PersonViewModel() = default;

// Being given the same person again does nothing, which keeps the selection and avoids another
// load of the files.
void PersonViewModel::setPerson(const Person& person) {
    if (person == person_)
        return;
    person_ = person;
    static_cast<chat::PersonChatSectionModel*>(chat_)->setPerson(person_);
    // The picked id belongs to the person shown before. It is cleared before refresh() marks the
    // selected row.
    picked_.reset();
    refresh();
    driveFiles_->load(person_);
}

void PersonViewModel::setGlassSea(bool on) {
    if (on == glassSea_)
        return;
    glassSea_ = on;
    refresh();
}

QString PersonViewModel::starSymbol() const { return priority_ ? QStringLiteral("star.fill") : QStringLiteral("star"); }

QString PersonViewModel::starHelp() const {
    if (priority_)
        return QStringLiteral("Priority: back among everyone else");
    const QString who = person_.domain ? QStringLiteral("everyone at ") + person_.name : person_.firstName();
    return QStringLiteral("Put ") + who + QStringLiteral(" first: their cards come first, and more of what they send shows");
}

QString PersonViewModel::starAccessibleName() const {
    return priority_ ? QStringLiteral("Priority. Put back among everyone else") : QStringLiteral("Put first");
}

QString PersonViewModel::leaveHelp() const {
    return backToPeople_ ? QStringLiteral("Go back to everyone you have something open with (esc)")
                         : QStringLiteral("Close and go back to your list (esc)");
}

// Rebuilds everything from the current state instead of patching it, so any signal may call it.
// The ledger must come first, since nearly all that follows reads it, and changed() comes last, so
// a listener never reads a mix of old and new values. One reading of the time serves the meeting
// and the recent lines alike.
void PersonViewModel::refresh() {
    const Timestamp now = coreState(model_).exactNow;
    ledger_ = people::ledger(model_, person_);
    const bool company = person_.domain.has_value();
    const QString first = person_.firstName();

    face_ = faceValues(people::personFace(ledger_, glassSea_));
    const std::optional<QString> label = glassSea_ && !company ? companyLabel(person_.email) : std::nullopt;
    // Falls from the company label to the address, then to the domain, then to an empty text. A
    // company never takes the label, so one without an address shows its domain.
    nameNote_ = label ? *label : person_.email ? *person_.email : person_.domain.value_or(QString());
    // The summary line counts what is owed, awaited and to bring up; with
    // none of it there is no summary.
    const bool nothing = ledger_.owe.empty() && ledger_.promised.empty() && ledger_.waitingOn.empty() &&
                         ledger_.toRaise.empty();
    // Snoozed items are not looked at here, so this text can stand above a "Later" section that
    // has rows.
    nothingOpen_ = nothing ? QStringLiteral("Nothing open right now") : QString();
    relationshipLines_.clear();
    for (const people::RelationshipLine& line :
         people::relationshipLines(list::relationshipWith(model_, person_), company))
        relationshipLines_ << QVariantMap{{QStringLiteral("text"), line.text}, {QStringLiteral("help"), line.help}};
    // One matching key among the priority people is enough for the star.
    priority_ = !list::matchingKeys(person_, coreState(model_).prefs().priorityPeople).empty();
    backToPeople_ = glassSea_ && listState(model_).peopleOpen() && list::usesGlassSea(model_);

    nextMeeting_ = ledger_.nextMeeting
                       ? people::NextMeetingRow::of(*ledger_.nextMeeting, now, Calendar::current()).values()
                       : QVariantMap();

    // The prep controls follow the person shown: made anew for another one.
    // They stand while prep is offered (someone outside the company) or
    // while a prep for them runs in an agent; the prep steps only while
    // it is offered.
    const bool offered = prep::canPrepPerson(model_, person_.email, person_.domain);
    const bool running = prep::preppingIn(model_, PrepTarget::forPerson(person_)).has_value();
    const QString prepFor = offered || running ? person_.key() : QString();
    // Comparing with the key last built for lets the controls outlive refreshes. For person A, a
    // second refresh finds the same key and keeps the object; person B, or an empty key once prep
    // is neither offered nor running, deletes it.
    if (prepFor != prepFor_) {
        delete prep_;
        prep_ = prepFor.isEmpty() ? nullptr : new PrepControlsModel(model_, PrepTarget::forPerson(person_), std::nullopt, this);
        prepFor_ = prepFor;
    }
    const QString stepsFor = offered ? person_.key() : QString();
    // Keyed apart from the controls because a running prep does not count here: with prep running
    // but not offered, the controls stay and the steps go.
    if (stepsFor != stepsFor_) {
        delete prepSteps_;
        prepSteps_ = stepsFor.isEmpty() ? nullptr : new PrepStepsEditorModel(model_, person_, false, this);
        stepsFor_ = stepsFor;
    }

    sections_.clear();
    // Adds one section, or nothing for an empty group, so a title never stands without rows.
    const auto section = [&](const QString& title, const std::vector<Loop>& loops, const QString& tint) {
        if (loops.empty())
            return;
        QVariantList rows;
        for (const Loop& loop : loops) {
            people::LedgerRowModel row = people::LedgerRowModel::of(model_, loop, company);
            // Only a null tint asks for the choice by kind, in which a promise gets "seaglass" and
            // every other kind "dusk". A tint that is not null is used as given, so the test has
            // to be isNull().
            row.tint = tint.isNull() ? (loop.kind == Loop::Kind::promise ? QStringLiteral("seaglass")
                                                                         : QStringLiteral("dusk"))
                                     : tint;
            // With nothing picked this is false for every row, as an empty optional equals no id.
            row.selected = picked_ == loop.id;
            rows << row.values();
        }
        sections_ << QVariantMap{{QStringLiteral("title"), title},
                                 {QStringLiteral("count"), QString::number(loops.size())},
                                 {QStringLiteral("rows"), rows}};
    };
    const QString sea = QStringLiteral("sea");
    // The owed rows take their tint by kind.
    section(QStringLiteral("You owe ") + first, ledger_.youOwe(), QString());
    if (glassSea_) {
        section(first + QStringLiteral(" promised you"), ledger_.theyPromised(), sea);
        section(QStringLiteral("Waiting on ") + first, ledger_.plainWaits(), sea);
    } else {
        section(QStringLiteral("Waiting on ") + first, ledger_.waitingOn, sea);
    }
    section(QStringLiteral("To bring up"), ledger_.toRaise, sea);
    section(QStringLiteral("Later"), ledger_.snoozed, QLatin1String(""));

    lately_.clear();
    for (const Activity& entry : ledger_.recent)
        lately_ << people::ActivityLine::of(entry, person_.domain, now).values();
    emptyText_ = ledger_.isEmpty() ? QStringLiteral("Nothing open with ") + first +
                                         QStringLiteral(". When there is, it shows here.")
                                   : QString();
    // Builds the file rows again from what is already loaded; this starts no new load.
    refreshFiles();
    emit changed();
}

// Sends no signal, so each caller has to emit changed() afterwards.
void PersonViewModel::refreshFiles() {
    files_.clear();
    for (const DriveFile& file : driveFiles_->files()) {
        // Without a link that passes this check the file still gets a row, with "opens" false and
        // the plain help text.
        const std::optional<QUrl> link = people::secureWebLink(file.link);
        const QString help = QStringLiteral("Open it in Google Drive");
        files_ << QVariantMap{{QStringLiteral("id"), file.id},
                              {QStringLiteral("label"), file.name + QStringLiteral(" · ") + DriveFile::kindLabel(file.mimeType)},
                              {QStringLiteral("opens"), link.has_value()},
                              {QStringLiteral("help"), link ? people::linkHelp(help, *link) : help}};
    }
}

// Searches the snoozed items as well, so rows under "Later" can be opened even though the keys do
// not reach them. It returns a copy, which stays valid when a refresh replaces ledger_.
std::optional<Loop> PersonViewModel::shownLoop(const QString& id) const {
    for (const std::vector<Loop>* loops :
         {&ledger_.owe, &ledger_.promised, &ledger_.waitingOn, &ledger_.toRaise, &ledger_.snoozed})
        for (const Loop& loop : *loops)
            if (loop.id == id)
                return loop;
    return std::nullopt;
}

// An id that is no longer in the ledger does nothing. The changes made below can signal back into
// refresh() and replace ledger_, which is why the work goes on with the copy from shownLoop().
void PersonViewModel::open(const QString& id) {
    const std::optional<Loop> loop = shownLoop(id);
    if (!loop)
        return;
    const Timestamp now = coreState(model_).exactNow;
    listState(model_).setPersonOpen(std::nullopt);
    // An item set aside is brought back first and then focused directly. Unlike the timeline's
    // opening, this covers any snooze still running and not just a pending reminder.
    if (setAsideOrToCome(*loop, now)) {
        list::unsnoozeLoop(model_, loop->id);
        coreState(model_).setFocusedLoopID(loop->id);
    } else {
        list::focusLoop(model_, loop->id);
    }
}

void PersonViewModel::close() {
    if (glassSea_)
        closePerson(model_);
    else
        listState(model_).setPersonOpen(std::nullopt);
}

void PersonViewModel::togglePriority() { list::togglePriorityPerson(model_, person_); }

// Time and permission are tested at the press, since the button may have been drawn from an
// earlier refresh. The test for a meeting must stay first, because the others read through it.
void PersonViewModel::join() {
    if (ledger_.nextMeeting && people::joinVisible(*ledger_.nextMeeting, coreState(model_).exactNow) &&
        mayJoinCall(model_, *ledger_.nextMeeting))
        people::openSecureLink(ledger_.nextMeeting->joinURL);
}

void PersonViewModel::openFile(const QString& id) {
    for (const DriveFile& file : driveFiles_->files())
        if (file.id == id) {
            people::openSecureLink(file.link);
            return;
        }
}

// Each call makes a new menu, a child of this object, which frees it at the latest when it is
// destroyed itself. The action holds the id by value and looks the item up again when chosen, so
// an item gone by then opens nothing.
QObject* PersonViewModel::itemMenu(const QString& id) {
    const std::optional<Loop> loop = shownLoop(id);
    if (!loop)
        return nullptr;
    return new ItemContextMenu(model_, *loop, [this, id] { open(id); }, this);
}

// The listed ids are read afresh at each key press, while the rows come from the ledger of the
// last refresh.
std::vector<Loop> PersonViewModel::walkedRows() {
    TextSet listed;
    for (const Loop& loop : listLoops(model_))
        listed.insert(loop.id);
    return people::keyRows(ledger_, glassSea_, listed);
}

bool PersonViewModel::move(int step) {
    const std::vector<Loop> rows = walkedRows();
    // Besides having nothing to pick, an empty list would give std::clamp below an upper bound of
    // -1, under its lower bound of 0.
    if (rows.empty())
        return false;
    // Place 0 is the answer when nothing is picked or the picked item has left the list, so the
    // first press selects the top row in either direction. Otherwise the step stops at the ends:
    // with 3 rows and the last one picked, a step of 1 gives clamp(3, 0, 2) = 2. The key still
    // counts as used then.
    qsizetype next = 0;
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i)
        if (picked_ == rows[std::size_t(i)].id) {
            next = std::clamp<qsizetype>(i + step, 0, qsizetype(rows.size()) - 1);
            break;
        }
    picked_ = rows[std::size_t(next)].id;
    // The selected flag is part of the row values, so they have to be built again for the new pick
    // to show.
    refresh();
    return true;
}

// Returns whether the key was used. Escape, Enter and the arrows are handled before the test for
// repeats and modifiers, so holding an arrow down keeps moving, while holding "j" moves once.
bool PersonViewModel::pressKey(int key, const QString& text, int modifiers, bool repeated) {
    switch (key) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const std::vector<Loop> rows = walkedRows();
        if (rows.empty())
            return false;
        const auto target = std::find_if(rows.begin(), rows.end(), [&](const Loop& l) { return picked_ == l.id; });
        // With no pick, or one that can no longer be walked to, Enter opens the first row.
        open(target == rows.end() ? rows.front().id : target->id);
        return true;
    }
    case Qt::Key_Down: return move(1);
    case Qt::Key_Up: return move(-1);
    default: break;
    }
    // "j" and "k" move on the key going down only, and not as part of a
    // shortcut with Ctrl, Alt or Meta.
    const int chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shift is not among the modifiers tested, but the comparison below is case-sensitive, so a
    // "J" typed with it does not move the selection.
    if (repeated || (modifiers & chord) != 0)
        return false;
    if (text == QLatin1String("j"))
        return move(1);
    if (text == QLatin1String("k"))
        return move(-1);
    return false;
}

} // namespace brx
