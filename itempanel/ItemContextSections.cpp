/*
 * Works out where an item came from and what else passed between the user and its person, and
 * hands that to QML. The functions in list turn the model and one card into plain value structs;
 * the view keeps the latest result in shown_, and its getters flatten it into strings, flags and
 * variant maps. Body changes and model changes both end in refresh, which rebuilds the result when
 * its inputs have moved and emits changed when the new result differs. Clicks go the other way, to
 * the body as a PanelTouch; those on the original or on a row are first checked against shown_.
 */
#include "itempanel/ItemContextSections.h"

#include "card/CardDetail.h"
#include "foundation/ZonedDateText.h"
#include "itempanel/ItemBody.h"
#include "itempanel/PanelHeadline.h"
#include "itempanel/PanelHelp.h"
#include "itempanel/PanelMessage.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "ui/ShortDateStamp.h"

#include <QVariantMap>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace list {

bool notesHaveSpeakers(const std::vector<SourceLine>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const SourceLine& line) { return line.speaker.has_value(); });
}

// A line "Ship it" spoken by Ana gives Ana in the speaker cell and the bare text; with no speaker
// the cell is empty and the text becomes “Ship it”. The mine flag passes through either way.
NotesLine notesLine(const SourceLine& line) {
    if (line.speaker)
        return {*line.speaker, line.text, line.mine};
    return {QString(), QStringLiteral("\u201C") + line.text + QStringLiteral("\u201D"), line.mine};
}

std::optional<ContextSource> contextSource(const AppModel& model, const Loop& card, bool messageAbove) {
    const std::optional<ItemSource> source = itemSource(model, card);
    if (!source || (messageAbove && source->message))
        return std::nullopt;
    ContextSource shown;
    shown.logo = logoAsset(card);
    shown.title = source->title;
    shown.detail = source->detail;
    shown.open = source->open;
    // The tooltip goes with the link: a source without one leaves openHelp empty.
    if (shown.open)
        shown.openHelp = touchHelp(model, PanelTouch(PanelTouch::Case::openOriginal), card);
    // A message and notes lines exclude each other. Returning inside this branch leaves lines
    // empty and speakerColumn false, so the view's hasMessage tells which of the two forms to
    // draw.
    if (source->message) {
        shown.message = messageTextInputs(*source->message, card.source);
        shown.subject = subjectWorthShowing(source->subject, headlineTitle(card), card.title);
        return shown;
    }
    shown.speakerColumn = notesHaveSpeakers(source->lines);
    for (const SourceLine& line : source->lines)
        shown.lines.push_back(notesLine(line));
    return shown;
}

namespace {
constexpr qsizetype kContextSnippetLimit = 300;
} // namespace

ContextRow contextRow(const AppModel& model, const Loop& card, const EarlierExchange& exchange,
                      const QLocale& locale, const QTimeZone& zone) {
    ContextRow row;
    row.id = exchange.id;
    row.logo = logoAsset(exchange.source);
    row.title = exchange.title;
    // One line, cut at its end: more than a row can show, and never a whole
    // long message to lay out.
    row.snippet = cardText(exchange.snippet, kContextSnippetLimit);
    // The exchange's own when word wins. The stamp is the fallback, and it is measured against the
    // model's exactNow rather than a clock read here, so its rows agree with the model's idea of
    // now.
    row.when = exchange.openWhen ? *exchange.openWhen
                                 : shortStamp(exchange.at, coreState(model).exactNow, Calendar{zone}, locale);
    // The tooltip and the click hang on the same optional, so a row that explains a click is also
    // one that openRow accepts.
    row.tooltip = exchange.opens ? touchHelp(model, *exchange.opens, card)
                                 : fullDateShortTimeText(exchange.at, locale, zone);
    row.opens = exchange.opens;
    return row;
}

std::vector<ContextSection> contextSections(const AppModel& model, const Loop& card,
                                            const std::vector<EarlierExchange>& exchanges, const QString& name,
                                            qsizetype openCount) {
    std::vector<ContextSection> shown;
    // Grouping, headings and section order come from earlierSections; this loop turns its
    // exchanges into rows and keeps their order. The rows take contextRow's default locale and the
    // system time zone.
    for (const EarlierSection& section : earlierSections(exchanges, name, openCount)) {
        ContextSection out;
        out.title = section.title;
        for (const EarlierExchange& exchange : section.exchanges)
            out.rows.push_back(contextRow(model, card, exchange));
        out.more = section.more;
        // The tooltip is worked out just for a section that has a link to explain.
        if (out.more)
            out.moreHelp = touchHelp(model, PanelTouch(PanelTouch::Case::everythingWith), card);
        shown.push_back(std::move(out));
    }
    return shown;
}

QString contextName(const Loop& card) {
    const std::optional<Person> person = card.person();
    // No person gives an empty name, and a person without an address passes an empty one on to
    // firstName.
    if (!person)
        return {};
    return firstName(person->name, person->email.value_or(QString()));
}

ItemContextShown itemContextShown(const AppModel& model, const Loop& card, bool messageAbove) {
    ItemContextShown shown;
    shown.source = contextSource(model, card, messageAbove);
    // The panel shows two exchanges, or three open items rather than a link
    // to a single one.
    const std::vector<EarlierExchange> exchanges = earlierExchanges(model, card, 2);
    // Without exchanges there is nothing to head, so the name and the open count are not worked
    // out and sections stays empty. If the source is missing too, empty() holds and the view is
    // not shown.
    if (!exchanges.empty())
        shown.sections = contextSections(model, card, exchanges, contextName(card), otherOpenCount(model, card));
    return shown;
}

} // namespace list

ItemContextSectionsView::ItemContextSectionsView(windows::ItemBody& body, QObject* parent)
    : QObject(parent), body_(body) {
    // A body change goes straight to refresh, which may find nothing to do. A model change must
    // set stale_ first, because the item id and the look can be the same while the content has
    // moved. The call at the end fills shown_ at once; stale_ starts out true, so it is not turned
    // away.
    connect(&body, &windows::ItemBody::changed, this, &ItemContextSectionsView::refresh);
    list::onContextChange(body.model(), this, [this] {
        stale_ = true;
        refresh();
    });
    refresh();
}

namespace {

QString logoName(const std::optional<LogoAsset>& logo) {
    return logo ? logo->asset : QString();
}

} // namespace

QString ItemContextSectionsView::logo() const {
    return shown_.source ? logoName(shown_.source->logo) : QString();
}

bool ItemContextSectionsView::logoInk() const {
    // The source and its logo are both tested before ink is read, so a missing one gives false.
    return shown_.source && shown_.source->logo && shown_.source->logo->ink;
}

QString ItemContextSectionsView::sourceTitle() const {
    return shown_.source ? shown_.source->title : QString();
}

QString ItemContextSectionsView::sourceDetail() const {
    return shown_.source ? shown_.source->detail : QString();
}

QString ItemContextSectionsView::openTitle() const {
    return shown_.source ? shown_.source->open.value_or(QString()) : QString();
}

QString ItemContextSectionsView::openHelp() const {
    return shown_.source ? shown_.source->openHelp : QString();
}

QString ItemContextSectionsView::whole() const {
    // hasMessage tests the source and its message together, which is why this getter and the other
    // message getters can dereference both without a check of their own.
    return hasMessage() ? shown_.source->message->whole : QString();
}

QString ItemContextSectionsView::cleaned() const {
    return hasMessage() ? shown_.source->message->cleaned.value_or(QString()) : QString();
}

bool ItemContextSectionsView::hasCleaned() const {
    // Tells a missing cleaned text from an empty one; cleaned() gives an empty string for both.
    return hasMessage() && shown_.source->message->cleaned.has_value();
}

bool ItemContextSectionsView::markdown() const {
    return hasMessage() && shown_.source->message->markdown;
}

QString ItemContextSectionsView::subject() const {
    return shown_.source ? shown_.source->subject.value_or(QString()) : QString();
}

QString ItemContextSectionsView::more() const {
    return hasMessage() ? shown_.source->message->more : QString();
}

QVariantList ItemContextSectionsView::notesLines() const {
    QVariantList out;
    if (!shown_.source)
        return out;
    // The map keys are plain strings that QML looks up by name, so a key renamed here must be
    // renamed there too; the compiler will not notice.
    for (const list::NotesLine& line : shown_.source->lines)
        out.append(QVariantMap{{QStringLiteral("speaker"), line.speaker},
                               {QStringLiteral("text"), line.text},
                               {QStringLiteral("mine"), line.mine}});
    return out;
}

QVariantList ItemContextSectionsView::sections() const {
    QVariantList out;
    // Sections and rows go out in the order of shown_, so their positions in these lists are the
    // two indexes openRow takes back. Filtering or sorting here would make a click open the wrong
    // row.
    for (const list::ContextSection& section : shown_.sections) {
        QVariantList rows;
        for (const list::ContextRow& row : section.rows)
            rows.append(QVariantMap{{QStringLiteral("title"), row.title},
                                    {QStringLiteral("snippet"), row.snippet},
                                    {QStringLiteral("when"), row.when},
                                    {QStringLiteral("tooltip"), row.tooltip},
                                    {QStringLiteral("logo"), logoName(row.logo)},
                                    {QStringLiteral("logoInk"), row.logo && row.logo->ink},
                                    {QStringLiteral("clickable"), row.opens.has_value()}});
        out.append(QVariantMap{{QStringLiteral("title"), section.title},
                               {QStringLiteral("more"), section.more.value_or(QString())},
                               {QStringLiteral("moreHelp"), section.moreHelp},
                               {QStringLiteral("rows"), rows}});
    }
    return out;
}

void ItemContextSectionsView::openOriginal() {
    // The link is tested again at the click, so a call with none on show sends nothing.
    if (shown_.source && shown_.source->open)
        body_.send(PanelTouch(PanelTouch::Case::openOriginal));
}

void ItemContextSectionsView::openEverything() {
    body_.sendWithMotion(PanelTouch(PanelTouch::Case::everythingWith));
}

void ItemContextSectionsView::openRow(int section, int row) {
    // The indexes come from QML and are checked before the vectors are read: with two sections, -1
    // and 2 are both dropped. The row index gets the same check below, along with whether the row
    // opens anything.
    if (section < 0 || std::size_t(section) >= shown_.sections.size())
        return;
    const std::vector<list::ContextRow>& rows = shown_.sections[std::size_t(section)].rows;
    if (row < 0 || std::size_t(row) >= rows.size() || !rows[std::size_t(row)].opens)
        return;
    // A copy: the touch may change what the view shows while it runs.
    const PanelTouch touch = *rows[std::size_t(row)].opens;
    body_.sendWithMotion(touch);
}

void ItemContextSectionsView::refresh() {
    // The sections read the item and the model's loops, meetings and clock;
    // the body's other changes (its measured sizes, the Later picker) leave
    // them as they are. Outside the glass look the panel shows none, so
    // nothing is worked out until it does.
    const bool glassSea = body_.glassSea();
    // The work is skipped when all three agree: no model change, the same item and the same look.
    // One of them having moved is enough to go on.
    if (!stale_ && body_.loopId() == shownFor_ && glassSea == glassSea_)
        return;
    // The marks are brought up to date even if the result turns out the same, so the next
    // unrelated body change stops at the test above.
    stale_ = false;
    shownFor_ = body_.loopId();
    glassSea_ = glassSea;
    // Null outside the glass look as well as when the body has no item. Both give an empty result,
    // so leaving the look clears what was shown.
    const Loop* card = glassSea ? body_.loop() : nullptr;
    list::ItemContextShown next =
        card ? list::itemContextShown(body_.model(), *card, list::messageAbove(body_)) : list::ItemContextShown{};
    // The structs compare by value down to the single row, so a model change that leaves the words
    // as they were does not make QML read the lists again.
    if (next == shown_)
        return;
    // Stored before the signal, because the getters QML calls in answer to it read shown_.
    shown_ = std::move(next);
    emit changed();
}

} // namespace brx
