/*
 * Trims a typed name and checks it, giving the first objection found as a sentence. The UTF-8
 * overload does its own null and encoding checks, then leaves the rest to the QString one.
 */
#include "shell/clPlayerName.h"

#include "platform/Utf8.h"

#include <cstring>

QString EnteredPlayerName(const QString& typed)
{
    return typed.trimmed();
}

QString CheckPlayerName(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("Please enter a name.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\u201C%1\u201D cannot be used as a name.").arg(name);
    // The limit counts bytes, not characters: 32 letters of two bytes each make 64 and are
    // refused.
    if (name.toUtf8().size() > kMaxPlayerNameBytes)
        return QStringLiteral("This name is too long; please use a shorter one.");
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\')
            return QStringLiteral("A name cannot contain \u201C/\u201D or \u201C\\\u201D.");
        // Cc: the C0 controls, DEL and the C1 controls.
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("A name cannot contain control characters.");
    }
    return QString();
}

QString CheckPlayerName(const char* utf8)
{
    if (utf8 == nullptr)
        return QStringLiteral("Please enter a name.");
    const std::size_t length = std::strlen(utf8);
    // Must come before fromUtf8, which would turn bad bytes into replacement characters and hide
    // them from the check.
    if (!platform::IsValidUtf8(utf8, length))
        return QStringLiteral("A name must be readable text.");
    return CheckPlayerName(QString::fromUtf8(utf8, qsizetype(length)));
}
