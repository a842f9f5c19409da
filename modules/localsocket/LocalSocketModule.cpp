// The local socket on the platform's network stack, a module of its own so that the program
// starts without that stack.
#include "platform/LocalSocket.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

class Listener : public platform::LocalListener {
public:
    Listener(qsizetype limit, int readMilliseconds, std::function<void(const QByteArray&)> receiver)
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

private:
    // What a peer sent up to its hang-up goes to the receiver, which refuses what is not whole.
    void Accept()
    {
        while (QLocalSocket* socket = fServer.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            // A peer that says too much or never ends is cut off.
            QTimer::singleShot(fReadMilliseconds, socket, [socket] { socket->abort(); });
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                if (buffer->size() > fLimit)
                    socket->abort();
            });
            QObject::connect(socket, &QLocalSocket::disconnected, &fServer, [this, socket, buffer] {
                *buffer += socket->readAll();
                socket->deleteLater();
                if (fReceiver)
                    fReceiver(*buffer);
            });
        }
    }

    QLocalServer fServer;
    qsizetype fLimit;
    int fReadMilliseconds;
    std::function<void(const QByteArray&)> fReceiver;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::LocalListener* tilvora_local_listen(
    const QString& name, qsizetype limit, int readMilliseconds, std::function<void(const QByteArray&)> receiver)
{
    auto listener = std::make_unique<Listener>(limit, readMilliseconds, std::move(receiver));
    return listener->Listen(name) ? listener.release() : nullptr;
}

extern "C" Q_DECL_EXPORT bool tilvora_local_send(const QString& name, const QByteArray& bytes, int connectMilliseconds)
{
    QLocalSocket socket;
    QElapsedTimer clock;
    clock.start();
    while (true) {
        socket.connectToServer(name);
        if (socket.waitForConnected(200))
            break;
        if (clock.elapsed() > connectMilliseconds)
            return false;
        QThread::msleep(100);
    }
    socket.write(bytes);
    socket.waitForBytesWritten(connectMilliseconds);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(connectMilliseconds);
    return true;
}
