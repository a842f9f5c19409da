// Field helpers the score and deal windows share: the player's online identity and the deal
// number with its Play button.
#pragma once

#include "library/core/clTypes.h"

#include <QString>

class clButton;
class clEditBox;

// Longest name, location and e-mail the score server takes, in bytes.
constexpr i32 kIdentityLength = 63;

// Fills the three fields from the settings' "name", "location" and "email" and limits them.
void ShowIdentity(clEditBox& name, clEditBox& location, clEditBox& email);
// All three can be read and are filled in, and the e-mail has an at sign and a full stop.
bool IsIdentityComplete(const clEditBox& name, const clEditBox& location, const clEditBox& email);

// Submit reads "Cancel" and stays enabled while a submission awaits the server's answer, so
// that the player can give it up; "Submit" again once it is over.
void ShowSubmitAwaiting(clButton& submit, bool awaiting);

// "Play #n" and enabled while the field holds a number other than 0; "Play" and disabled else.
void UpdateDealPlayButton(clButton& play, const clEditBox& deal);
// The typed text as one number, however long; saturated at the ends of 64 bits.
long long TypedNumber(const QString& text);
