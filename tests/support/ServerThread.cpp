/*
 * Keeps a fake HTTP server on a thread of its own and measures that thread's CPU time. The server
 * is made, counted and deleted through run, which posts work to an anchor object on that thread
 * and blocks until it is done.
 */
#include "tests/support/ServerThread.h"
#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include <functional>
#include <memory>

#include "foundation/Endpoints.h"
#include "model/CoreState.h"
#include "state/Preferences.h"

namespace brx::test {

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

ServerThread::ServerThread(const std::function<void(FakeHttpServer&)>& fill) {
    thread_.start();
    // Where the anchor lives decides where run's work executes, so it has to move before the first
    // run.
    anchor_.moveToThread(&thread_);
    run([&] {
        server = new FakeHttpServer;
        fill(*server);
    });
}

ServerThread::~ServerThread() {
    // Comes before quit: once the thread's event loop has ended, a blocking call to it would not
    // return.
    run([this] { delete server; });
    thread_.quit();
    thread_.wait();
}

void ServerThread::run(std::function<void()> work) {
    QMetaObject::invokeMethod(&anchor_, std::move(work), Qt::BlockingQueuedConnection);
}

double ServerThread::cpu() {
    double seconds = 0;
    // This clock reads the calling thread's time, so it has to be read on the server's thread.
    run([&] { seconds = cpuSeconds(CLOCK_THREAD_CPUTIME_ID); });
    return seconds;
}

double ServerThread::requests() {
    std::size_t count = 0;
    run([&] { count = server->requests().size(); });
    return double(count);
}

ModelOfServer::ModelOfServer(const ServerThread& served) {
    AppModelEnv env = world.env();
    env.endpoints = Endpoints::under(served.server->baseUrl());
    env.http = &http;
    model = makeModel(env);
    coreState(*model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.dataSharingAgreedAt = Timestamp{1};
    });
}

ModelOfServer::~ModelOfServer() {
    coreState(*model).savingStopped = true;
}

} // namespace brx::test
