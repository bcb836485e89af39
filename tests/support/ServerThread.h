#pragma once

// A fake server made, filled and run on a thread of its own, for the
// benchmarks: what it costs is left out of the app's CPU time; and a model
// whose outside services it is.

#include "foundation/HttpClient.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"

#include <QObject>
#include <QThread>
#include <ctime>
#include <functional>
#include <memory>

namespace brx::test {

// The CPU time of `clock` (a process's or a thread's) in seconds.
double cpuSeconds(clockid_t clock);

class ServerThread {
public:
    // `fill` gives the server its routes, on the server's thread.
    explicit ServerThread(const std::function<void(FakeHttpServer&)>& fill);
    ~ServerThread();
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    // Runs `work` on the server's thread and waits for it.
    void run(std::function<void()> work);
    // The server's thread's CPU time so far, in seconds.
    double cpu();
    // The requests it has had.
    double requests();

    // Lives on the server's thread: reached only through `run`, but for its
    // address.
    FakeHttpServer* server = nullptr;

private:
    QThread thread_;
    QObject anchor_;
};

// A model on a fake clock whose outside services are the server's, with
// demo mode off and data sharing agreed; it saves nothing.
struct ModelOfServer {
    explicit ModelOfServer(const ServerThread& served);
    ~ModelOfServer();

    ModelWorld world;
    HttpClient http{world.clock};
    ModelHolder model;
};

} // namespace brx::test
