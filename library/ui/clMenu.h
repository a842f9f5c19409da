// A short-lived handle on one menu of the current main menu, and the main-menu helpers.
// Items are found by their exact titles (case and punctuation count); indexes count every
// item, separators and hidden items included.
#pragma once

#include "library/core/clTypes.h"

#include <QMenu>
#include <QPointer>
#include <QString>

class QAction;
class QApplication;
class QEvent;
class clWindow;

class clMenu {
public:
    clMenu() = default;
    // The constructors throw "clMenu::Initialize" where Initialize would answer false.
    explicit clMenu(QMenu* menu);
    explicit clMenu(const char* title);
    explicit clMenu(const QString& title);
    explicit clMenu(i32 index);
    clMenu(const char* title, const char* subTitle);
    clMenu(const QString& title, const QString& subTitle);
    clMenu(i32 index, i32 subIndex);

    bool Initialize(QMenu* menu);
    // The submenu of the main menu's item with that title or at that index.
    bool Initialize(const char* title);
    bool Initialize(const QString& title);
    bool Initialize(i32 index);
    // Then the submenu of that menu's item with the second title or index.
    bool Initialize(const char* title, const char* subTitle);
    bool Initialize(const QString& title, const QString& subTitle);
    bool Initialize(i32 index, i32 subIndex);

    QAction* FindItem(const char* title) const;
    QAction* FindItem(const QString& title) const;
    QAction* GetItem(i32 index) const;

    // Each item operation takes the title (UTF-8 or platform string) or the index; an item
    // that is not there makes it do nothing.
    template <typename Key> void Enable(const Key& item, bool enable) { SetEnabled(Find(item), enable); }
    template <typename Key> void Disable(const Key& item) { SetEnabled(Find(item), false); }
    template <typename Key> void Hide(const Key& item, bool hide) { SetHidden(Find(item), hide); }
    template <typename Key> void Show(const Key& item) { SetHidden(Find(item), false); }
    template <typename Key> void Check(const Key& item, bool check) { SetChecked(Find(item), check); }

    // Items added here have no target of their own: their action goes to the application
    // delegate.
    void Add(const char* title, const char* action);
    void Add(const QString& title, const char* action);
    void AddSeparator();
    // index may equal the count (append); mixed sets the new item's state to mixed.
    void Insert(i32 index, const char* title, const char* action, bool mixed = false);
    void Insert(i32 index, const QString& title, const char* action, bool mixed = false);
    void InsertSeparator(i32 index);
    void Remove(const char* title);
    void Remove(const QString& title);
    void Remove(i32 index);
    void Remove(); // the last item, when there is one
    void RemoveAll();

    i32 GetCount() const;
    QString GetTitle(i32 index) const; // null outside the items
    bool GetTitle(i32 index, char* buffer, u32 length) const;
    i32 IndexOf(const char* title) const;
    i32 IndexOf(const QString& title) const;
    i32 IndexOf(const QAction* item) const;
    // 1 checked, 0 clear, -1 mixed; 0 for an item that is not there.
    i32 GetState(i32 index) const;

    QMenu* GetMenu() const { return fMenu; }

private:
    QAction* Find(const char* title) const { return FindItem(title); }
    QAction* Find(const QString& title) const { return FindItem(title); }
    QAction* Find(i32 index) const { return GetItem(index); }
    static void SetEnabled(QAction* item, bool enable);
    static void SetHidden(QAction* item, bool hide);
    static void SetChecked(QAction* item, bool check);
    void RemoveItem(QAction* item);

    QPointer<QMenu> fMenu;
};

void SetAppMainMenu(QApplication* application, QMenu* menu);
// The menu attached to the window becomes the main menu; a window without one changes nothing.
void SetWindowMainMenu(clWindow* window);
void SetResponderMainMenu(QObject* responder);
void SetMainMenu(QMenu* menu);
void SetMainMenuFromMenu(const clMenu& menu);
// Shows the menu as a context menu where the mouse or context-menu event happened in view.
void PopUpContextMenu(QMenu* menu, const QEvent* event, QWidget* view);
