#pragma once

// What the app model works with besides its own state. Tests hand in fakes;
// the defaults are the running system's, with no folder (nothing saved).

#include "foundation/Clock.h"
#include "foundation/Endpoints.h"

#include <QString>
#include <optional>

namespace brx {

class HttpClient;
class SecretStore;
class UserDefaults;

struct AppModelEnv {
    // The application's data folder; none keeps everything in memory.
    std::optional<QString> folder;
    // The clock of the tick, the debounced save and the waits.
    Clock* clock = &Clock::system();
    // The keyring and the user defaults; none reads and stores nothing.
    SecretStore* secrets = nullptr;
    UserDefaults* defaults = nullptr;
    // The addresses of the outside services and the client that calls
    // them (none: the process's client).
    Endpoints endpoints = Endpoints::live();
    HttpClient* http = nullptr;
    // Starts the model (its tasks, servers and observers) at the end of
    // construction: the program does; tests start what they test.
    bool start = false;
};

} // namespace brx
