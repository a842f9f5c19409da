// The local socket on the platform's network stack, a module of its own so that the program
// starts without that stack.
#include "platform/LocalSocket.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr char kTaken = 'Y';
constexpr char kConfirmed = 'K';
constexpr qsizetype kLengthBytes = 4;

// The other end is this user's own: the system says whose it is, not the socket file's mode.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    const int descriptor = int(socket.socketDescriptor());
    return descriptor >= 0 && getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && size == sizeof peer && peer.uid == geteuid();
}

QByteArray LengthOf(qsizetype size)
{
    QByteArray bytes(kLengthBytes, '\0');
    qToBigEndian(quint32(size), bytes.data());
    return bytes;
}

using Receiver = std::function<std::function<void()>(const QByteArray&)>;

// What a peer has sent so far, and once its message is whole, what taking it does.
struct Pending {
    QByteArray bytes;
    std::function<void()> take;
};

class Listener : public platform::LocalListener {
public:
    Listener(qsizetype limit, int readMilliseconds, Receiver receiver)
        : fLimit(limit)
        , fReadMilliseconds(readMilliseconds)
        , fReceiver(std::move(receiver))
    {
        fServer.setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(&fServer, &QLocalServer::newConnection, &fServer, [this] { Accept(); });
    }

    bool Listen(const QString& name)
    {
        QLocalServer::removeServer(name);
        return fServer.listen(name);
    }

    QString Address() const override { return fServer.fullServerName(); }

private:
    void Accept()
    {
        while (QLocalSocket* socket = fServer.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!PeerIsThisUser(*socket)) {
                socket->abort();
                continue;
            }
            auto pending = std::make_shared<Pending>();
            // A peer that says too much or never ends is cut off.
            QTimer::singleShot(fReadMilliseconds, socket, [socket] { socket->abort(); });
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, pending] { Read(socket, *pending); });
        }
    }

    // The message, once whole, goes to the receiver, which says what it will do with it; the
    // peer hears that it was taken and confirms that it is still there to know it, and only then
    // is it done. A peer that gave up meanwhile (the program was frozen) hears nothing, and its
    // files do not open behind the message that said they did not.
    void Read(QLocalSocket* socket, Pending& pending)
    {
        pending.bytes += socket->readAll();
        if (pending.take) {
            if (pending.bytes == QByteArray(1, kConfirmed)) {
                socket->write(&kConfirmed, 1);
                socket->disconnectFromServer();
                std::exchange(pending.take, {})();
            } else if (!pending.bytes.isEmpty()) {
                socket->abort();
            }
            return;
        }
        if (pending.bytes.size() < kLengthBytes)
            return;
        const qsizetype length = qFromBigEndian<quint32>(pending.bytes.constData());
        if (length > fLimit || pending.bytes.size() > kLengthBytes + length) {
            socket->abort();
            return;
        }
        if (pending.bytes.size() < kLengthBytes + length)
            return;
        pending.take = fReceiver ? fReceiver(pending.bytes.mid(kLengthBytes)) : std::function<void()>();
        pending.bytes.clear();
        if (!pending.take) {
            socket->abort();
            return;
        }
        socket->write(&kTaken, 1);
    }

    QLocalServer fServer;
    qsizetype fLimit;
    int fReadMilliseconds;
    Receiver fReceiver;
};

// The listener's next byte within the time; 0 without one.
char Answer(QLocalSocket& socket, const QElapsedTimer& clock, int answerMilliseconds)
{
    while (clock.elapsed() < answerMilliseconds) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(std::max<qint64>(1, answerMilliseconds - clock.elapsed()))))
            return 0;
        char byte = 0;
        if (socket.read(&byte, 1) == 1)
            return byte;
    }
    return 0;
}

// 0: taken; 1: nothing listens; 2: no answer.
int Send(QLocalSocket& socket, const QString& name, const QByteArray& bytes, int answerMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return int(std::max<qint64>(1, answerMilliseconds - clock.elapsed())); };
    while (true) {
        socket.connectToServer(name);
        if (socket.waitForConnected(200))
            break;
        if (clock.elapsed() > answerMilliseconds)
            return 1;
        QThread::msleep(100);
    }
    if (!PeerIsThisUser(socket))
        return 1;
    socket.write(LengthOf(bytes.size()) + bytes);
    if (!socket.waitForBytesWritten(left()) && socket.bytesToWrite() > 0)
        return 2;
    if (Answer(socket, clock, answerMilliseconds) != kTaken)
        return 2;
    // Still here to hear it: the listener takes the message now, and says so once more.
    socket.write(&kConfirmed, 1);
    if (!socket.waitForBytesWritten(left()) && socket.bytesToWrite() > 0)
        return 2;
    Answer(socket, clock, answerMilliseconds);
    return 0;
}
} // namespace

extern "C" Q_DECL_EXPORT platform::LocalListener* tilvora_local_listen(
    const QString& name, qsizetype limit, int readMilliseconds, Receiver receiver)
{
    auto listener = std::make_unique<Listener>(limit, readMilliseconds, std::move(receiver));
    return listener->Listen(name) ? listener.release() : nullptr;
}

extern "C" Q_DECL_EXPORT int tilvora_local_send(const QString& name, const QByteArray& bytes, int answerMilliseconds)
{
    QLocalSocket socket;
    const int result = Send(socket, name, bytes, answerMilliseconds);
    socket.abort();
    return result;
}
