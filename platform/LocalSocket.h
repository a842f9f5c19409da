// A private local socket between two starts of the program: the first listens and takes each
// peer's message, a second one sends its message and waits to hear that it was taken. It runs on
// the network stack, in a module loaded the first time either side is used.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

class LocalListener {
public:
    virtual ~LocalListener() = default;
    // The socket's full path.
    virtual QString Address() const = 0;
};

// Listens under the name (a socket left by a program that died is replaced), readable by this
// user only; peers of other users are cut off. Each peer sends its message's length (four bytes,
// most significant first) and the message. The receiver says what taking a message does (nothing
// refuses it); the peer hears that it was taken, confirms that it heard it, and only then is it
// taken. A peer that sends more than limit bytes or takes longer than readMilliseconds is cut
// off unheard. None when the socket cannot be made.
using LocalReceiver = std::function<std::function<void()>(const QByteArray& message)>;
std::unique_ptr<LocalListener> ListenLocal(const QString& name, qsizetype limit, int readMilliseconds,
    LocalReceiver receiver);

enum class LocalSend {
    Sent, // the listener said it took the message
    NoListener, // nothing listens under the name
    NoAnswer, // connected, but the message was not taken in time
};
// Connects (trying again for up to answerMilliseconds while the listener is still starting),
// sends the bytes and waits, within the same time, for the listener to say it took them. A
// listener of another user is not spoken to.
LocalSend SendLocal(const QString& name, const QByteArray& bytes, int answerMilliseconds);

} // namespace platform
