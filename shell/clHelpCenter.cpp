#include "shell/clHelpCenter.h"

#include "shell/clInterface.h"

#include <cstring>

namespace {

// The support address the support link writes to.
constexpr char kSupportMail[] = "mailto:support@tilvora.example";

enum class LinkKind { Page, SubPage, Help, Anchor, Mail };

struct Link {
    const char* outlet;
    LinkKind kind;
    const char* target;
};

// Looked up in this order; the first outlet that is the sender wins.
// Where a help page of our own covers the subject it opens, so that only the web site, the
// download and the newsletter need the maker's site.
constexpr Link kLinks[] = {
    { "logo", LinkKind::Help, nullptr },
    { "website", LinkKind::Page, "index" },
    { "tilesets", LinkKind::Anchor, "tiles" },
    { "email", LinkKind::Anchor, "mail" },
    { "contact", LinkKind::Anchor, "mail" },
    { "help", LinkKind::Help, nullptr },
    { "rules", LinkKind::Anchor, "games" },
    { "features", LinkKind::Anchor, "introduction" },
    { "download", LinkKind::SubPage, "latest" },
    { "newsletter", LinkKind::Page, "newsletter" },
    { "support", LinkKind::Mail, kSupportMail },
    { "mail", LinkKind::Anchor, "mail" },
};

void Follow(const Link& link)
{
    switch (link.kind) {
    case LinkKind::Page: gInterface.OpenWebPage(link.target, nullptr); break;
    case LinkKind::SubPage: gInterface.OpenWebPage(link.target, "280M"); break;
    case LinkKind::Help: gInterface.ShowHelp(); break;
    case LinkKind::Anchor: gInterface.OpenHelpAnchor(link.target); break;
    case LinkKind::Mail: OpenURL(link.target); break;
    }
}

} // namespace

clHelpCenter::~clHelpCenter()
{
    fPlay.reset();
    fCheck.reset();
}

void clHelpCenter::Run()
{
    fController = std::make_shared<KWBHelpCenter>();
    if (!Load(fController, "HelpCenter"))
        return;
    DoModal();
}

void clHelpCenter::OnInit()
{
    fPlay = std::make_unique<clButton>();
    fCheck = std::make_unique<clCheckBox>();
    fPlay->Initialize(fController->Outlet<QWidget>("play"));
    if (fCheck->Initialize(fController->Outlet<QWidget>("check"))) {
        fCheck->SetCheck(true);
        fCheck->Disable();
    }
}

void clHelpCenter::ButtonPressed(QObject* sender)
{
    if (!sender || !fController)
        return;
    for (const Link& link : kLinks) {
        if (fController->Link(link.outlet) == sender) {
            Follow(link);
            return;
        }
    }
}
