/*
 * Builds mail and Slack cards for benchmarks by arithmetic on their index, with no random source,
 * so repeated runs work on the same list. The cards reach a model in two ways: set directly on its
 * list, or saved once by a throwaway model and read back through the state file. The second way
 * rests on one home per process, which has to stand before the first save, because it supplies the
 * secret store that the save and the later loads share. Saved states are kept by size, and one
 * that lost cards ends the program.
 */
#include "bench/UserSizedState.h"

#include "foundation/LocalCipher.h"
#include "model/CoreState.h"
#include "platform/UserDefaults.h"
#include "state/StateFile.h"
#include "tests/support/ScopedHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace brx::bench {

namespace {

// Fifty first names and the eighty last names below make 4000 pairs, exactly the people of
// kFourYearsOfMail, so neither ready-made size needs a numbered name.
constexpr std::array kFirstNames = {
    "Ana",   "Ben",    "Carla", "David",  "Elena", "Farid", "Grace",  "Hugo",  "Ines",   "Jonas",
    "Kira",  "Leo",    "Maya",  "Nils",   "Olga",  "Pablo", "Quinn",  "Rosa",  "Sami",   "Tara",
    "Umar",  "Vera",   "Wen",   "Xavier", "Yara",  "Zoe",   "Aaron",  "Bea",   "Chen",   "Dana",
    "Emil",  "Fatima", "Gus",   "Hana",   "Ivo",   "Jade",  "Karl",   "Lina",  "Marco",  "Nora",
    "Oskar", "Priya",  "Rafael", "Sofia", "Theo",  "Uma",   "Viktor", "Wanda", "Yusuf",  "Zara",
};
constexpr std::array kLastNames = {
    "Silva",   "Berg",    "Costa",   "Dubois",  "Eriksen", "Fischer", "Garcia",  "Hansen",  "Ito",     "Jensen",
    "Kowalski", "Lima",   "Moreau",  "Novak",   "Okafor",  "Petrov",  "Quint",   "Rossi",   "Schmidt", "Tanaka",
    "Ueda",    "Varga",   "Weber",   "Xu",      "Yilmaz",  "Zimmer",  "Adams",   "Brandt",  "Chow",    "Duarte",
    "Engel",   "Falk",    "Gallo",   "Horvat",  "Iqbal",   "Janssen", "Keller",  "Lang",    "Marsh",   "Nagy",
    "Ortiz",   "Park",    "Quaid",   "Reyes",   "Sato",    "Torres",  "Urban",   "Vogel",   "Walsh",   "Young",
    "Alves",   "Baker",   "Cruz",    "Dietz",   "Evans",   "Ford",    "Gray",    "Hale",    "Irwin",   "Jung",
    "Kent",    "Lund",    "Mann",    "Nash",    "Olsen",   "Pike",    "Ray",     "Stone",   "Trent",   "Voss",
    "Wolf",    "Yates",   "Baines",  "Carver",  "Drake",   "Ellis",   "Frost",   "Grant",   "Hayes",   "Knox",
};
constexpr std::array kTopics = {
    "the quarterly numbers", "the spring launch",   "the annual plan",     "the hiring plan",
    "the office move",       "the contract renewal", "the board deck",     "the product roadmap",
    "the budget review",     "the customer visit",  "the security audit",  "the price change",
    "the partner offer",     "the team offsite",    "the support backlog", "the data migration",
};
constexpr std::array kAsks = {
    "Could you look at the figures before Thursday?",
    "Can we move our call to next week?",
    "Do you have a minute to go over the open points?",
    "Would you send me the latest version when you can?",
    "Are you fine with the changes I suggested?",
};
// Picked by run number, so the open cards cycle through these six: runs 0, 1 and 5 give replies,
// run 2 a follow-up, run 3 a promise and run 4 a review.
constexpr std::array kOpenKinds = {Loop::Kind::reply,   Loop::Kind::reply, Loop::Kind::followUp,
                                   Loop::Kind::promise, Loop::Kind::review, Loop::Kind::reply};

// Within two days of now, as the saved state keeps a closed card.
constexpr double kClosedWithin = 171000;

QString lowerAscii(const char* text) { return QString::fromLatin1(text).toLower(); }

} // namespace

// The first name moves on with each person and the last name after every fifty: person 51 is Ben
// Berg.
QString userSizedName(int p) {
    constexpr int first = int(kFirstNames.size());
    constexpr int last = int(kLastNames.size());
    QString name = QString::fromLatin1(kFirstNames[std::size_t(p % first)]) + u' ' +
                   QString::fromLatin1(kLastNames[std::size_t(p / first % last)]);
    // From person 4000 on the pairs repeat, and a number tells them apart: person 4000 is Ana
    // Silva 2.
    if (p >= first * last) name += u' ' + QString::number(p / (first * last) + 1);
    return name;
}

QString userSizedAddress(int p) {
    constexpr int first = int(kFirstNames.size());
    constexpr int last = int(kLastNames.size());
    QString local = lowerAscii(kFirstNames[std::size_t(p % first)]) + u'.' +
                    lowerAscii(kLastNames[std::size_t(p / first % last)]);
    if (p >= first * last) local += QString::number(p / (first * last) + 1);
    // One in four writes from a consumer address; the others at their
    // company, five people to a company.
    if (p % 4 == 3) return local + QStringLiteral("@gmail.com");
    return local + QStringLiteral("@company%1.example").arg(p / 5);
}

int userSizedOpenEvery() {
    // Read once, so the variable must be set before the first call, and all cards of a process
    // agree on the run length. The floor of 1 prevents a division by zero; a value that is not a
    // number reads as 0 and so opens every card.
    static const int every = std::max(1, qEnvironmentVariableIsSet("BRENVIX_BENCH_OPEN_EVERY")
                                             ? qEnvironmentVariableIntValue("BRENVIX_BENCH_OPEN_EVERY")
                                             : 20);
    return every;
}

bool userSizedOpen(int i) {
    const int every = userSizedOpenEvery();
    // With runs of 20 the open place moves 7 on per run: cards 0, 27, 54 and 61 are open. As 7 and
    // 20 share no factor, twenty runs visit all twenty places; a run length divisible by 7 would
    // keep the place at 0.
    return i % every == (i / every * 7) % every;
}

Loop userSizedCard(int i, UserSize size, Timestamp now) {
    // Spread so that each run of cards (one open among them) meets people
    // who are far apart, and every person has cards.
    const int people = std::max(1, size.people);
    const int every = userSizedOpenEvery();
    // With 1000 people and runs of 20, neighbours in a run are 50 people apart: card 27 goes to
    // person 1 + 7 * 50 = 351, and the first 1000 cards meet each person once. The inner max keeps
    // the step above 0 when there are fewer people than cards in a run.
    const int person = (i / every + i % every * std::max(1, people / every)) % people;
    const bool open = userSizedOpen(i);
    const QString topic = QString::fromLatin1(kTopics[std::size_t(i % int(kTopics.size()))]);
    const QString ask = QString::fromLatin1(kAsks[std::size_t(i % int(kAsks.size()))]);
    const bool slack = i % 6 == 5;

    Loop l;
    l.id = (slack ? QStringLiteral("slack:%1") : QStringLiteral("gmail:%1")).arg(i);
    l.source = slack ? Loop::Source::slack : Loop::Source::gmail;
    const int run = i / userSizedOpenEvery();
    l.kind = open ? kOpenKinds[std::size_t(run % int(kOpenKinds.size()))] : Loop::Kind::reply;
    l.status = open ? Loop::Status::open : Loop::Status::done;
    l.title = QStringLiteral("Re: ") + topic + u' ' + QString::number(i);
    l.preview = ask + u' ' + ask;
    l.message = *l.preview + QStringLiteral(" Thanks a lot, and have a good week.");
    l.counterpart = userSizedName(person);
    l.counterpartEmail = userSizedAddress(person);
    l.why = QStringLiteral("Asks you directly");
    l.gist = QStringLiteral("They ask whether ") + topic + QStringLiteral(" holds for item ") + QString::number(i);
    // Closed cards are all replies, so they carry a draft too, not just the open replies.
    if (l.kind == Loop::Kind::reply)
        l.draft = QStringLiteral("Thanks, I'll look at ") + topic +
                  QStringLiteral(" tomorrow morning and come back to you by Friday.");
    l.rank = double(i % 97) / 97.0;
    // Card 0 came ten minutes before now and each later index ten minutes earlier, so the list
    // runs from newest to oldest.
    l.receivedAt = now - 600.0 * (i + 1);
    l.isDemo = false;
    if (slack) {
        SlackRef ref;
        // Taken from the person, not the card, so one person's Slack cards all fall in the same
        // channel.
        ref.channel = QStringLiteral("C%1").arg(person % 40);
        // The index is padded to six digits, which keeps the stamps distinct: card 5 gets
        // 1712345678.000005.
        ref.ts = QStringLiteral("1712345678.%1").arg(i, 6, 10, QLatin1Char('0'));
        ref.place = QStringLiteral("#team-%1").arg(person % 40);
        l.slack = ref;
    } else {
        GmailRef ref;
        ref.threadId = QStringLiteral("thread%1").arg(i);
        ref.messageId = QStringLiteral("message%1").arg(i);
        ref.rfcMessageId = QStringLiteral("<%1@mail.example>").arg(i);
        ref.subject = l.title;
        ref.replyTo = *l.counterpartEmail;
        ref.account = QStringLiteral("me@example.com");
        l.gmail = ref;
    }
    if (open) {
        // One open card in ten is put off until tomorrow.
        if (run % 10 == 3) l.snoozedUntil = now + 86400;
    } else {
        l.resolution = slack ? QStringLiteral("Replied in Slack") : (i % 3 ? QStringLiteral("Sent")
                                                                            : QStringLiteral("Marked done"));
        // Closing times step back 30 seconds per card and wrap at card 5700, which is again 60
        // seconds before now. The oldest is 171030 seconds back, inside the 172800 of two days, so
        // no closed card is too old to be kept.
        l.closedAt = now - 60.0 - std::fmod(30.0 * i, kClosedWithin);
    }
    return l;
}

std::vector<Loop> userSizedCards(UserSize size, Timestamp now) {
    std::vector<Loop> cards;
    cards.reserve(std::size_t(size.cards));
    for (int i = 0; i < size.cards; ++i)
        cards.push_back(userSizedCard(i, size, now));
    return cards;
}

void fillUserSized(AppModel& model, UserSize size) {
    // Dated from the model's own clock, so the cards have the same ages whatever time that clock
    // shows.
    model.core().setLoops(userSizedCards(size, model.core().exactNow));
}

qsizetype saveUserSized(const QString& folder, UserSize size, Timestamp now) {
    QDir().mkpath(folder);
    {
        // The clock is declared before the model that points to it, so it outlives the model. Both
        // are gone before the file is read back.
        test::FakeClock clock(now);
        AppModel::Env env;
        env.folder = folder;
        env.clock = &clock;
        AppModel model(env);
        model.core().setLoops(userSizedCards(size, now));
        model.scheduleSave();
        model.saveNow();
    }
    const QString file = folder + u'/' + QLatin1String(StateFile::fileName);
    // Only a file that is not there gives -1; otherwise the caller gets the count that was loaded
    // and has to compare it.
    if (!QFile::exists(file)) return -1;
    return qsizetype(StateFile::load(file).loops.size());
}

// ---- The saved states

namespace {

// The private home every saved state lives in, made once.
struct BenchHome {
    BenchHome() {
        if (!dir.isValid()) {
            std::fprintf(stderr, "no temporary folder for the saved states\n");
            std::abort();
        }
        home.emplace(dir.path());
        secrets.install();
        // A data key cached earlier in the process would not belong to the store just installed,
        // so it is dropped before anything is sealed.
        LocalCipher::resetKeyCacheForTesting();
        defaults = std::make_unique<UserDefaults>(dir.path() + QStringLiteral("/.config/Brenvix/defaults.json"));
    }
    // Members are destroyed in reverse, so the folder goes last, after the defaults and the home
    // that lie in it.
    QTemporaryDir dir;
    std::optional<test::ScopedHome> home;
    test::FakeSecretStore secrets;
    std::unique_ptr<UserDefaults> defaults;
};

BenchHome& benchHome() {
    static BenchHome home;
    return home;
}

} // namespace

const UserSizedState& UserSizedState::of(UserSize size) {
    static std::map<std::pair<int, int>, std::unique_ptr<UserSizedState>> made;
    // A new size inserts an empty pointer, which marks the state as still to be made. The first
    // call for a size therefore pays for building and saving it.
    std::unique_ptr<UserSizedState>& state = made[{size.cards, size.people}];
    if (!state) {
        // Must come before the save, which seals with the secret store this home installs.
        BenchHome& home = benchHome();
        const QString folder = home.dir.path() + QStringLiteral("/states/%1-cards-%2-people").arg(size.cards).arg(size.people);
        const qsizetype saved = saveUserSized(folder, size);
        // A state with fewer cards would give figures for the wrong size under the right label, so
        // the program stops instead.
        if (saved != size.cards) {
            std::fprintf(stderr, "the saved state of %d cards holds %lld\n", size.cards, static_cast<long long>(saved));
            std::abort();
        }
        state.reset(new UserSizedState(size, folder));
    }
    return *state;
}

AppModel::Env UserSizedState::env(test::ModelWorld& world) const {
    AppModel::Env e = world.env();
    // The file was sealed with the key in this store, so a model given another store could not
    // open it.
    e.secrets = &benchHome().secrets;
    e.defaults = benchHome().defaults.get();
    return e;
}

void atUserSizes(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->Arg(2); }

std::optional<UserSize> userSizeOf(benchmark::State& state) {
    if (state.range(0) == 0) return std::nullopt;
    // Any argument other than 0 and 1 means the large size.
    const UserSize size = state.range(0) == 1 ? kYearOfMail : kFourYearsOfMail;
    state.SetLabel(std::to_string(size.cards) + " cards, " + std::to_string(size.people) + " people");
    return size;
}

void loadUserSized(AppModel& model, UserSize size) {
    Snapshot saved = StateFile::load(UserSizedState::of(size).folder() + u'/' + QLatin1String(StateFile::fileName));
    // Only the cards are taken from the snapshot; the model keeps the rest of its own state.
    model.core().setLoops(std::vector<Loop>(std::make_move_iterator(saved.loops.begin()),
                                            std::make_move_iterator(saved.loops.end())));
}

LoadedUserState::LoadedUserState(UserSize size) : world(UserSizedState::of(size).folder()) {
    model = std::make_unique<AppModel>(UserSizedState::of(size).env(world));
    // The saved state is shared by the whole process, so a save from this model would change what
    // later benchmarks load.
    model->core().savingStopped = true;
}

} // namespace brx::bench
