// Second starts against a running program, each start a process of the real program on the
// offscreen platform: a running program that is frozen or gone, a second start from another
// runtime folder or none, and one during the first start's alert.
#include "library/core/clFormat.h"
#include "shell/clSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kProgram = TILVORA_BIN_DIR "/tilvora";
constexpr int kStartMilliseconds = 60000;

// A fresh home for each test (a program of an earlier one leaves its lock and socket behind), with
// a runtime folder of its own; this process reads the same folders.
class Home {
public:
    Home()
    {
        for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME" })
            qputenv(name, Folder(QString::fromLatin1(name)).toUtf8());
    }
    QString Path() const { return fDir.path(); }
    QString Folder(const QString& name) const
    {
        const QString path = fDir.filePath(name);
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), 0700);
        return path;
    }
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder(QStringLiteral("run")));
        return environment;
    }

private:
    QTemporaryDir fDir;
};

// A player who skips the Help Center.
void MakePlayer()
{
    gSettings.SetNameAsker([](char* name, u32 length) {
        FormatString(name, length, "%s", "Ann");
        return true;
    });
    ASSERT_TRUE(gSettings.Load());
    gSettings.SetNameAsker(nullptr);
    gSettings.help = false;
    gSettings.Save();
}

bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > milliseconds)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// The path the running program left beside its lock, once the socket it names is there.
bool AddressWritten(const QString& config)
{
    QFile file(QDir(config).filePath(QStringLiteral("Tilvora/running.address")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString socket = QString::fromUtf8(file.readAll()).trimmed();
    return !socket.isEmpty() && QFileInfo(socket).exists();
}

bool SocketIn(const QString& folder)
{
    return !QDir(folder).entryList({ QStringLiteral("*.socket") }, QDir::System).isEmpty();
}

// A run of the program; whatever is left of it is ended with the test.
class Program {
public:
    Program(const QProcessEnvironment& environment, const QStringList& arguments)
    {
        fProcess.setProcessEnvironment(environment);
        fProcess.start(QString::fromUtf8(kProgram), arguments);
        fProcess.waitForStarted();
    }
    ~Program()
    {
        if (fProcess.state() == QProcess::NotRunning)
            return;
        // Killed as it stands, frozen or not: it must not answer on its way out.
        fProcess.kill();
        fProcess.waitForFinished(10000);
    }
    void Signal(int signal) const { ::kill(pid_t(fProcess.processId()), signal); }
    bool Running() const { return fProcess.state() == QProcess::Running; }
    // Ends within the time (false otherwise); the status and what it said on standard error.
    bool Ends(int milliseconds, int* status, std::string* told)
    {
        if (!fProcess.waitForFinished(milliseconds))
            return false;
        *status = fProcess.exitStatus() == QProcess::NormalExit ? fProcess.exitCode() : -1;
        *told = fProcess.readAllStandardError().toStdString();
        return true;
    }

private:
    QProcess fProcess;
};

class SecondStartProcesses : public testing::Test {
protected:
    void SetUp() override
    {
        if (::access(kProgram, X_OK) != 0)
            GTEST_SKIP() << "the program is not built";
        file = QDir(home.Path()).filePath(QStringLiteral("a.vozk"));
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("not a saved game");
    }

    Home home;
    QString file;
};

// The running program says it took the files: one that is frozen does not, and the second start
// says so and ends with a status that is not 0. One that goes while the second start waits leaves
// the second start the one program, which a third start then finds.
TEST_F(SecondStartProcesses, AFrozenProgramIsNotReportedAsHavingTakenTheFiles)
{
    MakePlayer();
    const QProcessEnvironment environment = home.Environment();
    const QString config = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    auto first = std::make_unique<Program>(environment, QStringList());
    ASSERT_TRUE(WaitFor([&] { return SocketIn(runtime); }, kStartMilliseconds)) << "the first program listens";
    first->Signal(SIGSTOP);

    Program second(environment, { file });
    int status = 0;
    std::string told;
    ASSERT_TRUE(second.Ends(20000, &status, &told)) << "the second start waits a few seconds only";
    EXPECT_NE(status, 0) << told;
    EXPECT_NE(told.find("does not answer"), std::string::npos) << told;
    EXPECT_NE(told.find("a.vozk"), std::string::npos) << told;

    Program replacing(environment, { file });
    QThread::msleep(1000);
    first.reset();
    EXPECT_FALSE(replacing.Ends(5000, &status, &told)) << "it runs as the one program: " << told;
    ASSERT_TRUE(WaitFor([&] { return AddressWritten(config); }, kStartMilliseconds));
    Program third(environment, { file });
    ASSERT_TRUE(third.Ends(20000, &status, &told));
    EXPECT_EQ(status, 0) << told;
    EXPECT_TRUE(replacing.Running());
}

// A second start from another session of the same user finds the running program by the address
// it left beside its lock, whatever the second start's runtime folder, and hears it took the file.
TEST_F(SecondStartProcesses, ASecondStartFromAnotherRuntimeFolderHandsItsFilesOver)
{
    MakePlayer();
    const QProcessEnvironment environment = home.Environment();
    Program first(environment, {});
    ASSERT_TRUE(WaitFor([&] { return SocketIn(environment.value(QStringLiteral("XDG_RUNTIME_DIR"))); }, kStartMilliseconds))
        << "the first program listens";

    QProcessEnvironment other = environment;
    other.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.Folder(QStringLiteral("other-run")));
    QProcessEnvironment none = environment;
    none.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const auto& [what, second] : { std::pair { "another runtime folder", other }, { "none", none } }) {
        SCOPED_TRACE(what);
        Program start(second, { file });
        int status = -1;
        std::string told;
        ASSERT_TRUE(start.Ends(20000, &status, &told));
        EXPECT_EQ(status, 0) << told;
        EXPECT_EQ(told.find("tilvora:"), std::string::npos) << told;
    }
    EXPECT_TRUE(first.Running());
}

// With the settings folder unwritable, the first start tells so in an alert: it listens before,
// and a second start during the alert hands its file over.
TEST_F(SecondStartProcesses, ASecondStartDuringTheFirstStartsAlertIsHeard)
{
    QProcessEnvironment environment = home.Environment();
    const QString config = QDir(home.Path()).filePath(QStringLiteral("unwritable"));
    QDir().mkpath(config);
    QFile taken(QDir(config).filePath(QStringLiteral("Tilvora")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly)) << "a file where the folder would be";
    taken.close();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    Program first(environment, {});
    ASSERT_TRUE(WaitFor([&] { return SocketIn(environment.value(QStringLiteral("XDG_RUNTIME_DIR"))); }, kStartMilliseconds))
        << "the first start listens while its alert is up";

    Program second(environment, { file });
    int status = -1;
    std::string told;
    ASSERT_TRUE(second.Ends(20000, &status, &told));
    EXPECT_EQ(status, 0) << told;
    EXPECT_EQ(told.find("tilvora:"), std::string::npos) << told;
    EXPECT_TRUE(first.Running());
}

} // namespace
