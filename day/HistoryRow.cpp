/*
 * Turns one activity log entry into the texts, icon and actions that a history row shows. Data
 * runs one way: historyRowFacts reads what depends on the model, historyRow combines those facts
 * with the entry without touching the model, and historyMenuEntries works from the finished row.
 * The menu therefore offers bringing back, opening and the person only when the row itself has
 * that action. historyMenuCopyText goes back to the entry, because the text it copies is not a
 * field of the row.
 */
#include "day/HistoryRow.h"

#include "data/HistoryUndo.h"
#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"
#include "model/LoopProperties.h"
#include "model/records/FirstName.h"
#include "model/records/Moment.h"
#include "ui/SourceLogos.h"

#include <QLocale>

namespace brx {

namespace {

using Kind = Activity::Kind;

bool isSentKind(Kind kind) { return kind == Kind::replied || kind == Kind::nudged; }

// Shared by detailLineOf and historyRow, so that the flag for the monospaced line and the line's
// content follow the same condition. An allowed or denied entry without a text falls through to
// the other detail lines.
bool showsCommand(const Activity& entry) {
    return (entry.kind == Kind::allowed || entry.kind == Kind::denied) && entry.text;
}

// Folds an empty text into no text, so that historyRow adds no blank detail block for it.
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? text : std::nullopt;
}

// The order of the checks decides. A command comes before the coding agent case, so an allowed
// entry with text "npm test" and place "api" reads "npm test" when closed. Opened, it reads "api",
// because the command then has its own detail block.
std::optional<QString> detailLineOf(const Activity& entry, bool expanded) {
    if (showsCommand(entry))
        return expanded ? entry.place : entry.text;
    if (isCodingAgent(entry.source))
        return entry.place ? entry.title + QStringLiteral(" · ") + *entry.place : entry.title;
    // The text comes before the title and empty parts drop out together with their separator:
    // "Paid" and "Invoice 12" give "Paid · Invoice 12", an empty text gives "Invoice 12", and two
    // empty parts give no line.
    if (entry.kind == Kind::closedOnItsOwn) {
        QStringList parts;
        for (const QString& part : {entry.text.value_or(QString()), entry.title})
            if (!part.isEmpty())
                parts << part;
        return parts.isEmpty() ? std::nullopt : std::optional(parts.join(QStringLiteral(" · ")));
    }
    return entry.title.isEmpty() ? std::nullopt : std::optional(entry.title);
}

// For a sent entry with place "Ana" the line is "Sent", the moment, then " · Ana" for Slack or "
// from Ana" otherwise. Other kinds show the bare moment, even when they have a place. The list
// suffix comes last for both.
QString statusLineOf(const Activity& entry, bool onList, const Calendar& calendar) {
    // The calendar supplies only the time zone; the locale is the application's default one.
    const QString moment = zonedSkeletonText(entry.at, QStringLiteral("EEEMMMdjmm"), QLocale(), calendar.timeZone);
    QString line = moment;
    if (isSentKind(entry.kind)) {
        line = QStringLiteral("Sent ") + moment;
        if (entry.place)
            line += (entry.slack ? QStringLiteral(" · ") : QStringLiteral(" from ")) + *entry.place;
    }
    if (onList)
        line += QStringLiteral(" · In your list now");
    return line;
}

} // namespace

// A set domain selects the full name. Without one, a missing address goes to firstName as an empty
// string.
QString day::historyShownName(const Person& person) {
    if (person.domain)
        return person.name;
    return firstName(person.name, person.email.value_or(QString()));
}

// The result is a snapshot. List membership and the glass setting can change later, so the facts
// have to be taken again whenever the row is rebuilt. An entry without a card leaves `person`
// unset, and historyRow then offers no person action.
day::HistoryRowFacts day::historyRowFacts(const AppModel& model, const Activity& entry) {
    HistoryRowFacts facts;
    facts.canBringBack = data::canBringBack(model, entry);
    facts.onList = data::isOnList(model, entry);
    facts.canOpenOriginal = data::canOpenOriginal(model, entry);
    if (entry.card)
        facts.person = entry.card->person();
    facts.glassSea = list::usesGlassSea(model);
    return facts;
}

day::HistoryRowInfo day::historyRow(const Activity& entry, bool expanded, const HistoryRowFacts& facts,
                                    const Calendar& calendar) {
    HistoryRowInfo row;
    // A person's initials carry the kind as a badge; a group, an agent or
    // nobody shows the kind itself.
    // In the glass look the logo of where it came from, badged, comes first.
    std::optional<LogoAsset> logo;
    // The card's own logo wins over the logo of the entry's source. Both lookups can come back
    // empty, in which case the avatar choice below applies as it does outside the glass look.
    if (facts.glassSea) {
        if (entry.card)
            logo = logoAsset(*entry.card);
        if (!logo)
            logo = logoAsset(entry.source);
    }
    if (logo)
        row.icon = HistoryIcon{entry.counterpart, {}, entry.symbol(), logo->asset, logo->ink};
    else
        row.icon = entry.namesPerson() ? HistoryIcon{entry.counterpart, {}, entry.symbol(), {}, false}
                                       : HistoryIcon{entry.counterpart, entry.symbol(), {}, {}, false};
    row.sentence = entry.sentence();
    row.detailLine = detailLineOf(entry, expanded);
    // Opened, the second line holds the place instead of the command, so the flag has to go off
    // with it.
    row.detailIsCommand = showsCommand(entry) && !expanded;
    row.statusLine = statusLineOf(entry, facts.onList, calendar);

    using D = HistoryDetail::Kind;
    // An entry that doesn't say whether it was judged counts as not judged and gets no note.
    if (entry.kind == Kind::closedOnItsOwn && entry.judged.value_or(false))
        row.details.push_back({D::readingNote, QStringLiteral("Brenvix's reading of what came in. Bring it back if "
                                                              "that's wrong.")});
    if (entry.card) {
        // Trimming serves only the test, so that a reason of nothing but spaces adds no block; the
        // stored reason is shown untrimmed.
        if (!trimmedText(entry.card->why).isEmpty())
            row.details.push_back({D::why, entry.card->why});
        if (const std::optional<QString> snippet = entry.card->snippet())
            row.details.push_back({D::snippet, *snippet});
    }
    // The text of an entry that closed on its own is left out here because detailLineOf already
    // shows it, apart from coding agent entries, whose line is the title and place.
    if (entry.kind != Kind::closedOnItsOwn) {
        if (const std::optional<QString> text = nonEmpty(entry.text)) {
            switch (entry.kind) {
            case Kind::replied:
            case Kind::nudged: row.details.push_back({D::sentText, *text}); break;
            case Kind::allowed:
            case Kind::denied: row.details.push_back({D::command, *text}); break;
            case Kind::answered:
                row.details.push_back({D::answered, QStringLiteral("You chose “") + *text + QStringLiteral("”")});
                break;
            default: row.details.push_back({D::plain, *text}); break;
            }
        }
    }

    using A = HistoryAction::Id;
    const QString tint = QStringLiteral("paperAliasColorA");
    // The tool tip dereferences allowedRule, so this relies on canRemoveRule being true only for
    // an entry that has one.
    if (data::canRemoveRule(entry))
        row.actions.push_back({A::removeRule, QStringLiteral("Remove the rule"), tint,
                               QStringLiteral("Take ") + entry.allowedRule->rule +
                                   QStringLiteral(" back out of the project's .claude/settings.local.json, so Claude "
                                                  "Code asks again")});
    if (facts.canBringBack)
        row.actions.push_back(
            {A::bringBack, QStringLiteral("Bring back"), tint, QStringLiteral("Put this back in your list, at the front")});
    // The label chosen here is also the menu's, since historyMenuEntries copies it from the
    // action.
    if (facts.canOpenOriginal)
        row.actions.push_back(entry.slack ? HistoryAction{A::openOriginal, QStringLiteral("Open in Slack"), {},
                                                          QStringLiteral("Open this conversation in Slack")}
                                          : HistoryAction{A::openOriginal, QStringLiteral("Open in Gmail"), {},
                                                          QStringLiteral("Open this thread in Gmail in your browser")});
    if (isSentKind(entry.kind) && entry.text)
        row.actions.push_back(
            {A::copy, QStringLiteral("Copy"), {}, QStringLiteral("Copy what was sent to the clipboard")});
    // The closing `true` sets secondGroup, which lets this long label move to a line of its own.
    if (entry.card && facts.person) {
        const QString name = historyShownName(*facts.person);
        row.actions.push_back({A::openPerson, QStringLiteral("Everything with ") + name, {},
                               QStringLiteral("See what you owe ") + name +
                                   QStringLiteral(", what you're waiting on, and what you did together"),
                               true});
    }

    // Being expanded is tested first, so an open row of a sent entry says "Hide the details" and
    // not the wording about what was sent.
    row.toolTip = expanded               ? QStringLiteral("Hide the details")
                  : isSentKind(entry.kind) ? QStringLiteral("Show exactly what was sent")
                                           : QStringLiteral("Show the details");
    row.accessibilityHint = expanded ? QStringLiteral("Hides the details") : QStringLiteral("Shows the details");
    return row;
}

std::vector<RowMenuEntry> day::historyMenuEntries(const HistoryRowInfo& row, bool expanded) {
    using M = HistoryMenuActions;
    std::vector<RowMenuEntry> entries{
        RowMenuEntry::item(expanded ? QStringLiteral("Hide the details") : QStringLiteral("Show the details"), M::toggle)};
    // The pointer returned leads into row.actions, so it is valid only while the row is unchanged;
    // null means that the row doesn't offer the action.
    const auto offered = [&](HistoryAction::Id id) -> const HistoryAction* {
        for (const HistoryAction& a : row.actions)
            if (a.id == id)
                return &a;
        return nullptr;
    };
    if (offered(HistoryAction::Id::bringBack))
        entries.push_back(RowMenuEntry::item(QStringLiteral("Bring back"), M::bringBack));
    // The divider needs no condition, because "Copy" below is added for every row and so something
    // follows it.
    entries.push_back(RowMenuEntry::divider());
    if (const HistoryAction* open = offered(HistoryAction::Id::openOriginal))
        entries.push_back(RowMenuEntry::item(open->label, M::openOriginal));
    if (const HistoryAction* person = offered(HistoryAction::Id::openPerson))
        entries.push_back(RowMenuEntry::item(person->label, M::openPerson));
    // Unlike the row's own copy action, which needs a sent text, this one is present for every
    // kind; historyMenuCopyText supplies the fitting text.
    entries.push_back(RowMenuEntry::item(QStringLiteral("Copy"), M::copy));
    return entries;
}

QString day::historyMenuCopyText(const Activity& entry) {
    if (isSentKind(entry.kind))
        return entry.text.value_or(entry.sentence());
    QStringList parts;
    // The two parts go on separate lines, and an empty one leaves no blank line behind.
    for (const QString& part : {entry.sentence(), entry.title})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char('\n'));
}

} // namespace brx
