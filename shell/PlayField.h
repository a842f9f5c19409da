// PlayField: the play window, loaded from "PlayWindow". Every mouse event on the field becomes
// a point in scene coordinates (top row y 0) for the interface hub, every key a byte; resizes,
// updates and the close box are reported to the hub.
#pragma once

#include "platform/TouchBar.h"

#include <QObject>
#include <QGraphicsView>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>


class QKeyEvent;
class QMainWindow;
class QMouseEvent;
class QWidget;

class PlayField : public QObject, public platform::TouchBarDelegate {
    Q_OBJECT
public:
    // Takes the loaded window; onClose runs when the player closes it (the window stays up
    // until the hub hides it).
    PlayField(std::unique_ptr<QWidget> window, std::function<void()> onClose);
    ~PlayField() override;

    QMainWindow* Window() const;
    // The outlets: the area above the status bar, the view that shows the field, its viewport.
    QWidget* Scroll() const { return fScroll; }
    QGraphicsView* View() const { return fView; }
    QWidget* Clip() const { return fClip; }

    // Mouse-moved events reach the hub (the launch sequence turns them on).
    void AcceptMouseMovedEvents(bool accept);
    // The field's point under a position of the view's viewport; (0, -1) without a view.
    QPointF EventLocation(const QPoint& viewportPosition) const;
    // Gives the scroll area the content above the status bar.
    void LayOut();

    platform::TouchBar* MakeTouchBar() const;
    std::unique_ptr<platform::TouchBarItem> MakeItemForIdentifier(const QString& identifier) override;

    // The byte a key sends: its text's first byte, 0xEF for keys without text that move or
    // call functions, 0 for nothing (a dead key, a lone modifier).
    static signed char KeyByte(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MouseEvent(QMouseEvent* event);
    void Resized();
    void ScheduleUpdate();

    std::unique_ptr<QWidget> fWindow;
    QPointer<QWidget> fScroll;
    QPointer<QGraphicsView> fView;
    QPointer<QWidget> fClip;
    std::function<void()> fOnClose;
    bool fUpdatePending = false;
};
