/*
 * Works out what a card's head row says from an item, the model's preferences and the card's
 * context: avatar, badge, name line, origin words, due word and trailing part. The functions keep
 * no state and return fresh values, so a caller asks again once the item or the context has
 * changed. Several are chains of early returns, where the order of the tests decides which rule
 * wins when more than one fits.
 */
#include "card/CardHead.h"
#include "model/records/DueDates.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "model/AccountTag.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/FirstName.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "model/records/ShortLabels.h"
#include "ui/CardSources.h"
#include "ui/SourceLogos.h"

#include <cmath>
#include <optional>
#include <vector>

namespace brx::list {

QString personWord(const Person& person) {
    if (person.domain)
        return person.name;
    return firstName(person.name, person.email.value_or(QString()));
}

CardAvatar cardAvatar(const Loop& loop, const AppModel& model) {
    if (loop.connector)
        return {loop.connector->name, loop.connector->symbol, std::nullopt};
    // The name here comes from the preferences, not from the counterpart. A name that is blank
    // after trimming takes the person symbol, since it has no letters to make initials from.
    if (loop.promiseForMe()) {
        const QString name = trimmedText(coreState(model).prefs().firstName);
        return {name, name.isEmpty() ? std::optional<QString>(QStringLiteral("person.fill")) : std::nullopt,
                std::nullopt};
    }
    CardAvatar avatar{shownCounterpart(loop, *namesByAddressTable(model)), std::nullopt, std::nullopt};
    if (loop.isFromCodingAgent())
        avatar.symbol = QStringLiteral("terminal");
    // Symbol and photo are set independently, so a coding agent's item that has a photo carries
    // both outside the classic look.
    if (loop.photo && !coreState(model).prefs().classicLook) avatar.photo = loop.photo->text;
    return avatar;
}

HeadBadge headBadge(const Loop& loop, const CardContext& context) {
    // A logo needs the glass sea, the final list and a logo asset together; lacking one of them,
    // the tests below decide. With a photo the logo is a badge on it; without one, or for a coding
    // agent, it stands alone.
    if (context.glassSea && context.finalList && logoAsset(loop))
        return !loop.isFromCodingAgent() && loop.photo ? HeadBadge::logoBadge : HeadBadge::logoAlone;
    if (loop.isFromCodingAgent() || loop.connector)
        return HeadBadge::none;
    return HeadBadge::kind;
}

TitleBlock titleBlock(const CardContext& context) {
    // Tested before the selection, so a row of the final list that is selected but not focused
    // keeps its ask lines.
    if (context.finalList && !context.isFocused)
        return TitleBlock::finalAsk;
    if (context.isFocused || context.isSelected)
        return TitleBlock::title;
    return TitleBlock::ask;
}

QString headName(const Loop& loop, const TextMap<QString>& namesByAddress) {
    return kindLabel(loop, shownCounterpart(loop, namesByAddress));
}

std::optional<QString> whereFrom(const Loop& loop, const AppModel& model) {
    const bool isPromise = loop.kind == Loop::Kind::promise;
    // Must stand before the next test, which gives none for every promise.
    if (usesGlassSea(model) && coreState(model).prefs().oneList && isPromise && loop.promise &&
        loop.promise->meeting && !loop.promise->meeting->isEmpty())
        return QStringLiteral("from ") + *loop.promise->meeting;
    if (isPromise || loop.kind == Loop::Kind::recap || loop.kind == Loop::Kind::reminder)
        return std::nullopt;
    // A follow-up with a promise ends in this block either way, so its Slack place or account is
    // not looked at.
    if (loop.kind == Loop::Kind::followUp && loop.promise) {
        if (loop.promise->meeting)
            return QStringLiteral("from a meeting");
        return std::nullopt;
    }
    // An empty folder name falls through to the tests below instead of giving a bare "in ".
    if (loop.agent) {
        const QString folder = ui::lastComponent(loop.agent->cwd);
        if (!folder.isEmpty())
            return QStringLiteral("in ") + folder;
    }
    if (loop.slack) {
        // A place "#design" gives "in #design"; a place without the leading # gives "on Slack".
        if (!loop.slack->place.startsWith(u'#'))
            return QStringLiteral("on Slack");
        return QStringLiteral("in ") + loop.slack->place;
    }
    if (const auto label = accountTag(sourcesState(model).googleAccounts(), loop))
        return (loop.kind == Loop::Kind::followUp ? QStringLiteral("from ") : QStringLiteral("to ")) + *label;
    if (loop.source == Loop::Source::github && loop.link)
        if (const auto repo = ui::repository(loop.link->text))
            return QStringLiteral("in ") + *repo;
    return std::nullopt;
}

QString whereFromSpoken(const Loop& loop, const QString& words) {
    if (loop.isFromCodingAgent())
        return words;
    return QStringLiteral("From ") + loop.sourceLabel() + QStringLiteral(", ") + words;
}

QString sourceTagHelp(const Loop& loop, const std::optional<QString>& detail) {
    QString help = QStringLiteral("From ") + loop.sourceLabel();
    if (detail)
        help += QStringLiteral(", ") + *detail;
    return help;
}

std::optional<QString> dueWord(const Loop& loop, const AppModel& model) {
    if (loop.status != Loop::Status::open)
        return std::nullopt;
    return dueDayWord(model, loop);
}

QString dueHelp(const QString& word, const QString& age) {
    // Any word other than exactly "Today" reads as overdue. "Today" with the age "2h" gives "Due
    // today · came 2h ago".
    return (word == QLatin1String("Today") ? QStringLiteral("Due today") : QStringLiteral("Overdue")) +
           QStringLiteral(" · came ") + age + QStringLiteral(" ago");
}

HeadTrailing headTrailing(const Loop& loop, const CardContext& context) {
    // Hand-offs are not among these kinds, so the resting buttons and the steps ring never compete
    // for the same place.
    const bool restingKind = loop.kind == Loop::Kind::reply || loop.kind == Loop::Kind::followUp ||
                             loop.kind == Loop::Kind::review || loop.kind == Loop::Kind::promise;
    if (!context.isFocused && context.hovering && loop.status == Loop::Status::open && restingKind)
        return HeadTrailing::restingButtons;
    if (loop.kind == Loop::Kind::handoff && loop.steps && !loop.steps->empty())
        return HeadTrailing::stepsRing;
    return HeadTrailing::dateArea;
}

std::vector<RestingButton> restingButtons(const Loop& loop, bool glassSea, std::optional<bool> previousItemViewChoice) {
    // A review gets no Later button. An unset view choice counts as not true, so under the glass
    // sea it gets the help that mentions picking a time. A follow-up's button says "Stop waiting"
    // but carries the same done action as the others.
    std::vector<RestingButton> out;
    if (loop.kind != Loop::Kind::review)
        out.push_back({QStringLiteral("clock"),
                       glassSea && previousItemViewChoice != true ? QStringLiteral("Later: back in an hour (S picks a time)")
                                                                  : QStringLiteral("Later: back in an hour (S)"),
                       RestingButton::Action::later});
    if (loop.kind == Loop::Kind::followUp)
        out.push_back({QStringLiteral("xmark"), QStringLiteral("Stop waiting (D)"), RestingButton::Action::done});
    else
        out.push_back({QStringLiteral("checkmark"), QStringLiteral("Done, with Undo (D)"), RestingButton::Action::done});
    return out;
}

StepsCount stepsCount(const Loop& loop) {
    StepsCount count;
    // Without steps the count is 0 of 0. Three steps of which two have a done time give 2 of 3.
    if (!loop.steps)
        return count;
    count.total = qsizetype(loop.steps->size());
    for (const auto& step : *loop.steps)
        if (step.doneAt)
            ++count.done;
    return count;
}

} // namespace brx::list
