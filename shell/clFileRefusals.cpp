/*
 * Stores each refused file as a display name with its reason, and Take turns the stored list into
 * one text whose form depends on how many there are.
 */
#include "shell/clFileRefusals.h"

#include <QFileInfo>
#include <QString>

namespace {

// The player knows the file by its name; a folder or an empty path shows as given.
std::string ShownName(const char* path)
{
    const QString full = QString::fromUtf8(path ? path : "");
    const QString name = QFileInfo(full).fileName();
    return (name.isEmpty() ? full : name).toStdString();
}

} // namespace

bool clFileRefusals::Add(const char* path, const char* reason)
{
    fRefused.push_back({ ShownName(path), reason ? reason : "" });
    // Later files answer false because the message asked for by the first will carry them too.
    return fRefused.size() == 1;
}

std::string clFileRefusals::Take()
{
    std::vector<Refusal> refused;
    // The member is emptied before the text is built, so the next Add counts as a first one again.
    refused.swap(fRefused);
    if (refused.empty())
        return {};
    if (refused.size() == 1)
        return "The file \u201c" + refused[0].file + "\u201d cannot be opened. " + refused[0].reason;
    std::string text = "These files cannot be opened:\n";
    for (std::size_t i = 0; i < refused.size() && i < kListed; ++i)
        text += "\n\u201c" + refused[i].file + "\u201d: " + refused[i].reason;
    // With 12 refused files ten are listed and the text ends in "and 2 more."
    if (refused.size() > kListed)
        text += "\n\nand " + std::to_string(refused.size() - kListed) + " more.";
    return text;
}
