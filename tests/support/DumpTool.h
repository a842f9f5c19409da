// Runs the dump tool the build makes beside the program.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace tilvora::test {

// The defaults stand for a run without a result: status -1 and both texts empty.
struct DumpRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline DumpRun RunDumpTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QString(TILVORA_BIN_DIR) + "/../tools-bin/tilvora_dump", arguments);
    DumpRun run;
    // False after 60 s, or if the tool could not start; the caller then gets the defaults.
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

} // namespace tilvora::test
