// A message shown as a sheet with one button; Show returns once it is dismissed.
#pragma once

#include "dialogs/clTextSheet.h"

class clWindow;

class KWBMessageBox : public KWBTextSheet {
public:
    QWidget* done() const { return Outlet<QWidget>("done"); }
};

class clMessageBox : public clTextSheet {
public:
    // The parent is a window or a view in one. Nothing without a text or a parent window.
    static void Show(const char* text, QWidget* parent);
    static void Show(const QString& text, QWidget* parent);
    static void Show(const char* text, const clWindow& parent);
    static void Show(const QString& text, const clWindow& parent);
};
