#include "platform/Modules.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QDir>

#include <map>
#include <memory>
#include <string>

namespace platform {
namespace {

// Installed beside the program's lib folder; the build tree's own folder serves the tests and
// benches, which run from folders of their own.
QStringList ModuleFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/tilvora"));
#ifdef TILVORA_MODULE_DIR
    folders << QStringLiteral(TILVORA_MODULE_DIR);
#endif
    return folders;
}

// Never unloaded: objects the modules made may live until exit.
std::map<std::string, std::unique_ptr<QLibrary>>& Loaded()
{
    static auto* loaded = new std::map<std::string, std::unique_ptr<QLibrary>>;
    return *loaded;
}

QLibrary* Load(const char* module)
{
    auto& loaded = Loaded();
    auto it = loaded.find(module);
    if (it != loaded.end())
        return it->second.get();
    std::unique_ptr<QLibrary> library;
    for (const QString& folder : ModuleFolders()) {
        auto candidate = std::make_unique<QLibrary>(QDir(folder).filePath(QString::fromUtf8(module)));
        if (candidate->load()) {
            library = std::move(candidate);
            break;
        }
    }
    if (!library)
        SystemLog((std::string("the module ") + module + " cannot be loaded").c_str());
    return loaded.emplace(module, std::move(library)).first->second.get();
}

} // namespace

QFunctionPointer ModuleFunction(const char* module, const char* symbol)
{
    QLibrary* library = module && symbol ? Load(module) : nullptr;
    return library ? library->resolve(symbol) : nullptr;
}

} // namespace platform
