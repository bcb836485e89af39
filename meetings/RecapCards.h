#pragma once

// The cards that belong to a meeting's recap card ("recap:" + its key; which
// card a promise belongs with is list::recapCard's): the promise cards and
// the owed cards of the meeting, and the Slack side of
// the recap (its post's text, the channel remembered for the meeting's
// series, and the post editor's changes).

#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingRecapStep.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// The meeting's series: its calendar uid, else "name:" and its title
// lower-cased and trimmed.
QString seriesKey(const Meeting& meeting);

// The open promise cards (not for the user) and the open bare follow-ups of
// the recap card, each sorted by id with numbers compared by value.
std::vector<Loop> recapPromises(const AppModel& model, const Loop& recap);
std::vector<Loop> recapFollowUps(const AppModel& model, const Loop& recap);

// The Slack text of a recap: "Next steps from *title*:" and a "• owner:
// what (by due)" line per step, "Me" written as the first name when there
// is one. The text is escaped for Slack (&, < and >), so that no step
// becomes a mention or a link.
QString recapSlackText(const QString& title, const std::vector<MeetingRecapStep>& steps, const QString& firstName);

// The Slack post of a new recap card: none without Slack or for a series
// that posts nowhere; the series' remembered channel, or none chosen yet.
std::optional<RecapPost> recapSlackPost(const AppModel& model, const QString& series, const QString& title,
                                        const std::vector<MeetingRecapStep>& steps);

// The post editor's changes of the recap card `id`: the text (a save
// scheduled when `save`), dropping the post (and posting nowhere for the
// series from then on), choosing its channel (remembered for the series).
// Each acts only on a card that has a post; the last two only on an open
// recap card.
void updateRecapPostText(AppModel& model, const QString& id, const QString& text, bool save);
void stopRecapPost(AppModel& model, const QString& id);
void chooseRecapPostChannel(AppModel& model, const QString& id, const std::optional<QString>& channel,
                            const std::optional<QString>& place);

} // namespace brx::meetings
