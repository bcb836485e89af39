/*
 * Gathers what the page of one item shows and keeps it in fields that are worked out together and
 * announced by a single changed signal. The free functions build the texts from plain values; the
 * view feeds them the loop, its card and the preferences. It does so once when built, and again
 * when the card is read anew or the relationships change. The actions at the end use what the last
 * refresh stored.
 */
#include "card/ItemPage.h"

#include "card/CardDetail.h"
#include "card/CardHead.h"
#include "card/CardView.h"
#include "card/PersonTimelineView.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "people/OpenPerson.h"
#include "people/PersonContext.h"
#include "platform/LinkOpener.h"
#include "ui/CardLabels.h"
#include "ui/CardReasons.h"
#include "ui/GistLine.h"

#include <QUrl>
#include <optional>
#include <vector>

namespace brx {

namespace {

const QString kDot = QStringLiteral(" \u00B7 ");

} // namespace

QString list::pageAgeText(const QString& ageWords) {
    if (ageWords == QLatin1String("now"))
        return QStringLiteral("just now");
    // A count and its unit letter ("5m", "3h", "12d") is an age; a date is
    // shown as it is, also where the locale writes the day first ("5 Mar").
    const qsizetype count = ageWords.size() - 1;
    // The count test also guards back(), which must not be called on an empty string. "12d" has a
    // count of 2, a letter last and digits before it, so it becomes "12d ago"; "5 Mar" fails at
    // the space and stays.
    bool age = count >= 1 && ageWords.back().isLetter();
    for (qsizetype i = 0; age && i < count; ++i)
        age = ageWords[i].isDigit();
    return age ? ageWords + QStringLiteral(" ago") : ageWords;
}

QString list::pageOriginText(const Loop& loop, const std::optional<QString>& whereFrom, const QString& ageWords) {
    const QString age = pageAgeText(ageWords);
    // Both are needed: an agent's item with no known place shows its age alone, with no dot in
    // front.
    if (loop.isFromCodingAgent() && whereFrom)
        return *whereFrom + kDot + age;
    return age;
}

std::optional<QString> list::pageOpenInName(const Loop& loop) {
    std::optional<QString> name = openInName(loop);
    // The item's own link may come from outside: offer it only when the link
    // opener would hand it to the desktop.
    if (name && loop.link && !isOpenableOutsideLink(QUrl(loop.link->text, QUrl::StrictMode)))
        return std::nullopt;
    // A loop without a link of its own skips the check and keeps its name.
    return name;
}

QString list::replyTimesText(const std::optional<Relationship>& relationship) {
    if (!relationship)
        return {};
    QStringList parts;
    if (const std::optional<QString> theirs = relationship->theirReplyPhrase())
        parts << *theirs;
    if (const std::optional<QString> yours = relationship->yourReplyPhrase())
        parts << *yours;
    // Either phrase may be missing; joining puts the dot only between two that are there.
    return parts.join(kDot);
}

list::PersonRowText list::personRowText(const Person& person, const std::optional<Relationship>& relationship,
                                        bool gamePlan, bool classicLook) {
    const QString word = cardText(personWord(person), 200);
    PersonRowText row;
    // The reply times are left out in one case only: the game plan is on and the classic look is
    // off.
    if (!gamePlan || classicLook)
        row.replyTimes = replyTimesText(relationship);
    row.button = QStringLiteral("Everything with ") + word;
    row.help = QStringLiteral("See everything between you and ") + word;
    return row;
}

ItemPageView::ItemPageView(AppModel& model, LoopCardView& card, QObject* parent)
    : QObject(parent), model_(model), card_(card) {
    // Both helpers have this view as their parent, so Qt deletes them along with it.
    timeline_ = new PersonTimelineView(model_, card_.loopId(), this);
    personContext_ = new people::PersonContextModel(model_, card_.loopId(), this);
    connect(&card_, &LoopCardView::readAgain, this, &ItemPageView::refresh);
    connect(&listState(model_), &ListState::relationshipsChanged, this, &ItemPageView::refresh);
    refresh();
}

void ItemPageView::refresh() {
    const Preferences& prefs = coreState(model_).prefs();
    classicLook_ = prefs.classicLook;
    // The time is taken from the model, in seconds, hence the factor of 1000 to get milliseconds.
    moment_ =
        QDateTime::fromMSecsSinceEpoch(qint64(coreState(model_).exactNow.unixSeconds() * 1000), Qt::UTC);
    showsTimeline_ = list::pageShowsTimeline(prefs.gamePlan, prefs.classicLook);
    // Looked up by id on every refresh and not kept, so no pointer to a loop is held between
    // calls.
    const Loop* loop = findLoop(model_, card_.loopId());
    if (!loop) {
        // The loop is gone: everything taken from it is emptied, so the page shows nothing stale
        // and both open actions do nothing. The signal is still sent, as the fields have changed.
        showsSourceTag_ = false;
        originText_.clear();
        openIn_.reset();
        whyChips_.clear();
        sentence_.clear();
        person_.reset();
        personRow_ = {};
        emit changed();
        return;
    }
    showsSourceTag_ = !loop->isFromCodingAgent();
    // The card says "no place" with an empty string, while pageOriginText expects nullopt. Passed
    // on as it is, an empty place would leave the text starting with a dot.
    const QString where = card_.whereFrom();
    originText_ = list::cardText(
        list::pageOriginText(*loop, where.isEmpty() ? std::nullopt : std::optional(where), card_.ageWords()), 500);
    openIn_ = list::pageOpenInName(*loop);
    // The page asks for every reason chip, running work not counted.
    whyChips_.clear();
    // A chip without a tint gets an invalid QVariant, which keeps the "tint" key in every map.
    for (const list::ReasonChip& chip : list::reasonChips(*loop, model_, 0))
        whyChips_.append(QVariantMap{{QStringLiteral("text"), list::cardText(chip.text, 200)},
                                     {QStringLiteral("tint"), chip.tint ? QVariant(*chip.tint) : QVariant()}});
    // The item's sentence: the gist's runs, the one naming the person or
    // thing strong.
    std::vector<list::Phrase> runs;
    // Empty runs are dropped; the others keep their order and their strong mark.
    for (const list::Phrase& run : gist::phrase(*loop))
        if (!run.text.isEmpty())
            runs.push_back({list::cardText(run.text, 2000), run.strong});
    sentence_ = list::sentencePhraseMaps(runs);
    // Kept so that openPerson can work later without finding the loop again.
    person_ = loop->person();
    personRow_ = person_ ? list::personRowText(*person_, list::relationshipWith(model_, *person_), prefs.gamePlan,
                                               prefs.classicLook)
                         : list::PersonRowText{};
    emit changed();
}

void ItemPageView::openInSource() {
    // openIn_ is also unset when the link was refused, so a call that comes anyway opens nothing.
    if (openIn_)
        card_.openInSource();
}

void ItemPageView::openPerson() {
    if (!person_)
        return;
    card_.chooseMotion();
    brx::openPerson(model_, *person_);
}

} // namespace brx

namespace brx {

// Built when first asked for and the same one from then on. The page holds a reference to this
// card, and having the card as its parent keeps it from outliving it. page_ is set only after the
// constructor returns, so nothing run in there may call page().
ItemPageView* LoopCardView::page() {
    if (!page_)
        page_ = new ItemPageView(model_, *this, this);
    return page_;
}

} // namespace brx
