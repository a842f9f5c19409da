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

class Listener : public platform::LocalListener {
public:
    Listener(qsizetype limit, int readMilliseconds, std::function<bool(const QByteArray&)> receiver)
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
            auto buffer = std::make_shared<QByteArray>();
            // A peer that says too much or never ends is cut off.
            QTimer::singleShot(fReadMilliseconds, socket, [socket] { socket->abort(); });
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] { Read(socket, *buffer); });
        }
    }

    // The message, once whole, goes to the receiver; the peer hears whether it was taken.
    void Read(QLocalSocket* socket, QByteArray& buffer)
    {
        buffer += socket->readAll();
        if (buffer.size() < kLengthBytes)
            return;
        const qsizetype length = qFromBigEndian<quint32>(buffer.constData());
        if (length > fLimit || buffer.size() > kLengthBytes + length) {
            socket->abort();
            return;
        }
        if (buffer.size() < kLengthBytes + length)
            return;
        const QByteArray message = buffer.mid(kLengthBytes);
        buffer.clear();
        if (!fReceiver || !fReceiver(message)) {
            socket->abort();
            return;
        }
        socket->write(&kTaken, 1);
        socket->disconnectFromServer();
    }

    QLocalServer fServer;
    qsizetype fLimit;
    int fReadMilliseconds;
    std::function<bool(const QByteArray&)> fReceiver;
};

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
    QByteArray answer;
    while (answer.isEmpty() && clock.elapsed() < answerMilliseconds) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(left()))
            break;
        answer = socket.read(1);
    }
    return answer == QByteArray(1, kTaken) ? 0 : 2;
}

} // namespace

extern "C" Q_DECL_EXPORT platform::LocalListener* tilvora_local_listen(
    const QString& name, qsizetype limit, int readMilliseconds, std::function<bool(const QByteArray&)> receiver)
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
