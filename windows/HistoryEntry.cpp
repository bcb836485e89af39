/*
 * Turns a past activity into what the history shows: a map for its row, and texts, actions and a
 * menu for its own page. HistoryEntryModel keeps a copy of one entry and builds the content anew
 * in refresh() when the entry changes or the model signals a change that may affect its actions.
 * The menu is kept apart from that: buildMenu() stores the entry and actions it listed, and pick()
 * works from this stored copy, so buildMenu() has to run before pick() can do anything.
 */
#include "windows/HistoryEntry.h"

#include "day/HistoryRule.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LoopAsk.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/ShortLabels.h"
#include "panel/SimpleRow.h"
#include "people/OpenPerson.h"
#include "sending/OpenInSource.h"
#include "ui/TextLineSpacing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QQuickTextDocument>
#include <optional>

namespace brx::windows {

namespace {

using Kind = Activity::Kind;

HistoryTextForm formOf(const Activity& entry) {
    // Asked before the kind, so an entry that counts as a send gets the sent form whatever its
    // kind is.
    if (isSendEntry(entry))
        return HistoryTextForm::sent;
    if (entry.kind == Kind::allowed || entry.kind == Kind::denied)
        return HistoryTextForm::code;
    if (entry.kind == Kind::answered)
        return HistoryTextForm::answered;
    return HistoryTextForm::plain;
}

} // namespace

HistoryFace historyFace(const Activity& entry) {
    // The entry's symbol stands beside the counterpart's name when a person is named, and is the
    // face itself when none is.
    if (entry.namesPerson())
        return {entry.counterpart, QString(), entry.symbol()};
    return {QString(), entry.symbol(), QString()};
}

QVariantMap historyRowMap(const Activity& entry, bool withWho, Timestamp now) {
    const QString headline = simpleLine(entry);
    // Without withWho the name part is passed as empty. The spoken label below is the same either
    // way: sentence, headline and time, joined by commas.
    const list::SimpleLineText line = list::simpleLineText(withWho ? simpleWho(entry) : QString(), headline);
    const QString when = shortAgo(entry.at, now);
    const HistoryFace face = historyFace(entry);
    return {{QStringLiteral("id"), entry.id},
            {QStringLiteral("name"), line.name},
            {QStringLiteral("rest"), line.rest},
            {QStringLiteral("when"), when},
            {QStringLiteral("label"), entry.sentence() + QStringLiteral(", ") + headline + QStringLiteral(", ") + when},
            {QStringLiteral("hasWork"), false},
            {QStringLiteral("work"), QVariantMap()},
            {QStringLiteral("watching"), QString()},
            {QStringLiteral("watchingHelp"), QString()},
            {QStringLiteral("faceName"), face.name},
            {QStringLiteral("faceSymbol"), face.symbol},
            {QStringLiteral("facePhoto"), QString()},
            {QStringLiteral("badge"), face.badge},
            {QStringLiteral("muted"), false}};
}

HistoryEntryContent historyEntryContent(const AppModel& model, const Activity& entry, const QTimeZone& zone) {
    HistoryEntryContent c;
    c.headline = simpleLine(entry);
    c.sentenceLine = entry.sentence() + QStringLiteral(" \u00B7 ") +
                     zonedSkeletonText(entry.at, QStringLiteral("EEEMMMdjmm"), QLocale(), zone);
    // An empty snippet counts as none, and the name is set only together with a quote, so a name
    // never stands without its words.
    if (entry.card)
        if (std::optional<QString> snippet = entry.card->snippet(); snippet && !snippet->isEmpty()) {
            c.quote = std::move(snippet);
            c.quoteName = entry.counterpart;
        }
    const QString text = trimmedText(entry.text.value_or(QString()));
    // When trimming leaves nothing, form and text stay as a new HistoryEntryContent has them. An
    // answered entry with the text Friday becomes: You chose “Friday”.
    if (!text.isEmpty()) {
        c.form = formOf(entry);
        c.text = c.form == HistoryTextForm::answered ? QStringLiteral("You chose \u201C") + text + QStringLiteral("\u201D")
                                                     : text;
    }
    c.actions = historyEntryActions(model, entry);
    return c;
}

HistoryEntryModel::HistoryEntryModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    copyText = [](const QString& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    };
    // The function holds the model by reference, so the model must outlive it. Thread and account
    // are handed over only when the entry has Gmail data.
    openInOriginal = [&model](const Activity& entry) {
        sending::openOriginal(model, entry.slack, entry.gmail ? std::optional(entry.gmail->threadId) : std::nullopt,
                              entry.gmail ? entry.gmail->account : std::nullopt);
    };
    CoreState& core = coreState(model_);
    // Whether its item is on the list, and the entry itself, can change.
    connect(&core, &CoreState::loopsChanged, this, &HistoryEntryModel::refresh);
    connect(&core, &CoreState::shownNowChanged, this, &HistoryEntryModel::refresh);
    // Slack connected or disconnected decides whether a Slack entry opens there.
    connect(&sourcesState(model_), &SourcesState::secretsChanged, this, &HistoryEntryModel::refresh);
    connect(&listState(model_), &ListState::activityChanged, this, [this] {
        if (!entry_)
            return;
        // The signal covers the whole list, so the entry is found by its id and the content
        // rebuilt only if that entry differs. When the id is no longer in the list, the last copy
        // stays on show.
        for (const Activity& a : listState(model_).activity())
            if (a.id == entry_->id) {
                if (!(a == *entry_)) {
                    entry_ = a;
                    refresh();
                }
                return;
            }
    });
}

void HistoryEntryModel::setEntry(const std::optional<Activity>& entry) {
    if (entry == entry_)
        return;
    entry_ = entry;
    refresh();
}

void HistoryEntryModel::refresh() {
    // The content is replaced as a whole, since the actions depend on the model as well as on the
    // entry. The time zone is asked for each time, and no entry gives empty content.
    content_ = entry_ ? historyEntryContent(model_, *entry_, Calendar::current().timeZone) : HistoryEntryContent{};
    emit changed();
}

double HistoryEntryModel::textLineSpacing() const {
    switch (content_.form) {
    case HistoryTextForm::sent: return 4;
    case HistoryTextForm::plain: return 3;
    default: return 0;
    }
}

void HistoryEntryModel::spaceLines(QQuickTextDocument* document, double spacing) {
    spaceTextLines(document ? document->textDocument() : nullptr, spacing, document);
}

QString HistoryEntryModel::textForm() const {
    // Without a default case the compiler can point out a form added to the enum later; the return
    // after the switch serves values outside it.
    switch (content_.form) {
    case HistoryTextForm::none: return {};
    case HistoryTextForm::sent: return QStringLiteral("sent");
    case HistoryTextForm::code: return QStringLiteral("code");
    case HistoryTextForm::answered: return QStringLiteral("answered");
    case HistoryTextForm::plain: return QStringLiteral("plain");
    }
    return {};
}

QVariantList HistoryEntryModel::buildMenu() {
    QVariantList menu;
    // Cleared before the test below, so that without an entry no earlier menu is left for pick()
    // to act on.
    builtMenu_.reset();
    if (!entry_)
        return menu;
    builtMenu_ = BuiltMenu{*entry_, content_.actions};
    const HistoryEntryActions& a = builtMenu_->actions;
    // The order of these items is a contract with pick(), which counts through the same conditions
    // in the same order. An item added or moved here has to be added or moved there too.
    if (a.copyText)
        menu << QVariantMap{{QStringLiteral("title"), QStringLiteral("Copy what was sent")}};
    if (a.person)
        menu << QVariantMap{{QStringLiteral("title"), a.personItem}};
    if (a.removeRule)
        menu << QVariantMap{{QStringLiteral("title"), QStringLiteral("Remove the rule")}};
    return menu;
}

void HistoryEntryModel::openEntry() {
    if (!entry_ || !content_.actions.primary)
        return;
    // Opening closes the page that holds this one: act on a copy.
    const Activity entry = *entry_;
    openHistoryEntry(model_, entry);
}

void HistoryEntryModel::openOriginal() {
    if (entry_ && content_.actions.original && openInOriginal)
        openInOriginal(*entry_);
}

void HistoryEntryModel::pick(const QString& entryId, int index) {
    // The id must match both the entry now shown and the one the menu was built for, so a pick is
    // ignored once another entry has taken the page. An update of the same entry does not stop it.
    if (!entry_ || entry_->id != entryId || !builtMenu_ || builtMenu_->entry.id != entryId || index < 0)
        return;
    // The entries as the menu showed them, each acting on what it held then.
    const HistoryEntryActions a = builtMenu_->actions;
    const Activity entry = builtMenu_->entry;
    int at = 0;
    // The counter goes up only for actions that exist, because && skips the rest otherwise. With
    // no text to copy, index 1 passes the person at 0 and reaches the rule at 1. An index past the
    // last item does nothing.
    if (a.copyText && at++ == index) {
        if (copyText)
            copyText(*a.copyText);
        return;
    }
    if (a.person && at++ == index) {
        listState(model_).setHistoryOpen(false);
        openPerson(model_, *a.person);
        return;
    }
    if (a.removeRule && at++ == index)
        day::removeAllowedRule(model_, entry);
}

} // namespace brx::windows
