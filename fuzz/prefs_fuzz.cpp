// Reads bytes as the preferences file: the decoder must refuse or round-trip them, and the
// settings must load from whatever it accepted without a crash.
#include "platform/Preferences.h"
#include "shell/clSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto tree = platform::PreferencesDomain::Decode(bytes)) {
        const auto again = platform::PreferencesDomain::Decode(platform::PreferencesDomain::Encode(*tree));
        if (!again || *again != *tree)
            __builtin_trap();
    }

    const QString path = platform::PreferencesDomain::ApplicationFilePath();
    QDir folder = QFileInfo(path).dir();
    folder.mkpath(QStringLiteral("."));
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(bytes);
    file.close();
    platform::PreferencesDomain::Application().Reload();
    auto settings = std::make_unique<clSettings>();
    if (settings->Load())
        settings->Save();
    return 0;
}
