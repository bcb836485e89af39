/*
 * Builds everything the page of one person or company shows as plain texts, flags and section
 * maps, and carries out what its buttons and rows ask for. A new person, a change in the app's
 * state or the end of a background load all lead to refresh, which works out the header and
 * sections in locals, compares them with the held ones and stores and announces them when
 * something moved. The meetings together arrive through a coroutine whose run number must still
 * match the page's, so a late answer for an earlier person is dropped. Item and meeting rows hand
 * back an id that is looked up again before anything opens, since what was drawn may have changed
 * by the time of the click.
 */
#include "people/PersonPage.h"

#include "chat/ChatHubPlaces.h"
#include "model/OwnAddresses.h"

#include "ai/DraftingBlocks.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/UuidText.h"
#include "meetings/MeetingNotesRead.h"
#include "meetings/MeetingStore.h"
#include "meetings/OpenMeeting.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/MeetingCall.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DueDates.h"
#include "model/records/FirstName.h"
#include "model/records/GmailCompose.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "model/records/PrepTarget.h"
#include "model/records/Relationship.h"
#include "model/records/ShortLabels.h"
#include "people/LedgerRows.h"
#include "day/DayLabels.h"
#include "people/DayTimeWords.h"
#include "people/OpenPerson.h"
#include "people/PersonFiles.h"
#include "people/PersonLedger.h"
#include "people/Prep.h"
#include "people/PrepControlsView.h"
#include "people/PrepStepsEditorView.h"
#include "triage/QuietDay.h"
#include "ui/MessageQuote.h"
#include "ui/RowMenus.h"
#include "ui/SourceLogos.h"

#include <QGuiApplication>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::people {

namespace {

// Joins the parts of a line, and is also where itemRow cuts the text secondLine returns, so both
// must use the same dot and spaces for a row to have a shorter form.
const QString kPageDot = QStringLiteral(" · ");

// What a screen reader says of a row: its texts that are there, in order.
QString spokenRow(QStringList parts) {
    // Empty texts go before the join, so a title, an empty snippet and an age are read as "title,
    // age" without a gap between two commas. The list is taken by value, so the caller's copy
    // stays whole.
    parts.removeIf([](const QString& part) { return part.isEmpty(); });
    return parts.join(QStringLiteral(", "));
}

QString curlyQuoted(const QString& title) { return QStringLiteral("“") + title + QStringLiteral("”"); }

// Both keys are there even without a logo, as an empty text and false, so a row can be read the
// same way in either case.
QVariantMap logoOf(const std::optional<LogoAsset>& logo) {
    return {{QStringLiteral("logo"), logo ? logo->asset : QString()},
            {QStringLiteral("logoInk"), logo && logo->ink}};
}

// The kind says how a block is drawn and the id tells blocks of one kind apart: the five item
// sections share "items" but have ids of their own.
QVariantMap section(const char* id, const char* kind, const QString& title, QVariantList rows) {
    return {{QStringLiteral("id"), QString::fromLatin1(id)},
            {QStringLiteral("kind"), QString::fromLatin1(kind)},
            {QStringLiteral("title"), title},
            {QStringLiteral("rows"), std::move(rows)}};
}

// One open item of the page's item sections.
QVariantMap itemRow(const AppModel& model, const Loop& loop, Timestamp now) {
    // Replies and promises show when they are due. Other kinds, and those two when dueWords has
    // nothing to say, show how long ago the item came.
    std::optional<QString> due;
    if (loop.kind == Loop::Kind::reply || loop.kind == Loop::Kind::promise) due = dueWords(model, owedDueDate(loop));
    const QString time = due ? *due : shortAgo(loop.receivedAt, now);
    const QString title = loop.displayTitle();
    // A snooze counts while its end is still ahead; one ending exactly now no longer does. This
    // changes just the help text, which then says that opening also brings the item back.
    const bool setAside = (loop.snoozedUntil && *loop.snoozedUntil > now) || loop.reminderPending();
    // The whole context line, then its first part; blanks are no part.
    const QString line = secondLine(model, loop);
    // Takes the text before the first dot: "A · B · C" gives "A", and a line without a dot gives
    // itself.
    const QString first = line.section(kPageDot, 0, 0);
    QStringList parts;
    // The whole line goes before its first part because fittingPart takes the first that fits. "A
    // · B" yields two parts, "A" yields one instead of the same text twice, and a blank line
    // yields none, which leaves the title alone.
    for (const QString& part : line == first ? QStringList{line} : QStringList{line, first})
        if (!part.trimmed().isEmpty()) parts << part;
    const std::optional<QString> quote = promiseQuote(loop);
    QVariantMap row = logoOf(logoAsset(loop));
    // These keys are merged into the map that already holds the logo. The coral mark is decided by
    // comparing the finished words, so the two texts here must match those of dueWords letter for
    // letter.
    row.insert({{QStringLiteral("id"), loop.id},
                {QStringLiteral("symbol"), loop.kindSymbol()},
                {QStringLiteral("title"), title},
                {QStringLiteral("parts"), parts},
                {QStringLiteral("time"), time},
                {QStringLiteral("timeCoral"), time == u"Due today" || time == u"Overdue"},
                {QStringLiteral("quote"), quote.value_or(QString())},
                {QStringLiteral("quoteLabel"), quote ? QStringLiteral("Said: ") + *quote : QString()},
                {QStringLiteral("help"), setAside ? QStringLiteral("Bring ") + curlyQuoted(title) +
                                                        QStringLiteral(" back now and open it here")
                                                  : QStringLiteral("Open ") + curlyQuoted(title) +
                                                        QStringLiteral(" here")},
                {QStringLiteral("hint"), QStringLiteral("Opens it beside the list")}});
    return row;
}

// The title carries the number of items, as in "Later · 2". refresh leaves out a section without
// items, so a count of 0 is not shown.
QVariantMap itemSection(const AppModel& model, const char* id, const QString& title, const std::vector<Loop>& loops,
                        Timestamp now) {
    QVariantList rows;
    for (const Loop& loop : loops)
        rows << itemRow(model, loop, now);
    return section(id, "items", title + kPageDot + QString::number(loops.size()), std::move(rows));
}

// The picture of a person's header: the logo of their first item that has
// one, looked for only when no item carries their photo.
std::optional<LogoAsset> headerLogo(const PersonLedger& ledger) {
    // The order of the lists decides which logo wins: one on something owed comes before one on a
    // promise, and snoozed items are looked at last.
    for (const std::vector<Loop>* list : {&ledger.owe, &ledger.promised, &ledger.waitingOn, &ledger.toRaise,
                                          &ledger.snoozed})
        for (const Loop& loop : *list)
            if (const std::optional<LogoAsset> logo = logoAsset(loop)) return logo;
    return std::nullopt;
}

// The picture of an entry of "Lately": its item's logo, else its source's.
std::optional<LogoAsset> entryLogo(const Activity& entry) {
    if (entry.card)
        if (std::optional<LogoAsset> logo = logoAsset(*entry.card)) return logo;
    return logoAsset(entry.source);
}

// The help of a link the page opens, with where it leads when it opens.
QString shownLinkHelp(const QString& help, const std::optional<Url>& link) {
    const std::optional<QUrl> url = secureWebLink(link);
    return url ? linkHelp(help, *url) : help;
}

std::optional<QString> lowercasedOpt(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return lowercased(*text);
}

} // namespace

std::optional<QString> relationshipLine(const std::optional<Relationship>& relationship, bool isCompany) {
    if (!relationship) return std::nullopt;
    const Relationship& r = *relationship;
    QStringList parts;
    if (const std::optional<QString> theirs = r.theirReplyPhrase()) parts << *theirs;
    // For a company that is rarely answered this branch is taken but adds nothing, and the user's
    // reply phrase is left out as well, because the else belongs to the outer test.
    if (isRarelyAnswered(r)) {
        if (!isCompany) parts << QStringLiteral("You rarely answer them");
    } else if (const std::optional<QString> yours = r.yourReplyPhrase()) {
        parts << *yours;
    }
    if (const std::optional<QString> kept = r.promisesKeptPhrase()) parts << *kept;
    if (parts.isEmpty()) return std::nullopt;
    // Raised after the join, so just the first letter of the whole line changes and later phrases
    // keep their own case.
    return upperFirst(parts.join(kPageDot));
}

QString pageSubtitle(const Person& person, const std::optional<Relationship>& relationship) {
    QStringList parts;
    // A company's page has its domain set and gets no label here, as its name already stands in
    // the header.
    if (!person.domain)
        if (const std::optional<QString> company = companyLabel(person.email)) parts << *company;
    if (const std::optional<QString> words = relationshipLine(relationship, person.domain.has_value())) parts << *words;
    return parts.join(kPageDot);
}

std::optional<Url> gmailComposeAddress(const QString& address) {
    const std::optional<Url> url = gmailComposeURL(address, QString(), QString(), std::nullopt);
    // Strict parsing refuses a malformed address, where QUrl's default tolerant mode would try to
    // repair it. Having no result here is what makes canWrite false.
    if (!url || !QUrl(url->text, QUrl::StrictMode).isValid()) return std::nullopt;
    return url;
}

std::optional<QString> othersLine(const Meeting& meeting, const TextList& ownAddresses, const QLocale& locale) {
    TextList names;
    for (const Meeting::Attendee& attendee : meeting.attendees) {
        // Just the attendee's side is lowercased, so the own addresses must come in lowercased or
        // the user would be listed among the others.
        if (std::ranges::find(ownAddresses, lowercased(attendee.email)) != ownAddresses.end()) continue;
        const QString name = firstName(attendee.name, attendee.email);
        if (name.isEmpty()) continue;
        names.push_back(name);
        // Counts the names taken, not the attendees seen: for the user, one attendee without a
        // usable name and four others, the first three of those four are named.
        if (names.size() == 3) break;
    }
    if (names.empty()) return std::nullopt;
    return drafting::andList(names, locale);
}

std::vector<Activity> latelyEntries(const std::vector<Activity>& recent,
                                    const std::vector<list::EarlierExchange>& exchanges) {
    std::vector<Activity> kept;
    for (const Activity& entry : recent) {
        const QString id = QStringLiteral("activity:") + uuidText(entry.id);
        // Each entry is checked against every exchange, which stays cheap because refresh asks for
        // at most kPageExchanges of them. With no exchanges, as for a company, every entry is
        // kept.
        if (std::ranges::none_of(exchanges, [&](const list::EarlierExchange& e) { return sameUuidText(e.id, id); }))
            kept.push_back(entry);
    }
    return kept;
}

// The helper objects get this page as their Qt parent, so they are destroyed with it. The signals
// call refresh without force, so a change that alters nothing on this page is not announced.
// Nothing is built here: the page stays empty until setPerson or one of these signals runs
// refresh.
PersonPageModel::PersonPageModel(AppModel& model, meetings::MeetingStore& store, QObject* parent)
    : QObject(parent), model_(model), store_(store),
      files_(new PersonFiles(model, PersonFiles::Reload::emptiesFiles, this)), blocks_(new PageBlocks(this)),
      chat_(new chat::PersonChatSectionModel(model, this)), notes_(new MeetingNotesQuote(this)) {
    auto again = [this] { refresh(); };
    list::onContextChange(model_, this, again);
    connect(&dayState(model_), &DayState::meetingNotesChanged, this, again);
    connect(&dayState(model_), &DayState::preppingInChanged, this, again);
    connect(&listState(model_), &ListState::activityChanged, this, again);
    connect(&listState(model_), &ListState::relationshipsChanged, this, again);
    connect(files_, &PersonFiles::filesChanged, this, again);
}

PersonPageModel::~PersonPageModel() = default;

void PersonPageModel::setPerson(const std::optional<Person>& person) {
    // Two tests with different effects: another key starts the loads again, while any difference
    // in the person, even with the same key, makes refresh announce itself.
    const bool another = (person ? person->key() : QString()) != (person_ ? person_->key() : QString());
    // Needed because refresh compares the header and sections but not the person: name() and
    // nameHelp() read person_ directly, so a new name alone could pass unnoticed.
    const bool renamed = person != person_;
    // Stored before the loads start, so that a refresh set off by one of them already works with
    // the new person.
    person_ = person;
    // chat_ is kept as a plain QObject so that the header needs no chat type. The cast holds
    // because the constructor puts a PersonChatSectionModel there and nothing replaces it.
    static_cast<chat::PersonChatSectionModel*>(chat_)->setPerson(person);
    if (another) {
        // Emptied at once, so the earlier person's meetings do not stand on the new page while its
        // own are being asked for.
        together_.clear();
        // Makes answers still on their way out of date. If one person was asked for in run 1 and
        // the page moves on to run 2, the answer of run 1 no longer matches in
        // awaitMeetingsTogether and is dropped. This must come before askMeetingsTogether, which
        // hands the current run on.
        ++togetherRun_;
        if (person_) {
            // Asked for as the page loads; the notes block shows what is
            // being read or was found (nothing for a company).
            meetings::readMeetingNotesForPerson(model_, *person_);
            files_->load(*person_);
            askMeetingsTogether();
        } else {
            files_->cancel();
        }
    }
    // Another person, or the same one under another name, always tells.
    refresh(renamed);
}

// Needs person_ to be set. The asks are counted, not flagged, because one for an earlier person
// may still be running when the next begins.
void PersonPageModel::askMeetingsTogether() {
    ++askingTogether_;
    handOff(awaitMeetingsTogether(QPointer<PersonPageModel>(this), togetherRun_,
                                  store_.recordsWith(*person_, kPageMeetingsTogether)),
            "meetings together");
}

// Static, with a QPointer held by value in the coroutine, because the page may be destroyed while
// the store is still reading. After the wait, members may be touched only once self has been found
// alive.
QCoro::Task<> PersonPageModel::awaitMeetingsTogether(QPointer<PersonPageModel> self, quint64 run,
                                                     QCoro::Task<std::vector<MeetingRecord>> asking) {
    std::vector<MeetingRecord> found = co_await std::move(asking);
    if (!self) co_return;
    // Counted off before the run is compared, so that a dropped answer also ends its ask.
    // Otherwise isAskingMeetingsTogether would stay true after a quick change of person.
    --self->askingTogether_;
    if (self->togetherRun_ != run) co_return;
    self->together_ = std::move(found);
    self->refresh();
}

// Works out the whole page anew each time and touches the held values only at the end. Without a
// person the locals keep their defaults, which clears the header and sections. With `force` the
// page announces itself even when the comparison finds nothing new.
void PersonPageModel::refresh(bool force) {
    bool prepMoved = false;
    Header header;
    QVariantList sections;
    std::optional<Meeting> firstMeeting;
    // The hint is hidden only when both hold, the glass sea look and the one-list setting; with
    // either one off it shows.
    bool showsKeyHint = !(list::usesGlassSea(model_) && coreState(model_).prefs().oneList);
    if (person_) {
        const Person& person = *person_;
        // Read once, so that every row's age, due words and join button are judged against the
        // same moment.
        const Timestamp now = coreState(model_).exactNow;
        const Calendar calendar = Calendar::current();
        const QLocale locale;
        const PersonLedger with = ledger(model_, person);
        const std::optional<Relationship> relationship = list::relationshipWith(model_, person);
        // The first entry is treated as the next meeting: the join button, the prep controls and
        // firstMeeting_ all go by index 0, so the order of this list matters.
        const std::vector<Meeting> ahead = triage::meetingsAheadWith(
            model_, lowercasedOpt(person.email), lowercasedOpt(person.domain), kPageMeetingsAhead);
        const QString name = person.firstName();

        if (const std::optional<Url> photo = with.photo()) header.photo = photo->text;
        // A company gets no logo here; pictureSymbol gives it the building instead.
        if (header.photo.isEmpty() && !person.domain)
            if (const std::optional<LogoAsset> logo = headerLogo(with)) {
                header.logo = logo->asset;
                header.logoInk = logo->ink;
            }
        header.subtitle = pageSubtitle(person, relationship);
        header.where = with.whereThingsStand(ahead, relationship, now, calendar);
        if (!person.domain && person.email) header.compose = gmailComposeAddress(person.email->trimmed());
        header.priority = !list::matchingKeys(person, coreState(model_).prefs().priorityPeople).empty();

        // Prep is offered for someone outside the company, or shown while a
        // prep for them runs: on the first meeting ahead, else as a block.
        const bool prepOffered = prep::canPrepPerson(model_, person.email, person.domain) ||
                                 prep::preppingIn(model_, PrepTarget::forPerson(person)).has_value();
        // Runs before the sections are put together because the prepSteps block below depends on
        // whether prepSteps_ exists by then. An empty title drops the controls. The steps editor
        // asks for canPrepPerson alone, so a person who is shown controls just because a prep is
        // running gets no editor.
        prepMoved = followPrep(prepOffered ? (ahead.empty() ? QStringLiteral("Prep for ") + name : QStringLiteral("Prep"))
                                           : QString(),
                               prep::canPrepPerson(model_, person.email, person.domain));
        if (!ahead.empty()) {
            QVariantList rows;
            const TextList own = allOwnAddresses(model_);
            for (size_t i = 0; i < ahead.size(); ++i) {
                const Meeting& meeting = ahead[i];
                // Join and prep belong to the first row alone, since join() acts on firstMeeting_
                // and there is one set of prep controls for the page.
                const bool first = i == 0;
                rows << QVariantMap{{QStringLiteral("title"), meeting.title},
                                    {QStringLiteral("when"), meetingWhen(meeting.start, now, calendar)},
                                    {QStringLiteral("others"), othersLine(meeting, own, locale).value_or(QString())},
                                    {QStringLiteral("join"), first && joinVisible(meeting, now)},
                                    {QStringLiteral("joinText"), QStringLiteral("Join")},
                                    {QStringLiteral("joinHelp"), shownLinkHelp(QStringLiteral("Open the link to join this meeting"),
                                                                               meeting.joinURL)},
                                    {QStringLiteral("prep"), first && prepOffered}};
            }
            // Kept as a copy, so that join() acts on the meeting whose row was drawn.
            firstMeeting = ahead.front();
            sections << section("meetings", "meetings",
                                ahead.size() == 1 ? QStringLiteral("Next meeting") : QStringLiteral("Coming up"),
                                std::move(rows));
        }
        // The rows are empty because the block is drawn from the prep_ object. With a meeting
        // ahead, the same controls stand on its row instead.
        if (ahead.empty() && prepOffered) sections << section("prep", "prep", QString(), {});
        if (static_cast<const chat::PersonChatSectionModel*>(chat_)->shown())
            sections << section("chat", "chat", QString(), {});
        const std::vector<Loop> youOwe = with.youOwe();
        const std::vector<Loop> promised = with.theyPromised();
        const std::vector<Loop> waits = with.plainWaits();
        if (!youOwe.empty()) sections << itemSection(model_, "owe", QStringLiteral("You owe ") + name, youOwe, now);
        if (!promised.empty()) sections << itemSection(model_, "promised", name + QStringLiteral(" promised you"), promised, now);
        if (!waits.empty()) sections << itemSection(model_, "waits", QStringLiteral("Waiting on ") + name, waits, now);
        if (!with.toRaise.empty()) sections << itemSection(model_, "raise", QStringLiteral("To bring up"), with.toRaise, now);
        if (!with.snoozed.empty()) sections << itemSection(model_, "later", QStringLiteral("Later"), with.snoozed, now);

        std::vector<list::EarlierExchange> exchanges;
        // Stays empty for a company, whose entries then all appear under "Lately".
        if (!person.domain)
            exchanges = list::earlierExchanges({}, with.recent, QString(), now, kPageExchanges,
                                               [](const Loop&) { return std::optional<QString>(); });
        if (!exchanges.empty()) {
            QVariantList rows;
            for (const list::EarlierExchange& e : exchanges) {
                // The case is tested before the payload is read as a QUuid further down, because
                // that type belongs to openThread. Exchanges that open something else, or nothing,
                // get an empty thread, which openThread() ignores.
                const bool opens = e.opens && e.opens->which() == PanelTouch::Case::openThread;
                QVariantMap row = logoOf(logoAsset(e.source));
                row.insert({{QStringLiteral("title"), e.title},
                            {QStringLiteral("snippet"), e.snippet},
                            {QStringLiteral("ago"), shortAgo(e.at, now)},
                            {QStringLiteral("spoken"), spokenRow({e.title, e.snippet, shortAgo(e.at, now)})},
                            {QStringLiteral("thread"), opens ? uuidText(e.opens->payload<QUuid>()) : QString()},
                            {QStringLiteral("help"), opens ? QStringLiteral("Open the conversation where you wrote it")
                                                           : QString()}});
                rows << row;
            }
            sections << section("exchanges", "exchanges", QStringLiteral("Last exchanges"), std::move(rows));
        }
        // Filled by awaitMeetingsTogether, so the block is missing while the store is being asked
        // and appears with the refresh that follows the answer.
        if (!together_.empty()) {
            QVariantList rows;
            for (const MeetingRecord& record : together_)
                rows << QVariantMap{{QStringLiteral("id"), record.id},
                                    {QStringLiteral("title"), record.title},
                                    {QStringLiteral("when"), windows::dayTimeLabel(record.start, now, calendar)},
                                    {QStringLiteral("help"), QStringLiteral("Open the notes from ") + record.title}};
            sections << section("together", "together", QStringLiteral("Meetings together"), std::move(rows));
        }
        // The notes about a person, while they are read and once found.
        if (!person.domain) {
            const TextMap<MeetingNotes>& held = dayState(model_).meetingNotes();
            const auto notes = held.find(meetings::personNotesKey(person.email, person.name));
            // Any other kind of result leaves the block out, as does having no entry under this
            // person's key.
            if (notes != held.end() && (notes->second.kind == MeetingNotes::Kind::found ||
                                        notes->second.kind == MeetingNotes::Kind::reading)) {
                // The notes go into the standing object and not into the section, whose rows stay
                // empty. Going from reading to found therefore leaves the sections equal, yet the
                // new notes are handed over here before the comparison can end the refresh.
                notes_->setNotes(notes->second);
                sections << section("notes", "notes", QString(), {});
            }
        }
        // Each file gives one row in the same order, because openFile() receives the row's place
        // and uses it as an index into this list. Leaving a file out here would make later rows
        // open the wrong one.
        if (!files_->files().empty()) {
            QVariantList rows;
            for (const DriveFile& file : files_->files())
                rows << QVariantMap{{QStringLiteral("id"), file.id},
                                    {QStringLiteral("text"), file.name + kPageDot + DriveFile::kindLabel(file.mimeType)},
                                    {QStringLiteral("opens"), secureWebLink(file.link).has_value()},
                                    {QStringLiteral("help"), shownLinkHelp(QStringLiteral("Open it in Google Drive"), file.link)}};
            sections << section("drive", "drive", QStringLiteral("Shared in Drive"), std::move(rows));
        }
        if (prepSteps_) sections << section("prepSteps", "prepSteps", QString(), {});
        // Needs the exchanges worked out above, so that an entry shown there is not listed a
        // second time.
        const std::vector<Activity> lately = latelyEntries(with.recent, exchanges);
        if (!lately.empty()) {
            QVariantList rows;
            for (const Activity& entry : lately) {
                QVariantMap row = logoOf(entryLogo(entry));
                row.insert({{QStringLiteral("id"), entry.id},
                            {QStringLiteral("symbol"), entry.symbol()},
                            {QStringLiteral("headline"), entry.pageLine(person.domain)},
                            {QStringLiteral("title"), entry.title},
                            {QStringLiteral("ago"), shortAgo(entry.at, now)},
                            {QStringLiteral("spoken"),
                             spokenRow({entry.pageLine(person.domain), entry.title, shortAgo(entry.at, now)})}});
                rows << row;
            }
            sections << section("lately", "lately", QStringLiteral("Lately"), std::move(rows));
        }
        // Asks the ledger and the meetings, not the sections built so far, so this line can stand
        // together with a prep, chat or Drive block.
        if (ahead.empty() && with.isEmpty())
            sections << section("empty", "empty", QStringLiteral("Nothing open with ") + name, {});
    } else {
        // Drops the controls and the editor of the person shown before. Neither is made for an
        // empty title and false, so person_ is not read there.
        prepMoved = followPrep(QString(), false);
    }
    // Compared field by field, so a field added to Header must be added here too, or a change in
    // it alone would not be announced. Meetings together and files need no test of their own, as
    // their rows are part of the sections.
    const bool same = header.photo == header_.photo && header.logo == header_.logo &&
                      header.logoInk == header_.logoInk && header.subtitle == header_.subtitle &&
                      header.where == header_.where && header.compose == header_.compose &&
                      header.priority == header_.priority && sections == sections_ &&
                      showsKeyHint == showsKeyHint_ && firstMeeting == firstMeeting_;
    // prepMoved counts because the prep objects are not part of the comparison: the view must read
    // the new pointers once the old objects have been deleted.
    if (same && !force && !prepMoved) return;
    header_ = std::move(header);
    sections_ = std::move(sections);
    // The blocks follow the stored sections, and changed comes after every member is set, so
    // whoever reads the page on that signal finds it all from the same refresh.
    blocks_->follow(sections_);
    showsKeyHint_ = showsKeyHint;
    firstMeeting_ = std::move(firstMeeting);
    emit changed();
}

QString PersonPageModel::nameHelp() const {
    if (!person_) return {};
    if (person_->email) return *person_->email;
    if (person_->domain) return *person_->domain;
    return person_->name;
}

QString PersonPageModel::whereAccessible() const {
    // Just the first of the lines is spoken, and the test for an empty list must come before
    // front().
    return header_.where.isEmpty() ? QString() : QStringLiteral("Where things stand: ") + header_.where.front();
}

QString PersonPageModel::writeText() const {
    return person_ ? QStringLiteral("Write to ") + person_->firstName() : QString();
}

QString PersonPageModel::writeHelp() const {
    return person_ ? QStringLiteral("A new email to ") + person_->firstName() + QStringLiteral(", in Gmail") : QString();
}

QString PersonPageModel::moreHelp() const {
    return priority() ? QStringLiteral("Put first: their cards come first, and more of what they send shows")
                      : QStringLiteral("More");
}

QString PersonPageModel::moreAccessible() const {
    return priority() ? QStringLiteral("More. Put first") : QStringLiteral("More");
}

QString PersonPageModel::moreItemText() const {
    if (!person_) return {};
    if (priority()) return QStringLiteral("Back among everyone");
    const QString who = person_->domain ? QStringLiteral("everyone at ") + person_->name : person_->firstName();
    return QStringLiteral("Put ") + who + QStringLiteral(" first");
}

QString PersonPageModel::keyHint() {
    return QStringLiteral("Click anything to open it here · ↑↓ between people · ↩ opens what's here · Esc goes back");
}

void PersonPageModel::write() {
    if (header_.compose) openSecureLink(header_.compose);
}

void PersonPageModel::togglePriority() {
    if (!person_) return;
    // A copy, so that the change below works with one person throughout, even if altering the
    // settings leads back into this page.
    const Person person = *person_;
    coreState(model_).mutatePrefs([&](Preferences& prefs) {
        // Decided from the settings being changed, not from header_.priority, which dates from the
        // last refresh.
        const TextList matching = list::matchingKeys(person, prefs.priorityPeople);
        if (matching.empty())
            prefs.priorityPeople.push_back(person.key());
        else
            std::erase_if(prefs.priorityPeople,
                          [&](const QString& key) { return std::ranges::find(matching, key) != matching.end(); });
    });
}

// Looks in a freshly made ledger, so an item that has gone since the row was drawn gives nothing
// and a click on it does nothing. The item is returned as a copy because the ledger ends with this
// call.
std::optional<Loop> PersonPageModel::shownItem(const QString& id) const {
    if (!person_) return std::nullopt;
    const PersonLedger with = ledger(model_, *person_);
    for (const std::vector<Loop>* list : {&with.owe, &with.promised, &with.waitingOn, &with.toRaise, &with.snoozed})
        for (const Loop& loop : *list)
            if (loop.id == id) return loop;
    return std::nullopt;
}

void PersonPageModel::openItem(const QString& id) {
    if (const std::optional<Loop> loop = shownItem(id)) openPageItem(model_, *loop);
}

QObject* PersonPageModel::contextMenu(const QString& id) {
    const std::optional<Loop> loop = shownItem(id);
    if (!loop) return nullptr;
    // Deleted later and not at once, because the old menu may still be in the middle of handling
    // an event. The QPointer turns null by itself once that menu is gone.
    if (contextMenu_) contextMenu_->deleteLater();
    // The action keeps the id and not the item, so openItem looks it up again when the entry is
    // chosen, perhaps long after the menu was made.
    contextMenu_ = new ItemContextMenu(model_, *loop, [this, id] { openItem(id); }, this);
    return contextMenu_;
}

void PersonPageModel::join() {
    // Visibility is asked again with the present clock, since the row's button was decided at the
    // last refresh and the meeting's time may have passed since.
    if (firstMeeting_ && joinVisible(*firstMeeting_, coreState(model_).exactNow) &&
        mayJoinCall(model_, *firstMeeting_))
        openSecureLink(firstMeeting_->joinURL);
}

void PersonPageModel::openThread(const QString& entry) {
    // An empty or malformed text gives a null id, which covers the exchange rows that carry no
    // thread.
    const QUuid uuid = QUuid::fromString(entry);
    if (!uuid.isNull()) list::openActivityOriginal(model_, uuid);
}

void PersonPageModel::openMeeting(const QString& id) {
    // Accepts only an id among the meetings listed now, so a row left from an earlier person opens
    // nothing.
    if (std::ranges::any_of(together_, [&](const MeetingRecord& r) { return r.id == id; }))
        meetings::openMeeting(model_, id);
}

bool PersonPageModel::followPrep(const QString& title, bool steps) {
    bool moved = false;
    const QString key = person_ ? person_->key() : QString();
    // Key and title together decide whether the controls are still right. When a first meeting
    // appears, "Prep for" and the name becomes "Prep" and they are made anew; while both stay the
    // same, the objects and whatever state they hold survive each refresh.
    const QString prepFor = title.isEmpty() ? QString() : key + u'\n' + title;
    if (prepFor != prepFor_) {
        delete prep_;
        prep_ = prepFor.isEmpty() ? nullptr
                                  : new PrepControlsModel(model_, PrepTarget::forPerson(*person_), title, this);
        prepFor_ = prepFor;
        moved = true;
    }
    // Goes by the person's key without the title, so the editor stays in place when a meeting
    // coming or going remakes the controls above.
    const QString stepsFor = steps ? key : QString();
    if (stepsFor != stepsFor_) {
        delete prepSteps_;
        prepSteps_ = stepsFor.isEmpty() ? nullptr : new PrepStepsEditorModel(model_, *person_, false, this);
        stepsFor_ = stepsFor;
        moved = true;
    }
    return moved;
}

void PersonPageModel::openFile(int index) {
    const std::vector<DriveFile>& files = files_->files();
    // The negative test comes first because -1 turned into size_t would be a huge number. The
    // upper bound matters too, as the list may have been loaded again since the row was drawn.
    if (index >= 0 && size_t(index) < files.size()) openSecureLink(files[size_t(index)].link);
}

QString PersonPageModel::fittingPart(const QString& title, const QStringList& parts, double width) const {
    // Every item row asks; the measures are made again only when the
    // application's font changes.
    const QFont base = QGuiApplication::font();
    // The kept base font tells whether the measures are still right. The cache is mutable because
    // this const method fills it on first use.
    if (!rowFonts_ || rowFonts_->base != base) {
        QFont titleFont = base;
        titleFont.setPointSizeF(13.5);
        titleFont.setWeight(QFont::DemiBold);
        QFont partFont = base;
        partFont.setPointSizeF(13);
        rowFonts_.emplace(RowFonts{base, QFontMetricsF(titleFont), QFontMetricsF(partFont)});
    }
    const double titleWidth = rowFonts_->title.horizontalAdvance(title);
    // With a title 200 wide and 300 to fill, a part may take up to 90 after the fixed 10: a whole
    // line of 140 is passed over and its first part of 70 is returned. The parts must come longest
    // first, as itemRow lists them, for the fullest fitting text to win.
    for (const QString& part : parts)
        if (titleWidth + 10 + rowFonts_->part.horizontalAdvance(part) <= width) return part;
    return {};
}

} // namespace brx::people
