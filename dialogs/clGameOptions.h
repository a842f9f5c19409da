// The games' Options sheets: the favourite flag of the running game, and each family's own
// options, read when the sheet opens and stored only by OK.
#pragma once

#include "library/core/clTypes.h"
#include "library/ui/KWBDialog.h"
#include "library/ui/clButton.h"
#include "library/ui/clDialog.h"
#include "library/ui/clEditBox.h"

#include <QPointer>

#include <array>
#include <memory>

namespace platform {
class ColourWell;
}

// Gives the sheets their widgets by name: favorite is common to them, and outlet reaches those a
// subclass adds.
class KWBGameOptionsDialog : public KWBDialog {
public:
    QWidget* favorite() const { return Outlet<QWidget>("favorite"); }
    template <class T = QWidget> T* outlet(const char* name) const { return Outlet<T>(name); }
};

// Base of the sheets. A subclass supplies Resource, extends OnInit and OnAccept with its own
// controls, and overrides WriteGameOptions when it has entries to store beside Favorite; the
// overrides must call the base version too, or the favourite is lost.
class clGameOptions : public clSheet {
public:
    clGameOptions() = default;
    explicit clGameOptions(const char* game);
    ~clGameOptions() override;

    void OnInit() override;
    bool OnAccept() override;
    virtual void ReadGameOptions();
    virtual void WriteGameOptions();

    // On the play window; nothing when the resource does not load.
    void Run();
    void Run(QWidget* parent);

    const char* GetGameName() const { return gameName; }

protected:
    virtual const char* Resource() const = 0;
    // Null until Run has made the controller, so subclasses use it from OnInit on.
    KWBGameOptionsDialog* Options() const { return fController.get(); }

    // Only the pointer is kept: the text must stay valid until OnAccept has written the group.
    const char* gameName = nullptr;
    bool favourite = false;
    clCheckBox favoriteBox;

private:
    std::shared_ptr<KWBGameOptionsDialog> fController;
};

class clMatchingOptions : public clGameOptions {
public:
    clMatchingOptions();

    void OnInit() override;
    bool OnAccept() override;
    void ButtonPressed(QObject* sender) override;

    // Shade, block, free, highlight, as 0x00RRGGBB.
    std::array<u32, 4> colours { 0x808080, 0x000000, 0xFFFF80, 0xFF0000 };

protected:
    const char* Resource() const override { return "OptionsMatchingDialog"; }

private:
    void EnableWells();

    clCheckBox guarantee;
    clCheckBox shading;
    clCheckBox dynamic;
    clCheckBox blocked;
    clCheckBox free;
    clCheckBox color;
    // Same order as colours. A QPointer turns null when its widget is destroyed, and is null when
    // the resource has no such well, hence the tests before use.
    std::array<QPointer<platform::ColourWell>, 4> wells;
};

class clSolitaireOptions : public clGameOptions {
public:
    using clGameOptions::clGameOptions;

    void OnInit() override;
    bool OnAccept() override;
    void WriteGameOptions() override;

    // Set by a game whose rules can play automatically, before Run.
    bool autoPlayOffered = false;

protected:
    const char* Resource() const override { return "OptionsSolitaireDialog"; }

private:
    clCheckBox autoplay;
};

// Adds no options of its own, so the sheet offers the favourite flag alone.
class clPuzzleOptions : public clGameOptions {
public:
    using clGameOptions::clGameOptions;

protected:
    const char* Resource() const override { return "OptionsDialog"; }
};

class clWallOptions : public clGameOptions {
public:
    using clGameOptions::clGameOptions;

    void OnInit() override;
    bool OnAccept() override;
    void WriteGameOptions() override;

protected:
    const char* Resource() const override { return "OptionsWallDialog"; }

private:
    clCheckBox shading;
};

class clMemoryOptions : public clGameOptions {
public:
    using clGameOptions::clGameOptions;

    void OnInit() override;
    bool OnAccept() override;
    void WriteGameOptions() override;

protected:
    const char* Resource() const override { return "OptionsMemoryDialog"; }

private:
    clCheckBox keep;
    clCheckBox quick;
};

// Also asks for the layout's name: the caller sets it before Run and fetches it afterwards with
// GetLayoutName.
class clEditorOptions : public clGameOptions {
public:
    clEditorOptions();

    void OnInit() override;
    bool OnAccept() override;

    void SetLayoutName(const char* name);
    void GetLayoutName(char* destination, u32 length) const;

    // Set to false to let OnAccept take an empty name.
    bool nameRequired = true;

protected:
    const char* Resource() const override { return "OptionsEditorDialog"; }

private:
    // At most 63 bytes and a terminator; OnAccept copies into it from a buffer of equal size.
    char layoutName[64] = "";
    clEditBox edit;
};
