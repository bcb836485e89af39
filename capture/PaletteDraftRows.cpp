/*
 * Makes the palette rows that depend on the focused item's draft and on what a typed line can be
 * read as. `draftRows` finds the focused item on the list and offers the ready rewrites, a rewrite
 * with the typed words, and editing by hand. `typedLineRows` tries its readings in a fixed order,
 * where a rule, a wait or a reminder ends the reading, while a calendar plan and things owed can
 * stand side by side. Both only build rows: what a row does is carried in its command, and nothing
 * in the model is changed here.
 */
#include "capture/PaletteDraftRows.h"

#include "ai/AIClients.h"
#include "ai/Drafter.h"
#include "ai/WritingRules.h"
#include "capture/PaletteRows.h"
#include "day/CalendarPlan.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/PersonStanding.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "model/records/PromiseLens.h"
#include "triage/OwedLines.h"
#include "triage/Reminder.h"
#include "triage/WaitPhrases.h"

#include <QLocale>
#include <optional>
#include <vector>

namespace brx::capture {

namespace {

const QString kRewriteSymbol = QStringLiteral("wand.and.stars");

// These rows have no key, so `PaletteItem::id` falls back to the title. Titles of draft rows must
// therefore differ from each other.
PaletteItem draftRow(QString title, QString subtitle, QString symbol, PaletteItem::Command command) {
    return PaletteItem{
        .group = PaletteItem::Group::draft,
        .title = std::move(title),
        .subtitle = std::move(subtitle),
        .symbol = std::move(symbol),
        .person = std::nullopt,
        .command = std::move(command),
        .key = std::nullopt,
    };
}

// The reminder row of a line read as a reminder tied to one of `people`:
// its `what`, "When Ann next writes" (or "When you next meet Ann"),
// "bubble.left", the person, `remind` and "remind:" + the person's key.
std::optional<PaletteItem> reminderRow(QStringView text, const std::vector<Person>& people) {
    // The parser gets the known people because a reminder is tied to one of them; a line it can't
    // read that way gives no row.
    const std::optional<Reminder> reminder = Reminder::parse(text, people);
    if (!reminder)
        return std::nullopt;
    return PaletteItem{
        .group = PaletteItem::Group::remember,
        .title = reminder->what,
        .subtitle = upperFirst(Reminder::whenPhrase(reminder->moment, reminder->person.name)),
        .symbol = QStringLiteral("bubble.left"),
        .person = reminder->person.name,
        .command = palette::Remind{*reminder},
        .key = QStringLiteral("remind:") + reminder->person.key(),
    };
}

} // namespace

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference. Titles and instructions are read as UTF-8.
const std::vector<ReadyRewrite>& readyRewrites() {
    static const std::vector<ReadyRewrite> rewrites = {
        {"Make it shorter", "Make it shorter. Keep every fact and question."},
        {"Make it warmer", "Make it warmer and more personal, without getting longer."},
        {"Make it more formal", "Make it more formal and polished."},
        {"Say no, politely", "Turn it into a polite, clear no, with a short reason or an alternative if the "
                             "thread suggests one."},
    };
    return rewrites;
}

DraftRows draftRows(AppModel& model, const QStringList& words, QStringView query) {
    DraftRows rows;
    const std::optional<QString> focused = coreState(model).focusedLoopID();
    if (!focused) return rows;
    // `listLoops` returns the loops by value and `item` below refers into this copy, so `listed`
    // has to live as long as `item` is used.
    const std::vector<Loop> listed = listLoops(model);
    const auto it =
        std::find_if(listed.begin(), listed.end(), [&](const Loop& l) { return l.id == *focused; });
    if (it == listed.end()) return rows;
    const Loop& item = *it;
    const bool draftKind =
        item.kind == Loop::Kind::reply || item.kind == Loop::Kind::followUp || item.kind == Loop::Kind::recap;
    // A due plan hides the draft rows even when the focused item has a draft.
    if (!draftKind || !item.draft || isPlanDue(model)) return rows;
    // Shared by the rows below as their subtitle: "Recap of Ann" for a recap, "Draft to Ann" for a
    // reply or follow-up.
    const QString line =
        (item.kind == Loop::Kind::recap ? QStringLiteral("Recap of ") : QStringLiteral("Draft to ")) +
        firstName(item.counterpart, QString());

    if (ai::drafter(model)) {
        bool matched = false;
        // With nothing typed every title matches and all four are offered. "shorter" leaves one,
        // and "make it" leaves the three whose titles contain both words.
        for (const ReadyRewrite& rewrite : readyRewrites()) {
            const QString title = QString::fromUtf8(rewrite.title);
            if (!containsEveryWord(title, words)) continue;
            matched = true;
            rows.front.push_back(draftRow(title, line, kRewriteSymbol,
                                          palette::Rewrite{item.id, QString::fromUtf8(rewrite.instruction)}));
        }
        if (!words.isEmpty() && !matched) {
            // The instruction is taken from the query and not from `words`, which are lower-cased,
            // so names and capitals reach the model as typed.
            const QString instruction = query.trimmed().toString();
            rows.trailing =
                draftRow(QStringLiteral("Rewrite: \u201C") + instruction + QStringLiteral("\u201D"), line,
                         kRewriteSymbol, palette::Rewrite{item.id, instruction});
        }
    } else if (containsEveryWord(u"rewrite draft with ai make it shorter warmer more formal say no politely",
                                 words)) {
        // Without a drafter, one row stands for all the rewrites and leads to the settings. The
        // text tested above gathers their words, so "warmer" or "formal" still brings it up.
        rows.front.push_back(draftRow(QStringLiteral("Rewrite with AI"),
                                      QStringLiteral("Add your OpenAI key in Settings \u2192 Advanced"),
                                      kRewriteSymbol, palette::OpenSettings{}));
    }
    // Editing by hand needs no drafter, so this row is offered in both cases, and also when
    // nothing is typed.
    if (containsEveryWord(u"edit draft by hand", words))
        rows.front.push_back(draftRow(QStringLiteral("Edit draft"), line, QStringLiteral("pencil"),
                                      palette::EditDraft{item.id}));
    return rows;
}

// The readings go from the most specific to the loosest, and the first three return at once, so
// that a line read as a rule is not offered as a task as well. Changing the order changes what an
// ambiguous line means.
TypedLineRows typedLineRows(AppModel& model, QStringView query, const QStringList& words) {
    TypedLineRows out;
    const qsizetype n = words.size();
    // A key is required here because the titles follow the typed text. With a fixed key such as
    // "teach" or "plan", the row stays the same row for the palette while the user goes on typing.
    const auto remember = [](QString title, QString subtitle, QString symbol, std::optional<QString> person,
                             PaletteItem::Command command, QString key) {
        return PaletteItem{
            .group = PaletteItem::Group::remember,
            .title = std::move(title),
            .subtitle = std::move(subtitle),
            .symbol = std::move(symbol),
            .person = std::move(person),
            .command = std::move(command),
            .key = std::move(key),
        };
    };

    // The rule is tried before the word count is looked at, so the length limits below don't apply
    // to it.
    if (const std::optional<QString> rule = ruleFromInstruction(query)) {
        out.rows.push_back(remember(*rule, QStringLiteral("For every draft from now on"),
                                    QStringLiteral("text.badge.checkmark"), std::nullopt,
                                    palette::Teach{*rule}, QStringLiteral("teach")));
        out.ends = true;
        return out;
    }
    if (n < 2) return out;

    // Gathered only after the short lines have left. The same people, instant and calendar serve
    // the readings below, so that they agree on who and when is meant.
    const std::vector<Person> people = list::knownPeople(model);
    const Timestamp now = coreState(model).exactNow;
    const Calendar calendar = Calendar::current();
    // A wait takes at least four words and a reminder at least three, so a three-word line skips
    // this reading and goes straight to the reminder.
    if (n >= 4) {
        if (const std::optional<triage::WaitFor> wait =
                triage::WaitFor::parse(query, people, now, calendar)) {
            const QString name = wait->person.firstName();
            // The weekday is that of the morning on which the nudge falls, not of `wait->by`
            // itself, and is worked out in the calendar's own time zone.
            const QString weekday = zonedSkeletonText(nextMorningAtNine(wait->by, calendar),
                                                      QStringLiteral("EEEE"), QLocale(), calendar.timeZone);
            out.rows.push_back(
                remember(QStringLiteral("Wait on ") + name + QStringLiteral("'s answer"),
                         QStringLiteral("Nudge ready ") + weekday + QStringLiteral(" morning unless ") +
                             name + QStringLiteral(" writes"),
                         QStringLiteral("hourglass"), wait->person.name, palette::WaitFor{*wait},
                         QStringLiteral("wait:") + wait->person.key()));
            out.ends = true;
            return out;
        }
    }
    if (n >= 3) {
        if (std::optional<PaletteItem> row = reminderRow(query, people)) {
            out.rows.push_back(std::move(*row));
            out.ends = true;
            return out;
        }
    }
    // Neither a plan nor things owed set `ends`: one line can give a plan row followed by one row
    // for each thing owed, and the user picks the reading.
    if (const std::optional<day::CalendarPlan> plan = day::CalendarPlan::parse(query, now, calendar))
        out.rows.push_back(remember(plan->title, day::planLine(*plan, now, calendar),
                                    QStringLiteral("calendar.badge.plus"), std::nullopt, palette::Plan{*plan},
                                    QStringLiteral("plan")));
    for (const Owed& owed : Owed::parse(query, people, false))
        out.rows.push_back(owedRow(owed));
    return out;
}

} // namespace brx::capture
