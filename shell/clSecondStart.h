// One running program per player folder: a second start hands its files to the running one and
// ends, since two would lose each other's settings and autosaves. The first start holds a lock
// in the config folder and one in the runtime folder (the only one where the config folder
// cannot be written), and listens on a local socket named after the config folder.
#pragma once

#include "platform/LocalSocket.h"
#include "platform/RunningLock.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class clSecondStart : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const QStringList& paths)>;

    // How long a second start tries to reach the running program.
    static constexpr int kAnswerMilliseconds = 3000;

    explicit clSecondStart(int answerMilliseconds = kAnswerMilliseconds);
    ~clSecondStart() override;

    // True when another program runs for this config folder (a live process holds one of the
    // locks): the paths were sent to it, or it did not answer, and this start must end. False:
    // this is the first start, which now listens (with listenLater: when Listen is called; a
    // second start waits for that a few seconds, so the program's start listens once its first
    // window is up), or no lock can be made anywhere and this start runs on its own.
    bool HandOver(const QStringList& paths, bool listenLater = false);
    void Listen();
    // The config folder cannot be written: the settings cannot be saved.
    bool ConfigUnwritable() const { return fConfigUnwritable; }
    bool HoldsLock() const { return fConfigLock.Held() || fRuntimeLock.Held(); }
    // Where the received paths go; they wait here until one is set.
    void SetReceiver(Receiver receiver);

    // The socket's name for a config folder: a full path in a private folder.
    static QString ServerName(const QString& configFolder);
    // The runtime folder's lock for a config folder; empty without a runtime folder.
    static QString RuntimeLockPath(const QString& configFolder);

private:
    // False when another live process holds one of the locks.
    bool TakeLocks(const QString& configFolder);
    void Deliver(const QStringList& paths);

    platform::RunningLock fConfigLock;
    platform::RunningLock fRuntimeLock;
    int fAnswerMilliseconds;
    QString fName;
    std::unique_ptr<platform::LocalListener> fListener;
    Receiver fReceiver;
    QStringList fWaiting;
    bool fConfigUnwritable = false;
};

// What the player is told when the config folder cannot be written.
inline constexpr char kUnwritableConfigText[] = "Tilvora cannot write into its settings folder (the disk may be full, "
                                      "or the folder read-only). It starts anyway, but settings cannot be saved.";
