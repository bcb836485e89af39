#pragma once

// A served model with one Google account whose Drive is the fake server:
// a search of the files shared with an address answers the files set for
// that address (none for any other), or hangs or fails when told to.

#include "model/records/DriveFile.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ServedModel.h"

#include <QString>
#include <map>
#include <vector>

namespace brx::test {

struct FakeDrive : ServedModelWithSecrets {
    enum class Answer { files, hang, fail };

    // Connects "me@drive.example" with the Drive scope.
    FakeDrive();

    // Sets what a search for files shared with `address` answers: `count`
    // PDF files with ids "<prefix>1" to "<prefix><count>", newest first.
    void share(const QString& address, const QString& prefix, int count);
    void answerWith(const QString& address, Answer answer);
    // The Drive listings asked so far, and those that named `address`.
    int listings() const;
    int listingsFor(const QString& address) const;

    static QStringList idsOf(const std::vector<DriveFile>& files);

private:
    std::map<QString, QByteArray> shared_;
    std::map<QString, Answer> answers_;
};

} // namespace brx::test
