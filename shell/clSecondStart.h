// One running program per player folder: a second start hands its files to the running one and
// ends, since two would lose each other's settings and autosaves. The first start holds a lock
// in the config folder and one in the runtime folder (the only one where the config folder
// cannot be written), and listens on a local socket named after the config folder, whose path
// it also leaves beside the config folder's lock.
#pragma once

#include "platform/LocalSocket.h"
#include "platform/RunningLock.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

class clSecondStart : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const QStringList& paths)>;

    // How long a second start tries to reach the running program and hear that it took the files.
    static constexpr int kAnswerMilliseconds = 3000;

    explicit clSecondStart(int answerMilliseconds = kAnswerMilliseconds);
    ~clSecondStart() override;

    enum class Outcome {
        // This is the first start, which now listens (with listenLater: when Listen is called; a
        // second start waits for that a few seconds), or no lock can be made anywhere and this
        // start runs on its own.
        First,
        // Another program runs for this config folder and said it took the paths.
        HandedOver,
        // Another program runs, but did not take the paths: Refusal says why.
        NotHandedOver,
    };
    // A running program that has gone by the end of the wait leaves this start the first.
    Outcome HandOver(const QStringList& paths, bool listenLater = false);
    // What the player is told when the paths were not handed over: the headline, then why and
    // which files did not open.
    QString Refusal() const { return fRefusal; }
    QString RefusalDetail() const { return fRefusalDetail; }
    void Listen();
    bool Listening() const { return fListener != nullptr; }
    // The config folder cannot be written: the settings cannot be saved.
    bool ConfigUnwritable() const { return fConfigUnwritable; }
    // What the player is told then: the folder, and the cause the system gave.
    std::string UnwritableConfigText() const;
    bool HoldsLock() const { return fConfigLock.Held() || fRuntimeLock.Held(); }
    // Where the received paths go; they wait here until one is set.
    void SetReceiver(Receiver receiver);

    // The socket's name for a config folder: a full path in a folder only this user can write.
    static QString ServerName(const QString& configFolder);
    // The runtime folder's lock for a config folder; empty without a runtime folder.
    static QString RuntimeLockPath(const QString& configFolder);
    // Beside the config folder's lock: the full path of the socket the running program listens
    // on, for a second start whose runtime folder is another one, or none.
    static QString AddressPath(const QString& configFolder);
    // A socket this user may trust: its own, in a folder of its own that no one else can write.
    static bool TrustedSocket(const QString& path);

private:
    // False when another live process holds one of the locks.
    bool TakeLocks(const QString& configFolder);
    void Deliver(const QStringList& paths);
    void WriteAddress();
    // The sockets where the running program may listen, the one its address file names first.
    QStringList Addresses(const QString& configFolder) const;
    platform::LocalSend Send(const QString& configFolder, const QByteArray& message);

    platform::RunningLock fConfigLock;
    platform::RunningLock fRuntimeLock;
    int fAnswerMilliseconds;
    QString fFolder;
    QString fName;
    QString fRefusal;
    QString fRefusalDetail;
    std::unique_ptr<platform::LocalListener> fListener;
    Receiver fReceiver;
    QStringList fWaiting;
    bool fConfigUnwritable = false;
    QString fConfigFolder;
};
