#include "shell/clLoadWait.h"

#include "platform/RunLoop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A load this short runs as it always did: the windows are not kept waiting long enough to notice.
constexpr int kShortLoadMilliseconds = 250;

class clBusyCursor {
public:
    clBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~clBusyCursor() { QApplication::restoreOverrideCursor(); }
    clBusyCursor(const clBusyCursor&) = delete;
    clBusyCursor& operator=(const clBusyCursor&) = delete;
};

bool IsPress(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Drops the clicks and keys of the play field that waited for the load. They come in the first
// turns of the loop after it; the drop ends when the loop is about to sleep, at the earliest a
// moment after the load, too soon for a click on the board the load has just shown.
class clFieldInputDrop : public QObject {
public:
    static constexpr int kLeastMilliseconds = 150;

    explicit clFieldInputDrop(QWidget* field)
        : fField(field)
    {
        fSince.start();
        qApp->installEventFilter(this);
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                if (fSince.elapsed() >= kLeastMilliseconds)
                    Stop();
            });
        else
            Stop();
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!fField || !IsPress(event) || !receiver->isWidgetType())
            return false;
        const auto* widget = static_cast<QWidget*>(receiver);
        return widget == fField || fField->isAncestorOf(widget);
    }

private:
    void Stop()
    {
        fField = nullptr;
        qApp->removeEventFilter(this);
        disconnect();
        deleteLater();
    }

    QElapsedTimer fSince;

private:
    QPointer<QWidget> fField;
};

} // namespace

const char* RunLoadWhileDrawing(const std::function<const char*()>& work, QWidget* field)
{
    const char* answer = nullptr;
    std::exception_ptr thrown;
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::thread worker([&] {
        try {
            answer = work();
        } catch (...) {
            thrown = std::current_exception();
        }
        const std::lock_guard<std::mutex> guard(lock);
        done = true;
        ended.notify_one();
    });
    bool waited = false;
    {
        std::unique_lock<std::mutex> guard(lock);
        waited
            = !ended.wait_for(guard, std::chrono::milliseconds(kShortLoadMilliseconds), [&] { return done; });
    }
    if (waited) {
        // Longer than a moment: the loop runs, its clicks, keys and closes waiting, so that
        // nothing can let go of what the work reads.
        const clBusyCursor busy;
        platform::WaitUntil(
            [&] {
                const std::lock_guard<std::mutex> guard(lock);
                return done;
            },
            16, INT_MAX, platform::WaitInput::ExcludeUser);
    }
    worker.join();
    if (waited && field)
        new clFieldInputDrop(field);
    if (thrown)
        std::rethrow_exception(thrown);
    return answer;
}
