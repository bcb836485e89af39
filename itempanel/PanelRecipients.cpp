/*
 * Picks the one form the panel's recipients slot takes for an item, fills in that form's texts and
 * buttons, and serves them to QML. A free function builds a fresh state value from the model and
 * the item. The view compares that value with the one it holds and, on a difference, replaces it,
 * updates the hover lists and emits changed. Presses go the other way: the view checks that the
 * form they belong to is the current one, then passes a PanelTouch to the item body. It does not
 * edit its own state on a press, so a new choice shows only after a signal leads to another
 * refresh.
 */
#include "itempanel/PanelRecipients.h"

#include "card/DraftBubble.h"
#include "card/HoverList.h"
#include "foundation/Clock.h"
#include "itempanel/ItemBody.h"
#include "itempanel/PanelHelp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/SourcesState.h"
#include "model/records/FirstName.h"
#include "model/records/KnownAddressChoice.h"
#include "model/records/Person.h"
#include "sending/RecipientLines.h"
#include "slack/BroadcastNote.h"
#include "triage/KnownAddress.h"
#include "triage/ReplyRecipients.h"
#include "ui/InlineMarkdown.h"
#include "ui/Theme.h"
#include <optional>
#include <vector>

namespace brx {

namespace list {

namespace {

using Form = PanelRecipientsState::Form;

// These keys are what QML looks up. The Slack menu builds its own maps instead, with "checked" in
// place of "chosen" and no hint.
QVariantMap buttonMap(const RecipientButton& button) {
    return {{QStringLiteral("title"), button.title},
            {QStringLiteral("help"), button.help},
            {QStringLiteral("hint"), button.hint},
            {QStringLiteral("chosen"), button.chosen}};
}

// The tool tip is derived from the same touch that the button stands for. The hint starts empty,
// and only the two reply-all buttons get one afterwards.
RecipientButton touchButton(const AppModel& model, const Loop& loop, QString title, const PanelTouch& touch,
                            bool chosen) {
    return {std::move(title), touchHelp(model, touch, loop), QString(), chosen};
}

// The first place `needle` stands in `text`, letter case aside.
std::optional<std::pair<int, int>> foundWithoutCase(const QString& text, const QString& needle) {
    // An empty needle would be found at 0 and give the range 0 to 0, which the view would take for
    // a mark because its start is not negative.
    if (needle.isEmpty())
        return std::nullopt;
    const qsizetype at = text.indexOf(needle, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    // The end is exclusive: "bob" in "Reply to Bob" gives 9 and 12.
    return std::pair{int(at), int(at + needle.size())};
}

// Without a sending account both texts stay empty. Only the choice and plain forms call this.
void addFrom(PanelRecipientsState& s, const Loop& loop, const AppModel& model) {
    if (const std::optional<QString> account = fromAddress(loop, model)) {
        s.from = QStringLiteral("· from ") + *account;
        s.fromHelp = QStringLiteral("It goes from ") + *account + QStringLiteral(", the account this conversation is in");
    }
}

// The known address's label: the person's first name (the address when
// there is none) and their company word, else the address.
QString knownLabel(const KnownAddressChoice& choice) {
    // The fallback replaces the company word alone, so the label keeps its " at " and the full
    // address follows it.
    return firstName(choice.name, choice.knownAddress) + QStringLiteral(" at ") +
           companyLabel(choice.knownAddress).value_or(choice.knownAddress);
}

} // namespace

std::optional<std::vector<ReplyLine>> bccQuestionLines(const Loop& loop, const AppModel& model) {
    const auto rows = sending::followUpRecipientRows(loop, model);
    // One Bcc row is enough to keep the whole list, whatever the roles of the other rows.
    // Returning nothing, rather than an empty list, is what makes hasBccList false.
    if (!rows || std::ranges::none_of(*rows, [](const auto& row) { return row.role == QStringLiteral("Bcc"); }))
        return std::nullopt;
    std::vector<ReplyLine> lines;
    for (const sending::RecipientRow& row : *rows)
        lines.push_back({row.role, row.name, row.address});
    return lines;
}

QString bccQuestionFooter() { return QStringLiteral("As your question went: those on Bcc stay off To and Cc"); }

// The order of the branches is the order of priority, and each one returns as soon as its form is
// filled. Fields of the other forms keep their defaults, so comparing two states never trips over
// leftovers from an earlier form.
PanelRecipientsState panelRecipientsState(const AppModel& model, const Loop& loop,
                                          const std::optional<QString>& flaggedAddress) {
    PanelRecipientsState s;
    const bool open = loop.status == Loop::Status::open;

    // A choice on an item that is not open is passed over, and the later forms get their turn.
    if (const std::optional<ReplyChoice> choice = replyChoice(loop, model); choice && open) {
        s.form = Form::choice;
        s.label = QStringLiteral("Who the reply goes to");
        s.all = touchButton(model, loop, choice->all, PanelTouch(PanelTouch::Case::reachAll), choice->allChosen);
        // Set after touchButton, which leaves the hint empty. With a count of 3 it begins "Reply
        // to all 3: ", followed by the addresses.
        s.all.hint =
            QStringLiteral("Reply to all ") + QString::number(choice->allCount) + QStringLiteral(": ") + choice->allAddresses;
        s.only = touchButton(model, loop, choice->only, PanelTouch(PanelTouch::Case::reachOnly), choice->onlyChosen);
        s.only.hint = choice->onlyAddresses;
        s.allLines = choice->allLines;
        s.onlyLines = choice->onlyLines;
        addFrom(s, loop, model);
        return s;
    }

    // Unlike the choice and the proposal, this form also shows for an item that is not open;
    // whereEnabled then turns the button off.
    if (const std::optional<QString> channel = broadcastChannel(loop)) {
        // Without Slack details, a reply thread or a broadcast value, the reply counts as staying
        // in the thread. One of the two menu items is therefore chosen at any time.
        const bool broadcasting = loop.slack && loop.slack->replyThread && loop.slack->broadcast.value_or(false);
        s.form = Form::thread;
        s.label = QStringLiteral("Where the reply goes");
        const QString also = QStringLiteral("Also send to ") + *channel;
        s.inThread = touchButton(model, loop, QStringLiteral("In the thread"), PanelTouch(PanelTouch::Case::inThread),
                                 !broadcasting);
        s.alsoToChannel = touchButton(model, loop, also, PanelTouch(PanelTouch::Case::alsoToChannel), broadcasting);
        // The closed button repeats the title and tool tip of the chosen menu item, so both items
        // must be built before this.
        const RecipientButton& shown = broadcasting ? s.alsoToChannel : s.inThread;
        s.where = shown.title;
        s.whereHelp = shown.help;
        s.whereLabel = QStringLiteral("Where the reply goes: ") + s.where;
        s.whereEnabled = open;
        return s;
    }

    if (loop.proposal && windows::showsComposer(loop) && open) {
        s.form = Form::proposal;
        s.label = QStringLiteral("What goes with the email");
        // No answer yet equals the empty value of the first chip, so "Email only" is chosen. With
        // a tentative answer the three comparisons give false, true, false.
        const std::optional<RSVP> answered = loop.proposal->answer;
        const auto chip = [&](QString title, std::optional<RSVP> value) {
            s.answers.push_back(
                touchButton(model, loop, std::move(title), PanelTouch::proposalAnswer(value), answered == value));
        };
        // The chips' order must match the values table in PanelRecipientsView::answer, which
        // receives only a chip's position.
        chip(QStringLiteral("Email only"), std::nullopt);
        chip(QStringLiteral("Also ") + QStringLiteral("Maybe"), RSVP::tentative);
        chip(QStringLiteral("Also ") + QStringLiteral("Decline"), RSVP::declined);
        return s;
    }

    // Only the first choice is shown. Its index is kept in the state so that a later press names
    // the same address.
    if (const std::vector<KnownAddressChoice> choices = triage::knownAddressChoices(model, loop); !choices.empty()) {
        const KnownAddressChoice& choice = choices.front();
        s.form = Form::address;
        s.label = QStringLiteral("Who the email goes to");
        s.addressIndex = choice.index;
        s.newAddress = touchButton(model, loop, choice.newAddress, PanelTouch::useAddress(choice.index, false),
                                   !choice.knownChosen);
        s.knownAddress = touchButton(model, loop, knownLabel(choice), PanelTouch::useAddress(choice.index, true),
                                     choice.knownChosen);
        return s;
    }

    if (const std::optional<QString> text = replyTarget(loop, model)) {
        s.form = Form::plain;
        s.text = *text;
        // The range stays at -1 when nothing is flagged or the flagged text does not occur in the
        // line, and the line is then drawn without a mark.
        if (flaggedAddress)
            if (const auto found = foundWithoutCase(s.text, *flaggedAddress)) {
                s.markStart = found->first;
                s.markEnd = found->second;
            }
        s.wraps = replyToBeyondSender(loop);
        s.bccLines = bccQuestionLines(loop, model);
        s.textHelp = replyTargetHelp(loop, model).value_or(s.text);
        addFrom(s, loop, model);
        return s;
    }
    return s;
}

} // namespace list

// The view keeps a reference to the body, which must outlive it. The hover lists are made before
// the first refresh because refresh uses them, and as children of the view they are deleted with
// it.
PanelRecipientsView::PanelRecipientsView(windows::ItemBody& body, QObject* parent) : QObject(parent), body_(body) {
    allList_ = new HoverListModel({}, {}, Clock::system(), this);
    onlyList_ = new HoverListModel({}, {}, Clock::system(), this);
    bccList_ = new HoverListModel({}, list::bccQuestionFooter(), Clock::system(), this);
    // Every source of change shares this one handler. Extra calls cost little in QML, since
    // refresh returns before emitting when nothing differs.
    auto again = [this] { refresh(); };
    // Whom the reply reaches does not change as it is typed: no refresh on
    // each key.
    connect(&body_, &windows::ItemBody::changed, this, again);
    CoreState& core = coreState(body_.model());
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&sourcesState(body_.model()), &SourcesState::googleAccountsChanged, this, again);
    refresh();
}

void PanelRecipientsView::refresh() {
    const Loop* loop = body_.loop();
    list::PanelRecipientsState next;
    // Without an item, next keeps its defaults, so the form becomes "none" and old texts
    // disappear.
    if (loop)
        next = list::panelRecipientsState(body_.model(), *loop, body_.flaggedDraftWords().recipient);
    // The pulse is compared apart from the state because it can move while every text stays the
    // same, and QML must still hear of it.
    const int pulse = body_.lookPulse();
    if (next == state_ && pulse == lookPulse_)
        return;
    // The state, the pulse and the lists are all updated before changed is emitted, because QML
    // reads them back through the getters.
    state_ = std::move(next);
    lookPulse_ = pulse;
    // Each list is compared on its own, so a change elsewhere in the slot does not reset its
    // content. The button's tool tip doubles as the list's footer.
    if (allList_->lines() != state_.allLines || allList_->footer() != state_.all.help)
        allList_->setContent(state_.allLines, state_.all.help);
    if (onlyList_->lines() != state_.onlyLines || onlyList_->footer() != state_.only.help)
        onlyList_->setContent(state_.onlyLines, state_.only.help);
    // When the Bcc lines are gone, an empty list clears the old rows. The footer is fixed, so
    // comparing the lines is enough.
    const ReplyChoice::Lines bcc = state_.bccLines.value_or(ReplyChoice::Lines{});
    if (bccList_->lines() != bcc)
        bccList_->setContent(bcc, list::bccQuestionFooter());
    emit changed();
}

QString PanelRecipientsView::form() const {
    using Form = list::PanelRecipientsState::Form;
    switch (state_.form) {
    case Form::choice: return QStringLiteral("choice");
    case Form::thread: return QStringLiteral("thread");
    case Form::proposal: return QStringLiteral("proposal");
    case Form::address: return QStringLiteral("address");
    case Form::plain: return QStringLiteral("plain");
    case Form::none: break;
    }
    return QStringLiteral("none");
}

QVariantMap PanelRecipientsView::all() const { return list::buttonMap(state_.all); }
QVariantMap PanelRecipientsView::only() const { return list::buttonMap(state_.only); }
QVariantMap PanelRecipientsView::newAddress() const { return list::buttonMap(state_.newAddress); }
QVariantMap PanelRecipientsView::knownAddress() const { return list::buttonMap(state_.knownAddress); }

// The order of the items gives the numbers that chooseWhere accepts: 0 for the thread, 1 for the
// channel too.
QVariantList PanelRecipientsView::whereMenu() const {
    QVariantList out;
    for (const list::RecipientButton* item : {&state_.inThread, &state_.alsoToChannel})
        out.append(QVariantMap{{QStringLiteral("title"), item->title},
                               {QStringLiteral("help"), item->help},
                               {QStringLiteral("checked"), item->chosen}});
    return out;
}

QVariantList PanelRecipientsView::answers() const {
    QVariantList out;
    for (const list::RecipientButton& chip : state_.answers)
        out.append(list::buttonMap(chip));
    return out;
}

// The offsets count characters of the raw text, so the text is cut first and each piece is escaped
// by itself; escaping first would shift them. A mark from 9 to 12 gives the first 9 characters,
// the 3 marked ones, and the rest from 12. The wash keeps its alpha, while the ink is written
// without one.
QString PanelRecipientsView::markedText(const QColor& ink, const QColor& wash) const {
    if (state_.markStart < 0)
        return styledPlainText(state_.text);
    const QString& t = state_.text;
    return styledPlainText(t.left(state_.markStart)) + QStringLiteral("<span style=\"color:") +
           ink.name(QColor::HexRgb) + QStringLiteral("; background-color:") + wash.name(QColor::HexArgb) +
           QStringLiteral("\">") + styledPlainText(t.mid(state_.markStart, state_.markEnd - state_.markStart)) +
           QStringLiteral("</span>") + styledPlainText(t.mid(state_.markEnd));
}

int PanelRecipientsView::textType() { return int(GlassType::body); }

// A press that arrives after the slot has moved to another form is dropped, as in the other press
// methods below.
void PanelRecipientsView::reachAll() {
    if (state_.form == list::PanelRecipientsState::Form::choice)
        body_.sendWithMotion(PanelTouch(PanelTouch::Case::reachAll));
}

void PanelRecipientsView::reachOnly() {
    if (state_.form == list::PanelRecipientsState::Form::choice)
        body_.sendWithMotion(PanelTouch(PanelTouch::Case::reachOnly));
}

void PanelRecipientsView::chooseWhere(int item) {
    // The thread form stays visible on an item that is not open, so the form check alone would let
    // a press through there.
    if (state_.form != list::PanelRecipientsState::Form::thread || !state_.whereEnabled || item < 0 || item > 1)
        return;
    body_.send(PanelTouch(item == 0 ? PanelTouch::Case::inThread : PanelTouch::Case::alsoToChannel));
}

void PanelRecipientsView::answer(int chip) {
    // Same order as the chips built in panelRecipientsState; the two must change together.
    static const std::optional<RSVP> values[] = {std::nullopt, RSVP::tentative, RSVP::declined};
    if (state_.form != list::PanelRecipientsState::Form::proposal || chip < 0 || chip > 2)
        return;
    body_.actTouch(PanelTouch::proposalAnswer(values[chip]));
}

void PanelRecipientsView::useAddress(bool known) {
    if (state_.form != list::PanelRecipientsState::Form::address)
        return;
    // Uses the index stored with the buttons on show, so the press applies to the choice that was
    // displayed.
    body_.actTouch(PanelTouch::useAddress(state_.addressIndex, known));
}

} // namespace brx
