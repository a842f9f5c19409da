// Runs a fuzz target once over every file of its corpus folder (a regression test).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Replays saved inputs through the one fuzz target linked in, without a fuzzing engine. The
// folders come as arguments, and each regular file in them is read whole and passed on. A file
// that cannot be opened ends the run with 1, while a trap in the target ends the process itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    // Declared before the application, so the folder outlives it. The variables are set first
    // because Qt may read them while starting.
    QTemporaryDir home;
    ::setenv("HOME", home.path().toUtf8().constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8().constData(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8().constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir dir(QString::fromLocal8Bit(argv[i]));
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            const QByteArray bytes = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
            ++count;
        }
    }
    std::printf("%d corpus files replayed\n", count);
    return 0;
}
