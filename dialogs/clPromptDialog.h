// The yes/no sheet behind every confirmation of the program.
#pragma once

#include "dialogs/clTextSheet.h"

class clWindow;

class KWBPromptDialog : public KWBTextSheet {
public:
    QWidget* yes() const { return Outlet<QWidget>("yes"); }
    QWidget* no() const { return Outlet<QWidget>("no"); }
};

class clPromptDialog : public clTextSheet {
public:
    // True when the user chose Yes; false for No, without a question or a parent window, or
    // when the resource does not load.
    static bool Ask(const char* question, QWidget* parent);
    static bool Ask(const QString& question, QWidget* parent);
    static bool Ask(const char* question, const clWindow& parent);
    static bool Ask(const QString& question, const clWindow& parent);
};
