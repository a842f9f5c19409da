// The information strip along the bottom of a window: fixed-width panes from the left, the
// status text in the space between, and an optional pane flush right. Panes are laid out in
// the bar's own coordinates, so they stand right wherever the bar is placed.
#pragma once

#include "library/ui/clStaticText.h"

#include <QLabel>
#include <QPointer>

#include <array>
#include <memory>

class clWindow;

class clStatusBar {
public:
    static constexpr u32 kMaxPanes = 16;

    clStatusBar() = default;
    // Throw "clStatusBar::Initialize" for no window.
    explicit clStatusBar(QWidget* window);
    explicit clStatusBar(clWindow* window);
    ~clStatusBar();
    clStatusBar(const clStatusBar&) = delete;
    clStatusBar& operator=(const clStatusBar&) = delete;

    bool Initialize(QWidget* window);
    bool Initialize(clWindow* window);

    // The bar view and the status text beside it (in the same parent as the bar); without a
    // text field a detached one takes the texts.
    bool SetView(QWidget* bar, QWidget* textField);

    // Puts the bar at horizontal origin 1 of the window's content, y above the content's
    // bottom edge (the bar runs along the bottom: Place(0, 0) puts it there), as wide as the
    // content or, for a positive width, width - 1; then lays it out.
    void Place(double y, double width);
    void Layout();
    void Show();
    void Hide();
    bool IsVisible() const { return fVisible; }

    // A pane as wide as the sample text, for good.
    void AddPane(const char* sample);
    void AddPane(const QString& sample);
    void SetRightPane(const char* sample);
    void SetRightPane(const QString& sample);
    void RemovePanes();

    void SetText(const char* text);
    void SetText(const QString& text);
    void SetPaneText(u32 index, const char* text);
    void SetPaneText(u32 index, const QString& text);
    void SetRightPaneText(const char* text);
    void SetRightPaneText(const QString& text);

    int GetWidth() const;
    int GetHeight() const;
    u32 GetPaneCount() const { return fPaneCount; }
    // For the layout's readers (the tests, the hub): nullptr for a pane that is not there.
    clStaticText* GetPane(u32 index) const;
    clStaticText* GetRightPane() const { return fRightPane.get(); }
    clStaticText& GetStatusText() { return fText; }

private:
    std::unique_ptr<clStaticText> MakePane(const QString& sample, bool drawsAtOnce);
    void DestroyPanes();

    QPointer<QWidget> fWindow;
    QPointer<QWidget> fBar;
    bool fVisible = false;
    clStaticText fText;
    std::unique_ptr<QLabel> fDetachedText;
    u32 fPaneCount = 0;
    std::array<std::unique_ptr<clStaticText>, kMaxPanes> fPanes;
    std::unique_ptr<clStaticText> fRightPane;
};
