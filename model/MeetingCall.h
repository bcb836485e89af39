#pragma once

// Joining a meeting's call, from whichever view offers Join. The sample
// day's meetings carry links shaped like real ones, but there is no call
// behind them: joining one opens nothing and says so, as every sample does.

namespace brx {

class AppModel;
struct Meeting;

// Whether the call of `meeting` may be opened now. False for a sample
// meeting, after the toast "Sample only. There's no call to join."
bool mayJoinCall(AppModel& model, const Meeting& meeting);

} // namespace brx
