// A private local socket between two starts of the program: the first listens and receives
// each peer's whole message, a second one sends its message and ends. It runs on the network
// stack, in a module loaded the first time either side is used.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

class LocalListener {
public:
    virtual ~LocalListener() = default;
};

// Listens under the name (a socket left by a program that died is replaced), readable by
// this user only. Each peer's bytes up to its hang-up go to the receiver; a peer that sends
// more than limit bytes or takes longer than readMilliseconds is cut off unheard. None when
// the socket cannot be made.
std::unique_ptr<LocalListener> ListenLocal(const QString& name, qsizetype limit, int readMilliseconds,
    std::function<void(const QByteArray& message)> receiver);

enum class LocalSend { Sent, NoAnswer };
// Connects (trying again for up to connectMilliseconds while the listener is still starting),
// sends the bytes and hangs up.
LocalSend SendLocal(const QString& name, const QByteArray& bytes, int connectMilliseconds);

} // namespace platform
