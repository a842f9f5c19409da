// clTabControl: the thin wrapper of one tab widget. A tab's page is its tab item; its
// identifier is the page's "identifier" property, or else its object name.
#pragma once

#include "library/core/clTypes.h"

#include <QPointer>
#include <QString>
#include <QTabWidget>

class clTabControl {
public:
    clTabControl() = default;
    // Throws "clTabControl::Initialize" for none.
    explicit clTabControl(QTabWidget* tabView);
    virtual ~clTabControl();
    clTabControl(const clTabControl&) = delete;
    clTabControl& operator=(const clTabControl&) = delete;

    bool Initialize(QTabWidget* tabView);
    bool Initialize(QWidget* tabView);
    QTabWidget* GetTabView() const { return fTabView.data(); }

    u32 GetCount() const;
    // A new tab whose identifier and label are the text, before the tab at the index or at
    // the end when the index is at or beyond the count.
    void InsertTab(u32 index, const QString& text);
    void InsertTab(u32 index, const char* text);
    void RemoveTab(u32 index);
    void RemoveAll();
    void SelectIndex(u32 index);
    void SelectIdentifier(const QString& identifier);
    void SelectIdentifier(const char* identifier);
    // 0xFFFFFFFF when nothing is selected.
    u32 GetSelectedIndex() const;
    void SetLabel(u32 index, const QString& text);
    void SetLabel(u32 index, const char* text);
    // The label's UTF-8 text, cut to fit and always terminated.
    void GetLabel(u32 index, char* destination, u32 length) const;
    QString GetLabel(u32 index) const;
    // -1 for a null text, without a tab view, or when no tab has the identifier.
    i32 GetIndex(const QString& identifier) const;
    i32 GetIndex(const char* identifier) const;
    void Redraw();

    static QString IdentifierOf(const QWidget* tabItem);

private:
    QPointer<QTabWidget> fTabView;
};
