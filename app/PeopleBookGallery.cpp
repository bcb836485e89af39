// The gallery's pictures of the People page and the People column: the page
// with nobody, with one person and with a company of three, and the column
// filtered by what is typed and with a query that finds nobody.

#include "app/KitGallery.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "people/OpenPerson.h"
#include "people/PeopleColumn.h"
#include "people/PeoplePage.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace peoplebookgallery {

// A Wednesday at 10 in the morning, wherever the gallery runs.
brx::Timestamp bookNow() {
    // With no zone given, QDateTime takes these figures as local time. The seconds since the epoch
    // therefore differ between zones, while the clock in the picture reads 10:00 in each of them.
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

// Keeps the model and the views of one picture, and lets them go views
// first: the views read the model until they are gone.
class BookHolder final : public QObject {
  public:
    using QObject::QObject;
    // Clearing the views by hand keeps the order right even if someone reorders the two members
    // below. By the time QObject's own destructor runs, both are already gone.
    ~BookHolder() override {
        views.clear();
        model.reset();
    }
    // Null until bookWorld fills it. The case functions dereference it straight away, so a holder
    // should come from bookWorld and not be made directly.
    std::unique_ptr<brx::AppModel> model;
    // The case functions hand over views they have just created without a parent, so this list is
    // what deletes them.
    std::vector<std::unique_ptr<QObject>> views;
};

// Makes one open mail item. The time is counted back from bookNow, so 26 hours ago is 08:00 on the
// Tuesday when no clock change falls between. The id goes through fromLatin1 and must stay plain
// ASCII, while name, address and title may hold any UTF-8.
brx::Loop bookCard(const char* id, const char* name, const char* email, brx::Loop::Kind kind, double hoursAgo,
                   const char* title) {
    brx::Loop l;
    l.id = QString::fromLatin1(id);
    l.source = brx::Loop::Source::gmail;
    l.kind = kind;
    l.status = brx::Loop::Status::open;
    l.title = QString::fromUtf8(title);
    l.counterpart = QString::fromUtf8(name);
    l.counterpartEmail = QString::fromUtf8(email);
    l.receivedAt = bookNow() - hoursAgo * 3600;
    return l;
}

// Builds the model that page and column cases share. The holder is a child of owner and goes with
// it, and the model belongs to the holder, so callers delete neither. Both clock values are set
// before the items go in, so the items' ages are measured against bookNow from the start.
BookHolder* bookWorld(QObject& owner, std::vector<brx::Loop> loops) {
    auto* holder = new BookHolder(&owner);
    holder->model = std::make_unique<brx::AppModel>();
    brx::AppModel& model = *holder->model;
    coreState(model).exactNow = bookNow();
    coreState(model).setShownNow(bookNow());
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.demoMode = false;
        p.glassSea = true;
    });
    coreState(model).setLoops(std::move(loops));
    listState(model).setPeopleOpen(true);
    return holder;
}

// Three people share the northwind.example domain. The fourth item is from another domain and
// carries the address as its name, which shows a correspondent without a display name.
std::vector<brx::Loop> companyOfThree() {
    using K = brx::Loop::Kind;
    return {bookCard("gmail:1", "Priya Raman", "priya@northwind.example", K::reply, 30, "Contract redlines"),
            bookCard("gmail:2", "Tom Becker", "tom@northwind.example", K::reply, 5, "Budget for Q3"),
            bookCard("gmail:3", "Lena Ortiz", "lena@northwind.example", K::followUp, 50, "Signed order form"),
            bookCard("gmail:4", "sam.oduya@harbor.example", "sam.oduya@harbor.example", K::reply, 2,
                     "Are we still on for Friday?")};
}

// Takes a function and not a finished list, so each run of the fixture builds its own items and
// model. The key "page" in the returned map has to match the required property in the QML. The
// item is 392 wide inside a picture 424 wide, which leaves 32 over.
ComponentCase pageCase(const char* state, std::function<std::vector<brx::Loop>()> loops, QSize size) {
    return {QStringLiteral("PeoplePage"), QString::fromLatin1(state), {},
            [loops = std::move(loops)](QObject& owner) {
                BookHolder* h = bookWorld(owner, loops());
                auto* page = new brx::PeoplePageModel(*h->model);
                h->views.emplace_back(page);
                return QVariantMap{{QStringLiteral("page"), QVariant::fromValue(page)}};
            },
            size, galleryQml(R"(Item {
    id: root
    width: 392; height: page.implicitHeight
    required property PeoplePageModel page
    PeopleView { id: page; width: root.width; page: root.page }
})")};
}

// Sixteen people more, so that the column scrolls and fades at its foot.
std::vector<brx::Loop> manyMore() {
    static const char* const names[] = {"Bea Holm", "Carl Vint", "Dara Quill", "Eli Stone", "Fay Orr", "Gus Lamb",
                                        "Hana Reed", "Ivo Marsh", "Jun Park", "Kai Frost", "Lia Moss", "Max Dale",
                                        "Nia Cole", "Oto Bright", "Pia Lund", "Rex Hale"};
    std::vector<brx::Loop> loops;
    // One counter gives both the id and the age: Bea Holm gets gmail:10 and 10 hours, Rex Hale
    // gets gmail:25 and 25 hours. Starting at 10 keeps the ids clear of gmail:1 to gmail:5, which
    // columnCase uses as well.
    int n = 10;
    for (const char* name : names) {
        const QByteArray id = "gmail:" + QByteArray::number(n);
        const QByteArray email = QByteArray(name).toLower().replace(' ', '.') + "@example.org";
        loops.push_back(bookCard(id.constData(), name, email.constData(), brx::Loop::Kind::reply, n, "Catching up"));
        ++n;
    }
    return loops;
}

// The query is captured as a bare pointer and read only when the fixture runs, so it has to be a
// string literal or something else that lives as long as the case.
ComponentCase columnCase(const char* state, const char* query, bool many = false) {
    return {QStringLiteral("PeopleColumn"), QString::fromLatin1(state), {},
            [query, many](QObject& owner) {
                std::vector<brx::Loop> loops = companyOfThree();
                loops.push_back(bookCard("gmail:5", "Ana Lima", "ana@lima.example", brx::Loop::Kind::reply, 26,
                                         "Logo drafts"));
                if (many)
                    for (brx::Loop& more : manyMore())
                        loops.push_back(std::move(more));
                BookHolder* h = bookWorld(owner, loops);
                // Ana is opened before the column model is made, so the column starts with a
                // person already open. Her address is the same as on the card added above.
                brx::openPerson(*h->model, brx::Person{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example"),
                                                       std::nullopt});
                auto* column = new brx::PeopleColumnModel(*h->model);
                h->views.emplace_back(column);
                column->setQuery(QString::fromUtf8(query));
                return QVariantMap{{QStringLiteral("column"), QVariant::fromValue(column)}};
            },
            QSize(312, 420), galleryQml(R"(Item {
    id: root
    width: 280; height: 388
    required property PeopleColumnModel column
    PeopleColumn { anchors.fill: parent; column: root.column }
})")};
}

// The cases hold functions and sizes, not models: a model comes into being when a fixture is
// called. In the names of the filtered case, "an" occurs in Priya Raman and Ana Lima. The query
// that finds nobody has blanks around it on purpose of the picture's input, so keep them when
// editing.
const GalleryCases peopleBookCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(pageCase("empty", [] { return std::vector<brx::Loop>{}; }, QSize(424, 240)));
    cases.push_back(pageCase("one-person", [] {
        return std::vector<brx::Loop>{bookCard("gmail:1", "Ana Lima", "ana@lima-design.example",
                                               brx::Loop::Kind::reply, 26, "Logo drafts")};
    }, QSize(424, 220)));
    cases.push_back(pageCase("company-of-three", companyOfThree, QSize(424, 420)));
    cases.push_back(columnCase("filtered", "an"));
    cases.push_back(columnCase("no-match", "  zephyr "));
    cases.push_back(columnCase("scrolls", "", true));
    return cases;
}};

} // namespace peoplebookgallery
