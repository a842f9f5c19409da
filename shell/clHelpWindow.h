// The help window: the help pages "help/<anchor>.html" of the resources folder in a browser of
// our own. Pages link to each other by file name; links to the web and mail addresses open in
// the user's programs.
#pragma once

#include <QString>

class QTextBrowser;

class clHelpWindow {
public:
    // Shows the page of the anchor (letters, digits, '_' and '-'), bringing the window up; a
    // page that is missing shows a short notice instead.
    static void Open(const char* anchor);
    static void Open(const QString& anchor);
    // The window's browser while it is open (tests read it), else nullptr.
    static QTextBrowser* Browser();
    static void CloseWindow();
    // The page file of an anchor, empty for a name that is not a plain anchor.
    static QString PagePath(const QString& anchor);
};
