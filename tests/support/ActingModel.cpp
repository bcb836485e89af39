#include "tests/support/ActingModel.h"

#include "day/CalendarDayNumber.h"

namespace brx::test {

ActingModel::ActingModel(Timestamp start) {
    model = std::make_unique<AppModel>(world.env());
    model->exactNow = start;
    model->setPlanStartedDay(Calendar::current().dayNumber(start));
    GoogleAccount account;
    account.email = QStringLiteral("me@acme.com");
    model->setGoogleAccounts({account});
    model->openWebLink = [this](const QUrl& url) {
        opened.push_back(url.toString());
        return true;
    };
}

} // namespace brx::test
