// GameMenu: the game-list window, loaded from "GameListWindow". Its close box quits, and it
// answers for the main touch bar's items.
#pragma once

#include "platform/TouchBar.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QMainWindow;
class QWidget;

class GameMenu : public QObject, public platform::TouchBarDelegate {
    Q_OBJECT
public:
    // Takes the loaded window; onClose runs when the player closes it (the window stays up).
    GameMenu(std::unique_ptr<QWidget> window, std::function<void()> onClose);
    ~GameMenu() override;

    QMainWindow* Window() const;
    platform::TouchBar* MakeTouchBar() const;
    std::unique_ptr<platform::TouchBarItem> MakeItemForIdentifier(const QString& identifier) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QWidget> fWindow;
    std::function<void()> fOnClose;
    QPointer<QWidget> fContent;
};
