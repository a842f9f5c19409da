#include "shell/clHelpWindow.h"

#include "shell/clInterface.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

namespace {

QPointer<QTextBrowser>& Window()
{
    static QPointer<QTextBrowser> window;
    return window;
}

void Show(QTextBrowser* browser, const QString& anchor)
{
    const QString path = clHelpWindow::PagePath(anchor);
    QFile page(path);
    if (!path.isEmpty() && page.open(QIODevice::ReadOnly)) {
        browser->setHtml(QString::fromUtf8(page.readAll()));
    } else {
        browser->setHtml(QStringLiteral("<h2>Help</h2><p>This help page is not available.</p>"
                                        "<p><a href=\"index.html\">Contents</a></p>"));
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

QTextBrowser* MakeWindow()
{
    // Above a modal session (the Help Center) the window must belong to it, or it could not
    // be worked until the session ends.
    auto* browser = new QTextBrowser(QApplication::activeModalWidget());
    browser->setWindowFlag(Qt::Window, true);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setObjectName(QStringLiteral("HelpWindow"));
    browser->setWindowTitle(QStringLiteral("Tilvora Help"));
    browser->setOpenLinks(false);
    // Pictures and style sheets of the pages, by their names relative to the help folder.
    browser->setSearchPaths({ QStringLiteral("help"), QStringLiteral(".") });
    browser->resize(640, 560);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
        [browser](const QUrl& link) { FollowLink(browser, link); });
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
