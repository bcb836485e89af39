// The gallery's pictures of the to-do window: with nothing left, with three
// to-dos (and one of them open beside the list, or just added, its
// confirmation at the end of the add field), and with forty to-dos and both
// folding sections open.

#include "app/GalleryWhy.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "todo/TodoWindow.h"
#include <vector>

namespace todowindowgallery {

using brx::Loop;

constexpr brx::Timestamp kTodoGalleryNow{800000000};

Loop todoGalleryCard(int i, const QString& title, const QString& who, double score) {
    Loop l;
    l.id = QStringLiteral("todo-gallery:%1").arg(i);
    l.status = Loop::Status::open;
    l.source = i % 3 == 0 ? Loop::Source::slack : Loop::Source::gmail;
    l.kind = Loop::Kind::reply;
    l.title = title;
    l.counterpart = who;
    l.why = l.source == Loop::Source::slack ? gallerySlackWhy(QStringLiteral("launch")) : galleryMailWhy(who, QString());
    l.rank = 0.5;
    l.todo = score;
    l.receivedAt = brx::Timestamp{kTodoGalleryNow.seconds - 600 * (i + 1)};
    // Goes by even and odd numbers, apart from the source chosen above.
    if (i % 2 == 0)
        l.gmail = brx::GmailRef{};
    return l;
}

const char* const kTodoGalleryTitles[] = {
    "Send Ines the deck", "Confirm the budget for the spring launch", "Book the room for Thursday",
    "Answer Bo about invoice 2291", "Review the hiring plan <b>draft</b>", "Reply to Dana about the offsite",
};
const char* const kTodoGalleryPeople[] = {"Ines Moreau", "Dana Whitfield", "Bo Lind", "Ana Souza", "Cy Park"};

// One counter runs through the three groups in the order to-dos, maybes, done. Ids therefore stay
// unique in the list, and item k of the to-dos has id number k.
std::vector<Loop> todoGalleryLoops(int todos, int maybes, int done) {
    std::vector<Loop> loops;
    int n = 0;
    const auto card = [&](double score) {
        // Titles repeat after six and people after five, so the pairs shift. Number 7 gives
        // "Confirm the budget for the spring launch (7)" with Bo Lind. The suffix from 6 on keeps
        // repeated titles apart. The 6 and the 5 must follow the lengths of the two arrays.
        const QString title = QString::fromUtf8(kTodoGalleryTitles[n % 6]) +
                              (n >= 6 ? QStringLiteral(" (%1)").arg(n) : QString());
        Loop l = todoGalleryCard(n, title, QString::fromUtf8(kTodoGalleryPeople[n % 5]), score);
        ++n;
        return l;
    };
    for (int i = 0; i < todos; ++i)
        loops.push_back(card(0.9));
    // Only the score sets these apart from the to-dos: 0.4 against 0.9.
    for (int i = 0; i < maybes; ++i)
        loops.push_back(card(0.4));
    for (int i = 0; i < done; ++i) {
        Loop l = card(0.9);
        l.status = Loop::Status::done;
        l.resolution = QStringLiteral("Marked done");
        // Closing times step by 900 seconds but arrivals by 600, so a done card needs enough cards
        // before it to have arrived before it was closed. With 45 ahead, the last of six arrived
        // 30600 seconds ago and was closed 5400 seconds ago.
        l.closedAt = brx::Timestamp{kTodoGalleryNow.seconds - 900 * (i + 1)};
        loops.push_back(std::move(l));
    }
    return loops;
}

// A detail of -1 opens no item, since 0 is a real card number. A null said or failure leaves out
// the confirmation or the toast. The fixture copies these pointers and reads them later, so pass
// string literals.
ComponentCase todoWindowCase(const char* state, int todos, int maybes, int done, bool open, int detail = -1,
                             const char* said = nullptr, const char* failure = nullptr) {
    return {QStringLiteral("TodoWindow"),
            QString::fromLatin1(state),
            {},
            [=](QObject& owner) {
                auto* model = brx::newModel(&owner);
                coreState(*model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
                coreState(*model).exactNow = kTodoGalleryNow;
                coreState(*model).setShownNow(kTodoGalleryNow);
                // The minute clock gets a whole minute: 800000000 is 20 seconds past one, so it
                // differs from the exact time above.
                coreState(*model).setNowMinute(kTodoGalleryNow.flooredToMinute());
                coreState(*model).setLoops(todoGalleryLoops(todos, maybes, done));
                auto* todo = new brx::list::TodoWindowModel(*model, &owner);
                if (open) {
                    // These are toggles, so they unfold the sections only because the window model
                    // is new and nothing has unfolded them before.
                    todo->toggleMaybes();
                    todo->toggleDone();
                }
                if (detail >= 0)
                    todo->open(QStringLiteral("todo-gallery:%1").arg(detail));
                if (said)
                    todo->addField()->confirm(QStringLiteral("Send Ines the deck friday"), QString::fromUtf8(said));
                if (failure) {
                    // Takes its time from the fixed moment, like the model's clocks, so the toast
                    // is no older than the picture.
                    brx::Toast toast = brx::Toast::plain(QString::fromUtf8(failure), kTodoGalleryNow);
                    toast.needsAttention = true;
                    coreState(*model).setToast(toast);
                }
                return QVariantMap{{QStringLiteral("todo"), QVariant::fromValue(todo)}};
            },
            QSize(),
            open ? galleryQml("TodoWindow { width: 1200; height: 1500 }")
                 : galleryQml("TodoWindow { width: 1200; height: 720 }")};
}

// The open flag also picks the tall window of 1500 instead of 720, to give room for the last
// case's 40 + 5 + 6 = 51 cards.
const GalleryCases todoWindowCases{[] {
    return std::vector<ComponentCase>{
        todoWindowCase("empty", 0, 0, 0, false),
        todoWindowCase("three", 3, 0, 0, false),
        todoWindowCase("three-item-open", 3, 0, 0, false, 1),
        todoWindowCase("three-added", 3, 0, 0, false, -1, "Added for friday"),
        todoWindowCase("three-send-failed", 3, 0, 0, false, -1, nullptr, "Didn't send to Dana: Gmail refused it"),
        todoWindowCase("forty-sections-open", 40, 5, 6, true),
    };
}};

} // namespace todowindowgallery
