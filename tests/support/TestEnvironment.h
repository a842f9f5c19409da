// Test helpers shared by every test program: a private home folder and fixture paths.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tilvora::test {

// Points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME into a fresh temporary folder for the
// life of the object, so that no test touches the user's files.
class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    QString Path() const { return fDir.path(); }

private:
    QTemporaryDir fDir;
};

// A fixture file under tests/fixtures.
QString FixturePath(const QString& relative);

// Whole contents of a file, empty when it cannot be read.
QByteArray ReadWholeFile(const QString& path);

} // namespace tilvora::test
