/*
 * Builds the extra buttons of a card and runs the one that was pressed. cardExtras chooses and
 * orders them by the card's kind and state, each with its words and a closure that does the work.
 * extrasForView passes only the words to the view, and runExtra later finds the pressed button
 * again by its title. The closures hold the card's id instead of the card, since the card may have
 * changed or gone by the time of the press. Many of them hold the model by reference, so the
 * extras must not outlive it.
 */
#include "list/CardExtraChoices.h"

#include "agents/AgentExtras.h"
#include "agents/CloudRunStop.h"
#include "day/CalendarHolds.h"
#include "day/HoldTime.h"
#include "day/OpenSlots.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CardNames.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/Person.h"
#include "sending/Drafting.h"
#include "sending/FewerFrom.h"
#include "sending/HandOffs.h"
#include "sending/OpenInSource.h"
#include "trackers/FixCards.h"
#include "trackers/LinearCards.h"
#include "triage/Answers.h"
#include "triage/DueChip.h"
#include "triage/NeverFrom.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcCardExtras, "brenvix.card")

CardExtra plainExtra(QString title, QString symbol, QString help, std::function<void()> action,
                     bool animated = false) {
    CardExtra extra;
    extra.title = std::move(title);
    extra.symbol = std::move(symbol);
    extra.help = std::move(help);
    extra.action = std::move(action);
    extra.animated = animated;
    return extra;
}

// Chooses the help of the dismiss button, so that it says what closing means for this kind of
// card. Kinds without words of their own share the generic line.
QString dismissHelp(const AppModel& model, const Loop& loop) {
    const QString generic = QStringLiteral("Nothing for you to do here: close it, with Undo (X)");
    switch (loop.kind) {
    case Loop::Kind::review:
        // A GitHub review whose id has the githubChanges prefix is left out here and, not being a
        // calendar card either, falls through to the generic line.
        if (loop.source == Loop::Source::github && !hasIdPrefix(loop.id, LoopIdPrefix::githubChanges))
            return QStringLiteral("Not reviewing it: close it without counting it as done, with Undo (X)");
        if (loop.source == Loop::Source::calendar)
            return QStringLiteral("Leave it unanswered: close it without telling ") + cardFirstName(loop, model) +
                   QStringLiteral(", with Undo (X)");
        return generic;
    case Loop::Kind::reminder:
        return QStringLiteral("No need to bring it up: close it, with Undo (X)");
    case Loop::Kind::promise:
        // A repeating promise is told apart because dismissing it also ends the repetition, which
        // the user should know before pressing.
        if (loop.promise && loop.promise->repeats)
            return QStringLiteral(
                "Stop it: close it without counting it as kept, and it won't come back, with Undo (X)");
        return QStringLiteral("Not doing it after all: close it without counting it as kept, with Undo (X)");
    default:
        return generic;
    }
}

// The reason "not for me" of a dismissal in the usage report.
constexpr qint64 kNotForMe = 0;

CardExtra doneExtra(AppModel& model, const QString& id, QString help) {
    return plainExtra(QStringLiteral("Done"), QStringLiteral("checkmark"), std::move(help),
                      [&model, id] { list::markDone(model, id); }, true);
}

// The open-in-source pair: "Open in" (see the conversation) or "Reply in"
// (write the reply there).
CardExtra sourceExtra(AppModel& model, const Loop& loop, bool reply) {
    const bool slack = loop.source == Loop::Source::slack;
    const QString place = slack ? QStringLiteral("Slack") : QStringLiteral("Gmail");
    QString help;
    if (!reply)
        help = QStringLiteral("See the whole conversation in ") + place;
    else if (slack)
        help = QStringLiteral("Open the conversation in Slack to write your reply there");
    else
        help = QStringLiteral("Open the email in Gmail to write your reply there");
    // Both forms open the same place; reply changes only the title and the help.
    return plainExtra((reply ? QStringLiteral("Reply in ") : QStringLiteral("Open in ")) + place,
                      QStringLiteral("arrow.up.forward.square"), help,
                      [&model, id = loop.id] { sending::openInSource(model, id); });
}

std::optional<CardExtra> fewerFromExtra(AppModel& model, const Loop& loop) {
    const std::optional<Person> person = loop.person();
    if (!person || !triage::offersLessFrom(model, *person))
        return std::nullopt;
    const QString key = person->key();
    const TextList& fewer = coreState(model).prefs().fewerFromPeople;
    // Someone already on the list is not offered again. The preference holds person keys, so the
    // comparison is by key and not by the name shown on the button.
    if (std::ranges::any_of(fewer, [&](const QString& k) { return textEquals(k, key); }))
        return std::nullopt;
    const QString first = cardFirstName(loop, model);
    return plainExtra(QStringLiteral("Fewer from ") + first, QStringLiteral("speaker.slash"),
                      QStringLiteral("Dismiss this, and from now on show only ") + first +
                          QStringLiteral("'s clearest asks, with Undo"),
                      [&model, id = loop.id] { sending::fewerFrom(model, id); }, true);
}

std::optional<CardExtra> neverFromExtra(AppModel& model, const Loop& loop) {
    const std::optional<Person> person = loop.person();
    // The rule is made from a mail address, so a person with a missing or empty one gets no
    // button.
    if (!person || !person->email || person->email->isEmpty() || !triage::offersLessFrom(model, *person))
        return std::nullopt;
    const QString address = *person->email;
    const QString id = loop.id;
    if (const std::optional<Person> company = triage::neverFromCompany(model, loop); company && company->domain) {
        // The button's own action is empty because the user has to pick one of the two choices
        // below. If it is run without a choice, runExtra finds the button and returns true, but no
        // rule is made.
        CardExtra extra = plainExtra(QStringLiteral("Never from…"), QStringLiteral("nosign"),
                                     QStringLiteral("Dismiss this, and leave out mail from this sender, or anyone at ") +
                                         *company->domain + QStringLiteral(", from now on, with Undo"),
                                     [] {}, true);
        // The last argument sets the reach: false leaves out this sender alone, true everyone at
        // the company's domain.
        extra.choices = {{QStringLiteral("Never from ") + address, [&model, id] { triage::neverFrom(model, id, false); }},
                         {QStringLiteral("Never from ") + *company->domain,
                          [&model, id] { triage::neverFrom(model, id, true); }}};
        return extra;
    }
    // Without a company domain to offer there is one possible reach, so the button acts directly
    // and names the person.
    return plainExtra(QStringLiteral("Never from ") + cardFirstName(loop, model), QStringLiteral("nosign"),
                      QStringLiteral("Dismiss this, and leave out mail from ") + address +
                          QStringLiteral(" from now on, with Undo"),
                      [&model, id] { triage::neverFrom(model, id, false); }, true);
}

std::optional<CardExtra> redraftExtra(AppModel& model, const Loop& loop) {
    if (loop.repliesToNoReply())
        return std::nullopt;
    // A time equal to now already counts as passed: offered 1000 with now at 1000 gives true,
    // offered 1001 gives false. A card with no offered times gives false as well.
    const bool timesPassed = loop.timesOffered && *loop.timesOffered <= coreState(model).exactNow;
    // Times still ahead are good reason for a new draft only when one of the offered slots has
    // since been taken.
    if (!timesPassed && !day::takenOfferedSlot(model, loop))
        return std::nullopt;
    return plainExtra(QStringLiteral("Draft again with new times"), QStringLiteral("arrow.clockwise"),
                      QStringLiteral("Rewrite the draft with times you're free now"),
                      [self = ModelPointer(&model), id = loop.id] {
                          handOff(day::rewriteWithFreeTimes(self, id), "redraft with open times");
                      });
}

// Promise cards have this short list of their own, because cardExtras returns it before it looks
// at any other button. A button wanted on both promises and other cards has to be added in both
// places.
std::vector<CardExtra> promiseExtras(AppModel& model, const Loop& loop) {
    std::vector<CardExtra> extras;
    extras.push_back(plainExtra(
        QStringLiteral("Write in Gmail instead"), QStringLiteral("arrow.up.forward.square"),
        QStringLiteral("Open this draft as a new email in Gmail, to attach anything that goes with it"),
        [&model, id = loop.id] { ai::openFollowUpProof(model, id); }));
    extras.push_back(doneExtra(model, loop.id,
                               QStringLiteral("You've done it and told them another way: close this card, with Undo")));
    if (std::optional<CardExtra> pull = list::pullRequestExtra(model, loop))
        extras.push_back(std::move(*pull));
    extras.push_back(list::dismissExtra(model, loop));
    return extras;
}

} // namespace

void list::openCardWebAddress(AppModel& model, const QString& text) {
    // The address comes from the card's data, so it is checked before it leaves the app. Strict
    // parsing refuses malformed text instead of repairing it, and what remains must have a host
    // and be http or https; a mailto or file address is turned down. The warning does not include
    // the address.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http")) {
        qCWarning(lcCardExtras) << "Brenvix: refused to open a card's address that is not a web page";
        return;
    }
    // The opener is a function that may not be set, and calling an empty one would throw, so it is
    // tested first. An opener that reports failure ends in the same warning.
    if (!openWebLink(model) || !openWebLink(model)(url))
        qCWarning(lcCardExtras) << "Brenvix: could not open a card's address";
}

CardExtra list::dismissExtra(AppModel& model, const Loop& loop) {
    return plainExtra(QStringLiteral("Dismiss"), QStringLiteral("xmark"), dismissHelp(model, loop),
                      [&model, id = loop.id] { dismissLoop(model, id, kNotForMe); }, true);
}

std::optional<CardExtra> list::holdExtra(AppModel& model, const Loop& loop) {
    const ModelPointer self(&model);
    // A card that already has a hold offers its removal without asking canHold, so the two buttons
    // never stand together.
    if (loop.hold)
        return plainExtra(QStringLiteral("Remove hold"), QStringLiteral("calendar.badge.minus"),
                          QStringLiteral("Take the time held for this off your calendar"), [self, id = loop.id] {
                              handOff(day::removeHold(self, id, true), "hold removal");
                          });
    if (day::canHold(model, loop))
        return plainExtra(QStringLiteral("Hold time"), QStringLiteral("calendar.badge.plus"),
                          QStringLiteral("Find a free time on your calendar for this, to see before it's added"),
                          [self, id = loop.id] { handOff(day::previewHold(self, id, std::nullopt), "hold time"); });
    return std::nullopt;
}

std::optional<CardExtra> list::pullRequestExtra(AppModel& model, const Loop& loop) {
    if (!loop.promise || !loop.promise->pullRequest)
        return std::nullopt;
    const PullRequestRef& pull = *loop.promise->pullRequest;
    const QString number = QString::number(pull.number);
    // The address is copied into the closure, because pull refers into the card and may no longer
    // be valid when the button is pressed.
    return plainExtra(QStringLiteral("Open pull request #") + number, QStringLiteral("arrow.triangle.pull"),
                      QStringLiteral("See ") + pull.repo + QStringLiteral(" #") + number + QStringLiteral(" on GitHub"),
                      [&model, url = pull.url.text] { openCardWebAddress(model, url); });
}

std::optional<CardExtra> list::issueExtra(AppModel& model, const Loop& loop) {
    // While the card still offers filing, the link to its issue is held back, even if an issue is
    // recorded.
    if (!loop.promise || !loop.promise->issue || trackers::offersFiling(model, loop))
        return std::nullopt;
    const FiledIssue& issue = *loop.promise->issue;
    return plainExtra(QStringLiteral("Open ") + issue.identifier, QStringLiteral("arrow.up.forward.square"),
                      QStringLiteral("See the issue it was filed as"),
                      [&model, url = issue.url.text] { openCardWebAddress(model, url); });
}

std::optional<CardExtra> list::stopRunExtra(AppModel& model, const Loop& loop) {
    // A run can be stopped once, only on a real card, and only while its fix is unmerged; after
    // that there is nothing for the button to do.
    if (!loop.promise || !loop.promise->cloudRun || loop.promise->cloudRun->stoppedAt || loop.isDemo ||
        !trackers::isUnmergedFix(loop))
        return std::nullopt;
    const QString agent = loop.promise->cloudRun->agentName;
    const bool stopping = agentsState(model).stoppingFixes().contains(loop.id);
    return plainExtra(
        stopping ? QStringLiteral("Stopping…") : QStringLiteral("Stop ") + agent,
        QStringLiteral("stop.circle"),
        QStringLiteral("Stop ") + agent +
            QStringLiteral(": close its issue and pull request where Brenvix can, and say what's left "
                           "to close. It won't start again on its own"),
        [self = ModelPointer(&model), id = loop.id] {
            handOff(agents::stopFix(self, id), "cloud run stop");
        });
}

std::optional<CardExtra> list::linearExtra(AppModel& model, const Loop& loop) {
    if (!trackers::canMoveToLinear(model, loop))
        return std::nullopt;
    // Read when the button is built and copied into the closure: a button made while the card is
    // being added shows "Adding to Linear…" and does nothing when pressed, which keeps one card
    // from being filed twice through it.
    const bool adding = agentsState(model).addingToLinear().contains(loop.id);
    const ModelPointer self(&model);
    const QString id = loop.id;
    CardExtra extra = plainExtra(
        adding ? QStringLiteral("Adding to Linear…") : QStringLiteral("Add to Linear"),
        QStringLiteral("tray.and.arrow.up"),
        QStringLiteral("Make it a Linear issue assigned to you, due when it's due, and close the card, with Undo (L)"),
        [adding, self, id] {
            if (!adding)
                handOff(trackers::moveToLinear(self, id, std::nullopt), "add to Linear");
        });
    const std::optional<std::vector<LinearTeam>> teams = trackers::linearTeams(model);
    // Choices appear only when there is something to choose: two teams give two choices, each
    // holding its own copy of the team, while one team or an unknown list leaves the plain button,
    // which passes no team. During an add there are no choices, since they would get round the
    // empty action above.
    if (!adding && teams && teams->size() >= 2)
        for (const LinearTeam& team : *teams)
            extra.choices.push_back(
                {team.name, [self, id, team] { handOff(trackers::moveToLinear(self, id, team), "add to Linear"); }});
    return extra;
}

std::optional<CardExtra> list::moreTimeExtra(AppModel& model, const Loop& loop) {
    if (!triage::canMoveDue(model, loop))
        return std::nullopt;
    return plainExtra(QStringLiteral("Ask for more time"), QStringLiteral("calendar.badge.clock"),
                      QStringLiteral("Open a short note to ") + cardFirstName(loop, model) +
                          QStringLiteral(" in Gmail asking for the next weekday, and move this to that day, with Undo"),
                      [&model, id = loop.id] {
                          // The due date moves at the press and not when the button is built.
                          // moveDue may give no address, and then no note is opened.
                          if (const std::optional<Url> note = triage::moveDue(model, id))
                              openCardWebAddress(model, note->text);
                      });
}

// The order of the pushes is the order of the buttons. Promises and recaps return at once with
// their own lists, and a follow-up returns before the done and dismiss buttons, so a button added
// lower down does not reach those kinds.
std::vector<CardExtra> list::cardExtras(AppModel& model, const Loop& loop) {
    if (loop.kind == Loop::Kind::promise)
        return promiseExtras(model, loop);
    if (loop.kind == Loop::Kind::recap)
        return {doneExtra(model, loop.id, QStringLiteral("You've sent a recap yourself: close this, with Undo"))};

    std::vector<CardExtra> extras;
    auto add = [&](std::optional<CardExtra> extra) {
        if (extra)
            extras.push_back(std::move(*extra));
    };
    const bool noReply = loop.repliesToNoReply();
    const bool reply = loop.kind == Loop::Kind::reply;
    add(redraftExtra(model, loop));
    // A card with a draft, or one nobody can reply to, gets "Open in". A reply without a draft
    // gets "Reply in" if one could be drafted; other cards get neither.
    if (loop.draft || noReply)
        extras.push_back(sourceExtra(model, loop, false));
    else if (reply && ai::canDraft(model, loop))
        extras.push_back(sourceExtra(model, loop, true));
    add(holdExtra(model, loop));
    if (trackers::isCustomerReport(loop))
        for (CardExtra& extra : agents::agentExtras(model, loop))
            extras.push_back(std::move(extra));
    // The button is left out when there is nobody to suggest, as it would open an empty choice.
    if (sending::canHandOff(model, loop) && !sending::handOffCandidates(model, loop, 5).empty())
        extras.push_back(plainExtra(
            QStringLiteral("Hand it to…"), QStringLiteral("arrowshape.turn.up.right"),
            QStringLiteral("Pass this email to someone else to answer, with a note"),
            [&model, id = loop.id] {
                // The state holds one card id at most, so the press works as a switch: on the card
                // already being handed off it clears the state, and on another card it moves the
                // hand-off there.
                const bool mine = dayState(model).handingOff() == id;
                dayState(model).setHandingOff(mine ? std::nullopt : std::optional<QString>(id));
            },
            true));
    if (reply)
        add(fewerFromExtra(model, loop));
    // Narrower than the button before it: this rule leaves out mail, so it is offered on Gmail
    // cards alone.
    if (reply && loop.source == Loop::Source::gmail)
        add(neverFromExtra(model, loop));
    if (loop.kind == Loop::Kind::followUp) {
        // Stopping the wait goes through markDone like the done button, so a follow-up needs no
        // separate "Done" and returns here.
        if (!noReply)
            extras.push_back(plainExtra(QStringLiteral("Stop waiting"), QStringLiteral("xmark"),
                                        QStringLiteral("Take this off your list without nudging, with Undo"),
                                        [&model, id = loop.id] { markDone(model, id); }, true));
        return extras;
    }
    if (!noReply)
        extras.push_back(doneExtra(model, loop.id,
                                   QStringLiteral("You did what it asked without replying (paid it, approved it, "
                                                  "handled it elsewhere): close it as done, with Undo (D)")));
    // On a promise the dismiss button comes from promiseExtras; here only replies get one, and not
    // in the classic look.
    if (reply && !coreState(model).prefs().classicLook)
        extras.push_back(plainExtra(QStringLiteral("Dismiss"), QStringLiteral("xmark"),
                                    QStringLiteral("Nothing for you to do here: close it without replying, with Undo (X)"),
                                    [&model, id = loop.id] { dismissLoop(model, id, kNotForMe); }, true));
    return extras;
}

// Closures cannot be shown by the view, so it gets the texts alone, in the same order. The title
// it sends back is what runExtra searches for, so a title has to be unique within one card's list.
QVariantList list::extrasForView(const std::vector<CardExtra>& extras) {
    QVariantList list;
    for (const CardExtra& extra : extras) {
        QStringList choices;
        for (const CardExtra::Choice& choice : extra.choices)
            choices.push_back(choice.title);
        list.push_back(QVariantMap{{QStringLiteral("title"), extra.title},
                                   {QStringLiteral("symbol"), extra.symbol},
                                   {QStringLiteral("help"), extra.help},
                                   {QStringLiteral("choices"), choices}});
    }
    return list;
}

bool list::runExtra(const std::vector<CardExtra>& extras, const QString& title, const QString& choice,
                    const std::function<void()>& motion) {
    // The first button with this title wins. Titles that follow the state can change between
    // showing and pressing, as "Add to Linear" becomes "Adding to Linear…"; the old title then
    // finds nothing and the result is false.
    const auto extra = std::ranges::find(extras, title, &CardExtra::title);
    if (extra == extras.end())
        return false;
    // Taken as a copy, so it stays valid even if the motion or the action itself makes the caller
    // rebuild its list.
    std::function<void()> action = extra->action;
    if (!choice.isEmpty()) {
        const auto picked = std::ranges::find(extra->choices, choice, &CardExtra::Choice::title);
        // An unknown choice stops before the motion and the action, so a stale press changes
        // nothing.
        if (picked == extra->choices.end())
            return false;
        action = picked->action;
    }
    // The motion has to start before the action, which may take the card off the list.
    if (extra->animated && motion)
        motion();
    // Calling an empty function would throw. A button without an action still counts as found, so
    // the result is true.
    if (action)
        action();
    return true;
}

} // namespace brx
