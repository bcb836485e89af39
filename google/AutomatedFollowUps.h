#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// Closes, as "Sent by an automation", the open follow-up cards this computer
// reads whose mail an automation sent: mail of a mailing list (by its list
// headers) that ends in a bulk-mail footer and is no reply or forward; a
// title that opens with a name the user does not wait on (as a whole word);
// or wording that many recent follow-ups share. Samples and cards marked to
// wait anyway stay; a card the user brought back stays until a newer
// message. Once per sync pass; synchronous.
void closeAutomatedFollowUps(AppModel& model);

} // namespace brx::google
