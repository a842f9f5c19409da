/*
 * Forwards both sides of the local socket to functions looked up by name in a module; when a
 * lookup yields nothing, the caller gets no listener.
 */
#include "platform/LocalSocket.h"

#include "platform/Modules.h"

namespace platform {
namespace {

constexpr const char* kSocketModule = "tilvora_localsocket";

using Listen = LocalListener* (*)(const QString&, qsizetype, int, LocalReceiver);
using Send = int (*)(const QString&, const QByteArray&, int);

} // namespace

std::unique_ptr<LocalListener> ListenLocal(const QString& name, qsizetype limit, int readMilliseconds,
    LocalReceiver receiver)
{
    // The cast checks nothing: Listen has to match the module function's real signature.
    auto listen = reinterpret_cast<Listen>(ModuleFunction(kSocketModule, "tilvora_local_listen"));
    if (!listen)
        return nullptr;
    return std::unique_ptr<LocalListener>(listen(name, limit, readMilliseconds, std::move(receiver)));
}

LocalSend SendLocal(const QString& name, const QByteArray& bytes, int answerMilliseconds)
{
    auto send = reinterpret_cast<Send>(ModuleFunction(kSocketModule, "tilvora_local_send"));
    if (!send)
        return LocalSend::NoListener;
    // The module answers with a plain number; whatever is neither 0 nor 1, negative values too,
    // counts as no answer.
    switch (send(name, bytes, answerMilliseconds)) {
    case 0:
        return LocalSend::Sent;
    case 1:
        return LocalSend::NoListener;
    default:
        return LocalSend::NoAnswer;
    }
}

} // namespace platform
