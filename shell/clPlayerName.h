// The one check of a player's name. A name becomes a preferences key path component
// ("Players\<name>") and the player's data sub-folder, so a name that could split the path,
// climb out of the data folder or carry control characters is refused. The name dialog shows
// the answer to the player; the settings check every name they read back from the store too.
#pragma once

#include <QString>

// The longest name in bytes of UTF-8: names live in 64-byte fields.
constexpr int kMaxPlayerNameBytes = 63;

// A name as typed, without the blanks around it: "Ann", "Ann " and " Ann" are one player. Every
// place a name is entered takes it through here before checking and storing it.
QString EnteredPlayerName(const QString& typed);

// Why the name cannot be a player's, as a sentence for the player, or a null string when it
// can. Refused: the empty name, more than 63 bytes, a backslash, "/", a control character,
// "." and "..".
QString CheckPlayerName(const QString& name);
// The same for UTF-8 text; a null text or text that is not valid UTF-8 is refused too.
QString CheckPlayerName(const char* utf8);
inline bool IsValidPlayerName(const char* utf8)
{
    return CheckPlayerName(utf8).isNull();
}
