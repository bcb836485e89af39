/*
 * Builds the first run's sample morning and its choice of how drafts sound, both worked out from
 * the flow and the model. Demo cards are filtered by the picked places, ordered for the role, led
 * by a drafted reply where there is one and cut to three; SamplePage keeps the result until its
 * inputs differ. Sending marks the flow and then closes the lead card in the model. The voice is
 * read back from five fixed sentences in the writing memory, and a choice on VoicePage is written
 * there and saved. Without a flow, sending and choosing do nothing.
 */
#include "windows/OnboardingSample.h"

#include "ai/WritingMemoryActions.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DemoDay.h"
#include "state/Preferences.h"
#include "ui/SourceLogos.h"
#include "windows/DraftPreview.h"
#include "windows/Onboarding.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingRoles.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

using Kind = Loop::Kind;

// The role's order of kinds; kinds it does not list come after all of them.
std::array<Kind, 6> kindOrder(std::optional<WorkRole> role) {
    // No stored role is ordered like a founder, and so is "other", through the shared return at
    // the end.
    switch (role.value_or(WorkRole::founder)) {
    case WorkRole::engineer:
        return {Kind::review, Kind::approval, Kind::question, Kind::reply, Kind::promise, Kind::followUp};
    case WorkRole::product:
    case WorkRole::manager:
        return {Kind::reply, Kind::promise, Kind::review, Kind::followUp, Kind::approval, Kind::question};
    case WorkRole::sales:
        return {Kind::reply, Kind::followUp, Kind::promise, Kind::review, Kind::approval, Kind::question};
    case WorkRole::founder:
    case WorkRole::other:
        break;
    }
    return {Kind::reply, Kind::promise, Kind::followUp, Kind::review, Kind::approval, Kind::question};
}

// A draft of white space alone counts as none, so it can't make a card the lead.
bool hasDraft(const Loop& card) { return card.draft && !trimmedText(*card.draft).isEmpty(); }

std::vector<Loop> demoCards(const AppModel& model) {
    return demoDayLoops(coreState(model).exactNow, storedFirstName(model));
}

// These sentences are both what the memory is taught and how fromTaught recognises a choice, by
// exact match. Reword one and a memory holding the old text no longer shows that choice, nor does
// applyVoice ask to forget the old line, since allRules lists just the new wording.
const QString kShortRule = QStringLiteral("Keep replies to two or three sentences.");
const QString kFullerRule = QStringLiteral("Give a little more context than the bare answer, in full sentences.");
const QString kWarmRule = QStringLiteral("Sound warm and friendly, with a quick thanks where it fits.");
const QString kDirectRule = QStringLiteral("Be direct: lead with the answer and skip the pleasantries.");
const QString kPolishedRule = QStringLiteral("Keep a polished, professional tone.");

bool holds(const TextList& list, const QString& text) { return std::ranges::find(list, text) != list.end(); }

// Keys and titles are read as Latin-1, so text outside that range would come out garbled here.
QVariantList pillOptions(std::initializer_list<std::pair<const char*, const char*>> options) {
    QVariantList out;
    for (const auto& [key, title] : options)
        out.push_back(QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                                  {QStringLiteral("title"), QString::fromLatin1(title)}});
    return out;
}

} // namespace

// ---- The sample cards

std::vector<Loop> sampleCardsFrom(std::vector<Loop> demo, const QStringList& picked, std::optional<WorkRole> role) {
    std::vector<Loop> cards = demoLoopsForSources(std::move(demo), TextList(picked.begin(), picked.end()));
    const auto order = kindOrder(role);
    // The index in the role's order, 0 to 5. For a kind the order lacks, find returns the end and
    // the position is 6, behind the listed ones.
    const auto position = [&](Kind kind) { return int(std::ranges::find(order, kind) - order.begin()); };
    // Kind decides first, and within a kind the higher rank comes first. The sort is stable, so
    // cards equal in both keep the demo's order.
    std::ranges::stable_sort(cards, [&](const Loop& a, const Loop& b) {
        const int pa = position(a.kind), pb = position(b.kind);
        return pa != pb ? pa < pb : a.rank > b.rank;
    });
    // The lead is the drafted reply with the highest rank, wherever its kind stands in the role's
    // order; on equal ranks the earlier card stays. For an engineer with a review, a question, a
    // drafted reply and a promise, sorting puts the question second and the reply third, then the
    // reply moves to the front and the promise is cut.
    const Loop* lead = nullptr;
    for (const Loop& card : cards)
        if (card.kind == Kind::reply && hasDraft(card) && (!lead || card.rank > lead->rank))
            lead = &card;
    if (lead) {
        // Copied before the erase, because lead points into cards and erasing shifts or destroys
        // the elements there. Matching by id also drops a second card with the same id.
        Loop front = *lead;
        std::erase_if(cards, [&](const Loop& card) { return card.id == front.id; });
        cards.insert(cards.begin(), std::move(front));
    }
    // The cut comes after the lead has moved to the front, so a lead sorted fourth or later is
    // still among the three.
    if (cards.size() > 3)
        cards.resize(3);
    return cards;
}

std::vector<Loop> sampleCards(const OnboardingFlow& flow) {
    return sampleCardsFrom(demoCards(flow.model()), flow.picked(), storedRole(flow.model()));
}

std::vector<Loop> cardsLeft(std::vector<Loop> cards, bool sent) {
    // The lead is the first card, so sending drops just that one. The empty check matters, as
    // erasing at the start of an empty vector is undefined.
    if (sent && !cards.empty())
        cards.erase(cards.begin());
    return cards;
}

std::optional<QString> sentSampleCard(const OnboardingFlow& flow) {
    if (!flow.sampleSent())
        return std::nullopt;
    // The id isn't remembered from the moment of sending: the cards are worked out again and the
    // first one taken, so the answer follows the places and role as they are now.
    const std::vector<Loop> cards = sampleCards(flow);
    return cards.empty() ? std::nullopt : std::optional(cards.front().id);
}

bool sampleFromPickedPlaces(const std::vector<Loop>& demo, const QStringList& picked) {
    static const QStringList everyPlace{QStringLiteral("email"),  QStringLiteral("slack"),
                                        QStringLiteral("meetings"), QStringLiteral("github"),
                                        QStringLiteral("linear"), QStringLiteral("agents")};
    // With all six places picked the filter may drop nothing, and the size test below would then
    // wrongly say the cards don't reflect the picks.
    if (std::ranges::all_of(everyPlace, [&](const QString& place) { return picked.contains(place); }))
        return true;
    // With fewer places, the picks count only if they removed at least one card: 8 left of 9 gives
    // true, 9 of 9 gives false and the page speaks of a typical morning.
    return demoLoopsForSources(demo, TextList(picked.begin(), picked.end())).size() < demo.size();
}

// Each phrase carries its own article, so the title can join it as it stands: "an engineer's" but
// "a seller's". "Other" has no phrase and gets the general title, as having no role does.
std::optional<QString> rolePhrase(std::optional<WorkRole> role) {
    if (!role)
        return std::nullopt;
    switch (*role) {
    case WorkRole::founder:
        return QStringLiteral("a founder's");
    case WorkRole::engineer:
        return QStringLiteral("an engineer's");
    case WorkRole::product:
        return QStringLiteral("a product lead's");
    case WorkRole::manager:
        return QStringLiteral("a team lead's");
    case WorkRole::sales:
        return QStringLiteral("a seller's");
    case WorkRole::other:
        break;
    }
    return std::nullopt;
}

QString storedFirstName(const AppModel& model) {
    return trimmedText(coreState(model).prefs().firstName);
}

QString samplePageTitle(std::optional<WorkRole> role, bool sent) {
    if (sent)
        return QStringLiteral("That's the whole idea.");
    if (const auto phrase = rolePhrase(role))
        return QStringLiteral("Here's ") + *phrase + QStringLiteral(" morning with Brenvix.");
    return QStringLiteral("Here's a morning with Brenvix.");
}

QString samplePageDetail(bool sent, bool fromPickedPlaces) {
    if (sent)
        return QStringLiteral("Read it, send it, move on. Everything else waits its turn, ranked by who's waiting "
                              "and when they need it.");
    return fromPickedPlaces ? QStringLiteral("Sample messages from the places you picked. Send the first reply.")
                            : QStringLiteral("Sample messages from a typical morning. Send the first reply.");
}

// The lead is normally a reply, but when no reply has a draft the first card in the role's order
// leads, and that may be of a kind that is marked done instead.
QString sampleSendTitle(const Loop& card) {
    return card.kind == Kind::reply ? QStringLiteral("Send") : QStringLiteral("Done");
}

QString sampleSendHelp(const Loop& card) {
    return card.kind == Kind::reply ? QStringLiteral("Try sending it: it's a sample, so nothing goes out (Return)")
                                    : QStringLiteral("Try marking it done: it's only a sample (Return)");
}

void sendSampleCard(OnboardingFlow& flow) {
    if (flow.sampleSent())
        return;
    // Must come before the lookup below: sentSampleCard returns nothing until the flow is marked
    // as sent, so the card would stay open in the model. The check above makes a second send do
    // nothing.
    flow.setSampleSent(true);
    // Nothing goes out: the model's own copy of the sample card closes.
    if (const std::optional<QString> id = sentSampleCard(flow))
        shell::finishSampleCard(flow.model(), *id);
}

// ---- The voice of drafts

VoiceChoice VoiceChoice::fromTaught(const std::optional<TextList>& taught) {
    // The two arms differ in kind, so the result is a temporary copy, which this reference keeps
    // alive to the end of the function.
    const TextList& rules = taught ? *taught : TextList{};
    VoiceChoice choice;
    // Length and tone are found independently, and at most one of each is taken. If the memory
    // holds both length rules, the short one wins; among tones the order is warm, direct,
    // polished.
    if (holds(rules, kShortRule))
        choice.length = Length::brief;
    else if (holds(rules, kFullerRule))
        choice.length = Length::fuller;
    if (holds(rules, kWarmRule))
        choice.tone = Tone::warm;
    else if (holds(rules, kDirectRule))
        choice.tone = Tone::direct;
    else if (holds(rules, kPolishedRule))
        choice.tone = Tone::polished;
    return choice;
}

const TextList& VoiceChoice::allRules() {
    static const TextList rules{kShortRule, kFullerRule, kWarmRule, kDirectRule, kPolishedRule};
    return rules;
}

// The reverse of fromTaught: at most one length rule, then at most one tone rule. The usual length
// and a missing tone have no sentence, so a plain choice gives an empty list.
TextList VoiceChoice::rules() const {
    TextList out;
    if (length == Length::brief)
        out.push_back(kShortRule);
    else if (length == Length::fuller)
        out.push_back(kFullerRule);
    if (tone == Tone::warm)
        out.push_back(kWarmRule);
    else if (tone == Tone::direct)
        out.push_back(kDirectRule);
    else if (tone == Tone::polished)
        out.push_back(kPolishedRule);
    return out;
}

QString VoiceChoice::lengthKey() const {
    switch (length) {
    case Length::brief:
        return QStringLiteral("short");
    case Length::fuller:
        return QStringLiteral("fuller");
    case Length::usual:
        break;
    }
    return QStringLiteral("usual");
}

QString VoiceChoice::toneKey() const {
    if (!tone)
        return {};
    switch (*tone) {
    case Tone::warm:
        return QStringLiteral("warm");
    case Tone::direct:
        return QStringLiteral("direct");
    case Tone::polished:
        return QStringLiteral("polished");
    }
    return {};
}

// Words for a running sentence, so the usual length adds nothing: short and warm gives "short",
// "warm", while usual with no tone gives an empty list.
TextList VoiceChoice::words() const {
    TextList out;
    if (length == Length::brief)
        out.push_back(QStringLiteral("short"));
    else if (length == Length::fuller)
        out.push_back(QStringLiteral("a little fuller"));
    if (tone)
        out.push_back(toneKey());
    return out;
}

QString VoiceChoice::sampleReply(const QString& firstName) const {
    QString body;
    switch (length) {
    case Length::brief:
        body = QStringLiteral("Confirmed: we kick off Monday. Checklist coming today.");
        break;
    case Length::usual:
        body = QStringLiteral(
            "Confirmed: the pilot kicks off Monday. I'll send the invite and the onboarding checklist today.");
        break;
    case Length::fuller:
        body = QStringLiteral("Confirmed: the pilot kicks off Monday. I'll send the calendar invite and the "
                              "onboarding checklist today, and Tove is setting up your team's accounts by Friday "
                              "so everyone can sign in on day one.");
        break;
    }
    // Both stay empty for the direct tone and for no tone, which leaves the body alone between
    // greeting and name.
    QString opening, signOff;
    if (tone == Tone::warm) {
        opening = QStringLiteral("Thanks for checking in.");
        signOff = QStringLiteral("Looking forward to it,");
    } else if (tone == Tone::polished) {
        opening = QStringLiteral("Thank you for following up.");
        signOff = QStringLiteral("Best regards,");
    }
    const QString name = trimmedText(firstName);
    const QString sender = sampleSender().firstName;
    // Direct drops the "Hi" and opens with the bare name. An unset tone doesn't equal direct, so
    // it keeps the "Hi".
    const QString greeting = tone == Tone::direct ? sender + u',' : QStringLiteral("Hi ") + sender + u',';
    const QString bodyLine = opening.isEmpty() ? body : opening + QLatin1Char(' ') + body;
    const QString signature = (signOff.isEmpty() ? QString() : signOff + QLatin1Char('\n')) +
                              (name.isEmpty() ? QStringLiteral("Ilka") : name);
    // The two empty strings become blank lines around the body. Warm and signed Dana, the last
    // part is itself two lines: "Looking forward to it," and "Dana".
    return QStringList{greeting, QString(), bodyLine, QString(), signature}.join(QLatin1Char('\n'));
}

// Unlike a tone, a length isn't switched off by choosing it again; "usual" is the way back. An
// unknown key returns an equal copy.
VoiceChoice VoiceChoice::withLength(const QString& key) const {
    VoiceChoice next = *this;
    if (key == QLatin1String("short"))
        next.length = Length::brief;
    else if (key == QLatin1String("usual"))
        next.length = Length::usual;
    else if (key == QLatin1String("fuller"))
        next.length = Length::fuller;
    return next;
}

VoiceChoice VoiceChoice::withTone(const QString& key) const {
    std::optional<Tone> picked;
    if (key == QLatin1String("warm"))
        picked = Tone::warm;
    else if (key == QLatin1String("direct"))
        picked = Tone::direct;
    else if (key == QLatin1String("polished"))
        picked = Tone::polished;
    if (!picked)
        return *this;
    VoiceChoice next = *this;
    // Choosing the current tone clears it: warm then "warm" gives no tone, while warm then
    // "direct" gives direct. An unknown key has already returned, so it can't clear anything.
    next.tone = tone == picked ? std::nullopt : picked;
    return next;
}

VoiceChoice currentVoice(const AppModel& model) {
    return VoiceChoice::fromTaught(listState(model).writing().taught);
}

void applyVoice(AppModel& model, const VoiceChoice& choice) {
    const TextList wanted = choice.rules();
    // Only the five voice rules are touched; other taught lines are left alone. Going from short
    // and warm to fuller and warm, it forgets short, direct and polished, then teaches fuller and
    // warm. Dropping the unwanted ones matters, since a leftover short rule would win over fuller
    // when read back.
    listState(model).mutateWriting([&](WritingMemory& memory) {
        for (const QString& rule : VoiceChoice::allRules())
            if (!holds(wanted, rule))
                memory.forgetTaught(rule);
        for (const QString& rule : wanted)
            memory.teach(rule);
    });
    // Reads the memory again after the change, so what is saved includes it.
    ai::saveWriting(model, listState(model).writing());
}

// True when none of the five rules is taught, since fromTaught then returns an untouched choice;
// other taught lines don't count.
bool voiceIsPlain(const AppModel& model) { return currentVoice(model) == VoiceChoice{}; }

// ---- The sample page

QVariant SampleCardList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const SampleCardRow& row = rows_[std::size_t(index.row())];
    switch (role) {
    case IdRole:
        return row.id;
    case CounterpartRole:
        return row.counterpart;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case SymbolRole:
        return row.symbol;
    case LogoRole:
        return row.logo;
    case LogoInkRole:
        return row.logoInk;
    default:
        return {};
    }
}

QHash<int, QByteArray> SampleCardList::roleNames() const {
    return {{IdRole, "cardId"}, {CounterpartRole, "counterpart"}, {TitleRole, "title"}, {SymbolRole, "symbol"},
            {LogoRole, "logo"},   {LogoInkRole, "logoInk"}};
}

SampleCardRow sampleCardRow(const Loop& card) {
    const std::optional<LogoAsset> logo = logoAsset(card);
    // Only a coding agent's card gets a symbol. A card without a logo has an empty logo name and
    // ink false.
    return {card.id, card.counterpart, card.title, card.isFromCodingAgent() ? card.kindSymbol() : QString(),
            logo ? logo->asset : QString(), logo && logo->ink};
}

SamplePage::SamplePage(QObject* parent) : QObject(parent), others_(this) {}

void SamplePage::setFlow(OnboardingFlow* flow) {
    if (flow_ == flow)
        return;
    if (flow_) {
        // Done while flow_ still names the old flow, whose model is needed to reach the core
        // state. Left connected, the old flow would go on triggering refresh here.
        disconnect(flow_, nullptr, this, nullptr);
        disconnect(&coreState(flow_->model()), nullptr, this, nullptr);
    }
    flow_ = flow;
    // Forgets the old inputs, so refresh builds anew even if the new flow's inputs happen to be
    // equal.
    made_.reset();
    if (flow_) {
        connect(flow_, &OnboardingFlow::changed, this, &SamplePage::refresh);
        connect(&coreState(flow_->model()), &CoreState::prefsChanged, this, &SamplePage::refresh);
        // The clock: only a new day makes the cards again.
        connect(&coreState(flow_->model()), &CoreState::shownNowChanged, this, &SamplePage::refresh);
    }
    refresh();
    emit flowChanged();
}

// Everything the cards and their texts depend on, for refresh to compare. It needs a flow. Time
// enters as a day number, so two clock changes on the same day give equal inputs.
SamplePage::Inputs SamplePage::inputs() const {
    const AppModel& model = flow_->model();
    return {flow_->picked(), storedRole(model), storedFirstName(model), flow_->sampleSent(),
            Calendar::current().dayNumber(coreState(model).exactNow)};
}

void SamplePage::refresh() {
    if (!flow_) {
        // Already empty, so there is nothing to clear or announce.
        if (!made_ && cards_.empty())
            return;
        made_.reset();
        cards_.clear();
        others_.follow({});
        emit changed();
        return;
    }
    Inputs now = inputs();
    // An empty made_ equals no inputs, so the first call always builds. Later signals that leave
    // the inputs as they were, such as an unrelated preference, stop here without a changed
    // signal.
    if (made_ == now)
        return;
    ++builds_;
    // One demo list serves both calls, so the cards and the wording about picked places rest on
    // the same morning.
    const std::vector<Loop> demo = demoCards(flow_->model());
    cards_ = sampleCardsFrom(demo, now.picked, now.role);
    fromPicked_ = sampleFromPickedPlaces(demo, now.picked);
    made_ = std::move(now);
    std::vector<SampleCardRow> rows;
    // Starts at 1 because the first card is shown through the lead properties; three cards give
    // two rows, and one or none gives an empty list.
    for (std::size_t i = 1; i < cards_.size(); ++i)
        rows.push_back(sampleCardRow(cards_[i]));
    others_.follow(std::move(rows));
    emit changed();
}

bool SamplePage::sent() const { return flow_ && flow_->sampleSent(); }

// The role comes from the inputs the cards were made with, so title and cards agree, while sent()
// is read from the flow itself.
QString SamplePage::title() const { return samplePageTitle(made_ ? made_->role : std::nullopt, sent()); }
QString SamplePage::detail() const { return samplePageDetail(sent(), fromPicked_); }

QString SamplePage::leadCounterpart() const { return cards_.empty() ? QString() : cards_.front().counterpart; }
QString SamplePage::leadTitle() const { return cards_.empty() ? QString() : cards_.front().title; }
QString SamplePage::leadSymbol() const { return cards_.empty() ? QString() : sampleCardRow(cards_.front()).symbol; }
QString SamplePage::leadLogo() const { return cards_.empty() ? QString() : sampleCardRow(cards_.front()).logo; }
bool SamplePage::leadLogoInk() const { return !cards_.empty() && sampleCardRow(cards_.front()).logoInk; }
QString SamplePage::leadDraft() const {
    return cards_.empty() || !cards_.front().draft ? QString() : *cards_.front().draft;
}

QString SamplePage::sendTitle() const { return cards_.empty() ? QString() : sampleSendTitle(cards_.front()); }
QString SamplePage::sendHelp() const { return cards_.empty() ? QString() : sampleSendHelp(cards_.front()); }

QVariantMap SamplePage::metrics() {
    return {{QStringLiteral("spacing"), 16},     {QStringLiteral("morningSpacing"), 8},
            {QStringLiteral("leadSpacing"), 10}, {QStringLiteral("faceSize"), 28},
            {QStringLiteral("faceGap"), 10},     {QStringLiteral("nameSize"), 12.5},
            {QStringLiteral("titleSize"), 13},   {QStringLiteral("tagPaddingX"), 7},
            {QStringLiteral("tagPaddingY"), 2},  {QStringLiteral("draftSize"), 13.5},
            {QStringLiteral("draftLines"), 4},   {QStringLiteral("fade"), 300},
            {QStringLiteral("quickFade"), 150},  {QStringLiteral("tagWash"), 0.08}};
}

void SamplePage::send() {
    if (flow_ && hasLead())
        sendSampleCard(*flow_);
}

// ---- The voice page

VoicePage::VoicePage(QObject* parent) : QObject(parent) {}

void VoicePage::setFlow(OnboardingFlow* flow) {
    if (flow_ == flow)
        return;
    // The handles drop exactly the two links made below. Before the first flow they are empty, and
    // disconnecting an empty handle does nothing.
    disconnect(writing_);
    disconnect(prefs_);
    flow_ = flow;
    if (flow_) {
        // The page keeps no copy of the voice: a change in the memory is passed on as changed, and
        // the getters then read it again. The preferences matter too, because the sample reply is
        // signed with the stored first name.
        writing_ = connect(&listState(flow_->model()), &ListState::writingChanged, this, &VoicePage::changed);
        prefs_ = connect(&coreState(flow_->model()), &CoreState::prefsChanged, this, &VoicePage::changed);
    }
    emit flowChanged();
    emit changed();
}

QString VoicePage::detail() {
    return QStringLiteral("Pick what feels like you, and watch the reply to ") + sampleSender().firstName +
           QStringLiteral(" change. Every draft follows it, and Brenvix keeps learning from what you change.");
}

QVariantMap VoicePage::metrics() {
    return {{QStringLiteral("spacing"), 16}, {QStringLiteral("pillSpacing"), 10}};
}

QVariantList VoicePage::lengthOptions() {
    return pillOptions({{"short", "Short"}, {"usual", "Just right"}, {"fuller", "A little fuller"}});
}

QVariantList VoicePage::toneOptions() {
    return pillOptions({{"warm", "Warm"}, {"direct", "Direct"}, {"polished", "Polished"}});
}

QString VoicePage::length() const { return flow_ ? currentVoice(flow_->model()).lengthKey() : QString(); }
QString VoicePage::tone() const { return flow_ ? currentVoice(flow_->model()).toneKey() : QString(); }

QString VoicePage::reply() const {
    return flow_ ? currentVoice(flow_->model()).sampleReply(storedFirstName(flow_->model())) : QString();
}

// A pill's key that is none of the row's changes nothing, not even the file.
void VoicePage::chooseLength(const QString& key) {
    static const QStringList keys{QStringLiteral("short"), QStringLiteral("usual"), QStringLiteral("fuller")};
    // Starts from the current voice, so the tone is kept. "usual" teaches no length rule, and
    // applyVoice then forgets both.
    if (flow_ && keys.contains(key))
        applyVoice(flow_->model(), currentVoice(flow_->model()).withLength(key));
}

void VoicePage::chooseTone(const QString& key) {
    static const QStringList keys{QStringLiteral("warm"), QStringLiteral("direct"), QStringLiteral("polished")};
    // The length is kept, and the same pill pressed twice first teaches its rule and then forgets
    // it, leaving no tone.
    if (flow_ && keys.contains(key))
        applyVoice(flow_->model(), currentVoice(flow_->model()).withTone(key));
}

} // namespace brx::windows
