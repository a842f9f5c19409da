// One POST of the HTTP client run on a worker thread, so that neither the name lookup nor a
// silent or slow server holds the event loop: windows repaint and buttons answer meanwhile.
#pragma once

#include "library/core/clHttpClient.h"

#include <functional>
#include <memory>
#include <string>

class QObject;

class clHttpRequest {
public:
    // Called on the thread that started the request (the main thread) with the client that
    // made it: its status, header and body as Post left them, and Post's result.
    using Finished = std::function<void(const clHttpClient& client, bool ok)>;

    clHttpRequest();
    // Abandons a running request: finished is never called.
    ~clHttpRequest();
    clHttpRequest(const clHttpRequest&) = delete;
    clHttpRequest& operator=(const clHttpRequest&) = delete;

    // Starts the POST (see clHttpClient::Post) with a time-out in seconds. False, with nothing
    // started and finished never called, while another request runs or when a worker cannot be
    // had. The caller's event loop must run for finished to come.
    bool Start(const char* url, const char* text, const char* agent, u32 timeout, Finished finished);
    // Abandons the request: its connection is closed at once, and whatever the server sends
    // later is never read; finished is not called. A name lookup under way ends on its own
    // time, on the worker, and is then dropped.
    void Cancel();
    bool IsRunning() const { return fShared != nullptr; }

private:
    struct Shared;
    void Deliver(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> fShared;
    // Lives on the starting thread; the worker's answer is posted to it, and destroying it
    // drops an answer not yet delivered.
    std::unique_ptr<QObject> fReceiver;
    Finished fFinished;
};
