// One running program per player folder: a second start hands its files to the running one and
// ends, since two would lose each other's settings. The first start holds a lock file in the
// config folder and listens on a local socket named after that folder.
#pragma once

#include "platform/LocalSocket.h"

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class clSecondStart : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const QStringList& paths)>;

    clSecondStart();
    ~clSecondStart() override;

    // True when another program runs for this config folder: the paths were sent to it (or it
    // could not be reached) and this start must end. False: this is the first start, which
    // now listens (with listenLater: when Listen is called; a second start waits for that a few
    // seconds, so the program's start listens once its first window is up), or the lock cannot
    // be made at all (a full or read-only config folder), and this start runs on its own.
    bool HandOver(const QStringList& paths, bool listenLater = false);
    void Listen();
    // The lock file could not be created: nobody holds it, and the settings cannot be saved.
    bool LockUnavailable() const { return fLockUnavailable; }
    // Where the received paths go; they wait here until one is set.
    void SetReceiver(Receiver receiver);

    // The socket's name for a config folder: a full path in a private folder.
    static QString ServerName(const QString& configFolder);

private:
    void Deliver(const QStringList& paths);

    std::unique_ptr<QLockFile> fLock;
    QString fName;
    std::unique_ptr<platform::LocalListener> fListener;
    Receiver fReceiver;
    QStringList fWaiting;
    bool fLockUnavailable = false;
};

// What the player is told when the lock cannot be made.
inline constexpr char kNoLockText[] = "Tilvora cannot write into its settings folder (the disk may be full, "
                                      "or the folder read-only). It starts anyway, but settings cannot be saved.";
