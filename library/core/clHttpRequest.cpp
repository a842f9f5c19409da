#include "library/core/clHttpRequest.h"

#include <QObject>

#include <cstdint>
#include <mutex>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

// What the worker and the starting thread share. The worker owns a reference until it is done,
// so an abandoned request never leaves it with freed memory.
struct clHttpRequest::Shared {
    Shared()
        : cancel(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
    }
    ~Shared()
    {
        if (cancel >= 0)
            ::close(cancel);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    std::mutex mutex;
    // Where the answer goes, and whose it is; both null once the request is abandoned. Guarded
    // by mutex.
    QObject* receiver = nullptr;
    clHttpRequest* owner = nullptr;
    const int cancel;
    clHttpClient client;
    std::string url;
    std::string text;
    std::string agent;
    bool hasAgent = false;
    bool ok = false;
};

clHttpRequest::clHttpRequest()
    : fReceiver(std::make_unique<QObject>())
{
}

clHttpRequest::~clHttpRequest()
{
    Cancel();
}

bool clHttpRequest::Start(
    const char* url, const char* text, const char* agent, u32 timeout, Finished finished)
{
    if (fShared || url == nullptr || text == nullptr)
        return false;
    auto shared = std::make_shared<Shared>();
    if (shared->cancel < 0)
        return false;
    shared->receiver = fReceiver.get();
    shared->owner = this;
    shared->client.SetTimeout(timeout);
    shared->client.SetCancelSignal(shared->cancel);
    shared->url = url;
    shared->text = text;
    shared->hasAgent = agent != nullptr;
    shared->agent = agent ? agent : "";
    try {
        std::thread([shared] {
            shared->ok = shared->client.Post(shared->url.c_str(), shared->text.c_str(),
                shared->hasAgent ? shared->agent.c_str() : nullptr);
            std::lock_guard lock(shared->mutex);
            // The call runs on the receiver's thread, and only while the receiver lives: its
            // owner, which destroys it, is then alive too.
            if (shared->receiver)
                QMetaObject::invokeMethod(
                    shared->receiver, [shared, owner = shared->owner] { owner->Deliver(shared); },
                    Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    fShared = std::move(shared);
    fFinished = std::move(finished);
    return true;
}

void clHttpRequest::Cancel()
{
    if (!fShared)
        return;
    {
        std::lock_guard lock(fShared->mutex);
        fShared->receiver = nullptr;
        fShared->owner = nullptr;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fShared->cancel, &one, sizeof one);
    fShared.reset();
    fFinished = nullptr;
}

void clHttpRequest::Deliver(const std::shared_ptr<Shared>& shared)
{
    // An answer posted just before Cancel (or before a newer Start) is not this request's.
    if (shared != fShared)
        return;
    Finished finished = std::move(fFinished);
    fFinished = nullptr;
    fShared.reset();
    // The caller may start another request from inside the call.
    if (finished)
        finished(shared->client, shared->ok);
}
