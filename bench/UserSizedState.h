#pragma once

// States of the size a user reaches, for the benchmarks whose cost grows
// with the list or the people: `cards` everyday cards (mail and Slack
// messages asking for a reply, follow-ups, promises, reviews) with `people`
// people at a fifth as many companies (one person in four writes from a
// consumer address), one card in twenty open and the rest closed within the
// last two days, so that the saved state keeps them all.
//
// A benchmark fills a model with them (fillUserSized) or loads the state
// saved through a model and the sealed state file (UserSizedState).

#include "foundation/Timestamp.h"
#include "model/AppModel.h"
#include "model/Loop.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::bench {

struct UserSize {
    int cards = 0;
    int people = 0;
    friend bool operator==(const UserSize&, const UserSize&) = default;
};

// A year of mail, and four.
inline constexpr UserSize kYearOfMail{5000, 1000};
inline constexpr UserSize kFourYearsOfMail{20000, 4000};

// The moment the states are made at: the fake clock's own start, so that a
// model on a fresh test::ModelWorld loads them as made.
inline constexpr Timestamp kUserSizedNow{800000000};

// Person `p` of a state with `people` people: the name and address of its
// cards.
QString userSizedName(int p);
QString userSizedAddress(int p);

// Card `i` of a state of `size` made at `now`, with person
// (i / n + i % n * (people / n)) % people; the same arguments give the
// same card. Open when i % n == (i / n * 7) % n, n = userSizedOpenEvery():
// one card in each run of n, at a place that moves, so that the open cards
// spread over people.
Loop userSizedCard(int i, UserSize size, Timestamp now = kUserSizedNow);
bool userSizedOpen(int i);
// One card in this many is open: 20, or BRENVIX_BENCH_OPEN_EVERY when set
// (2 opens nearly half the list, as a user who lets mail pile up has it).
int userSizedOpenEvery();

// The cards of `size`, in order.
std::vector<Loop> userSizedCards(UserSize size, Timestamp now = kUserSizedNow);

// Gives the model the cards of `size` at its present moment, through its
// list (nothing is saved).
void fillUserSized(AppModel& model, UserSize size);

// Makes a model over the data folder `folder` at `now`, gives it the cards
// of `size` and saves its state there: the state file, sealed with the local
// data key of the process's secret store. The number of cards the saved file
// holds (read back through the state file), -1 when it could not be read.
qsizetype saveUserSized(const QString& folder, UserSize size, Timestamp now = kUserSizedNow);

// A state of `size` saved once per process into a private home (HOME and the
// XDG folders, an in-memory secret store holding the local data key, user
// defaults), for benchmarks to load as the app does at start. The home
// lives until the program ends.
class UserSizedState {
  public:
    // The saved state of `size`, made on the first call for it.
    static const UserSizedState& of(UserSize size);

    UserSize size() const { return size_; }
    // The data folder holding the state file.
    const QString& folder() const { return folder_; }
    // The environment of a model loading the state: `world` made over
    // folder(), with the home's secrets and user defaults.
    AppModel::Env env(test::ModelWorld& world) const;

  private:
    UserSizedState(UserSize size, QString folder) : size_(size), folder_(std::move(folder)) {}
    UserSize size_;
    QString folder_;
};

// A benchmark's sizes: its own (argument 0) and the two above (1 and 2).
// `userSizeOf` gives none for its own, and labels the others.
void atUserSizes(benchmark::internal::Benchmark* b);
std::optional<UserSize> userSizeOf(benchmark::State& state);

// Gives the model the cards of the saved state of `size`, read back through
// the sealed state file, for a benchmark whose model is made elsewhere (on a
// clock at kUserSizedNow, so that the cards stand as they were made).
void loadUserSized(AppModel& model, UserSize size);

// A model loaded from the saved state of `size` on its own fake clock at
// kUserSizedNow, saving nothing.
struct LoadedUserState {
    explicit LoadedUserState(UserSize size);
    test::ModelWorld world;
    std::unique_ptr<AppModel> model;
};

} // namespace brx::bench
