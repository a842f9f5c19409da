#include "shell/clHelpWindow.h"

#include "platform/RegularFile.h"
#include "platform/ScreenArea.h"
#include "shell/clInterface.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

#include <algorithm>

namespace {

// Far more than any page of ours: a huge file is no page.
constexpr qint64 kPageLimit = 16 * 1024 * 1024;

QPointer<QTextBrowser>& Window()
{
    static QPointer<QTextBrowser> window;
    return window;
}

void Show(QTextBrowser* browser, const QString& anchor)
{
    const QString path = clHelpWindow::PagePath(anchor);
    // Read here and not by the browser, which would wait on a FIFO standing in the page's place.
    QByteArray page;
    if (platform::ReadRegularFile(path, &page, kPageLimit)) {
        browser->setHtml(QString::fromUtf8(page));
    } else {
        const QString kind = platform::WhatStandsAt(path);
        const QString why = kind.isEmpty() ? QString()
                                           : QStringLiteral(" \u201C%1\u201D is %2, not a file.")
                                                 .arg(QFileInfo(path).fileName().toHtmlEscaped(), kind);
        browser->setHtml(QStringLiteral("<h2>Help</h2><p>This help page is not available.%1</p>"
                                        "<p><a href=\"index.html\">Contents</a></p>")
                             .arg(why));
    }
    browser->setProperty("tilvoraAnchor", anchor);
}

void FollowLink(QTextBrowser* browser, const QUrl& link)
{
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        OpenURL(link.toString().toUtf8().constData());
        return;
    }
    // Only plain page names of the help folder: "games.html", "matching.html#hints".
    if (!scheme.isEmpty() || link.path().contains(QLatin1Char('/')))
        return;
    QString name = link.path();
    if (name.isEmpty()) {
        browser->scrollToAnchor(link.fragment());
        return;
    }
    if (name.endsWith(QLatin1String(".html")))
        name.chop(5);
    Show(browser, name);
    if (!link.fragment().isEmpty())
        browser->scrollToAnchor(link.fragment());
}

// A help window opened above a modal window belongs to it while it runs; when that window
// goes, the help window becomes a window of its own again and stays where the player put it.
class ReleaseWithOwner : public QObject {
public:
    ReleaseWithOwner(QWidget* owner, QTextBrowser* browser)
        : QObject(browser)
        , fOwner(owner)
        , fBrowser(browser)
    {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == fOwner && (event->type() == QEvent::Hide || event->type() == QEvent::Close))
            Release();
        return QObject::eventFilter(watched, event);
    }

private:
    void Release()
    {
        if (!fBrowser || fBrowser->parentWidget() != fOwner)
            return;
        fOwner->removeEventFilter(this);
        const bool shown = fBrowser->isVisible();
        const QRect frame = fBrowser->geometry();
        fBrowser->setParent(nullptr, fBrowser->windowFlags() | Qt::Window);
        fBrowser->setGeometry(frame);
        if (shown)
            fBrowser->show();
    }

    QPointer<QWidget> fOwner;
    QPointer<QTextBrowser> fBrowser;
};

// Closes the window from the keyboard as other windows close: Esc, and Ctrl+W of Close.
class CloseKeys : public QObject {
public:
    explicit CloseKeys(QWidget* window)
        : QObject(window)
        , fWindow(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == fWindow && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
                || (key->key() == Qt::Key_W && modifiers == Qt::ControlModifier)) {
                fWindow->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* fWindow;
};

QTextBrowser* MakeWindow()
{
    // Above a modal session (the Help Center) the window must belong to it, or it could not
    // be worked until the session ends.
    QWidget* owner = QApplication::activeModalWidget();
    auto* browser = new QTextBrowser(owner);
    if (owner)
        new ReleaseWithOwner(owner, browser);
    browser->setWindowFlag(Qt::Window, true);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setObjectName(QStringLiteral("HelpWindow"));
    browser->setWindowTitle(QStringLiteral("Tilvora Help"));
    browser->setOpenLinks(false);
    // Pictures and style sheets of the pages, by their names relative to the help folder.
    browser->setSearchPaths({ QStringLiteral("help"), QStringLiteral(".") });
    browser->resize(640, 560);
    // Beside the window it is opened from, where there is room, so that it hides neither that
    // window's buttons nor the menu bar in a corner of the screen.
    QWidget* over = owner ? owner : QApplication::activeWindow();
    if (over && over->isVisible()) {
        const QRect beside = over->frameGeometry();
        QRect frame(QPoint(0, 0), browser->size());
        frame.moveTop(beside.top());
        const QScreen* screen = over->screen();
        const QRect free = screen ? screen->availableGeometry() : beside;
        // The wider side, the window narrowed to it down to a width that still reads well.
        const int right = free.right() - beside.right() - 12;
        const int left = beside.left() - 12 - free.left();
        const int room = std::max(right, left);
        if (room >= 420) {
            frame.setWidth(std::min(frame.width(), room));
            if (right >= left)
                frame.moveLeft(beside.right() + 12);
            else
                frame.moveRight(beside.left() - 12);
        } else {
            frame.moveRight(free.right());
        }
        browser->setGeometry(platform::FitInside(frame, free, browser->minimumSize()));
    }
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
        [browser](const QUrl& link) { FollowLink(browser, link); });
    browser->installEventFilter(new CloseKeys(browser));
    return browser;
}

} // namespace

QString clHelpWindow::PagePath(const QString& anchor)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    if (!plain.match(anchor).hasMatch())
        return QString();
    return QStringLiteral("help/%1.html").arg(anchor);
}

void clHelpWindow::Open(const char* anchor)
{
    if (anchor)
        Open(QString::fromUtf8(anchor));
}

void clHelpWindow::Open(const QString& anchor)
{
    QPointer<QTextBrowser>& window = Window();
    if (window && QApplication::activeModalWidget() && window->parentWidget() != QApplication::activeModalWidget())
        window->close();
    if (!window)
        window = MakeWindow();
    Show(window, anchor);
    window->show();
    // Where it was left may be off a screen that has since become smaller.
    platform::KeepOnScreen(window);
    window->raise();
    window->activateWindow();
}

QTextBrowser* clHelpWindow::Browser()
{
    return Window();
}

void clHelpWindow::CloseWindow()
{
    if (QTextBrowser* window = Window())
        window->close();
}
