#include "qt/qt_toolkit.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QPalette>
#include <QScreen>

#include "qt/accessibility.h"
#include "qt/conversions.h"
#include "qt/qt_form.h"
#include "qt/window_gone.h"
#include "qt/window_stacking.h"

namespace vantrel::qt
{
    QtToolkit::QtToolkit()
        : m_iconHandle {m_nextHandle++}
    {
        installAccessibleInterfaces();
    }

    QtToolkit::~QtToolkit()
    {
        // What was left for the event loop to destroy goes now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<toolkit::Form> QtToolkit::createForm(const toolkit::FormSpec &layout, toolkit::FormEvents events)
    {
        return std::make_unique<QtForm>(*this, layout, std::move(events));
    }

    toolkit::TimerService &QtToolkit::timers()
    {
        return m_timers;
    }

    toolkit::ScreenMetrics QtToolkit::screen() const
    {
        toolkit::ScreenMetrics metrics;
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return metrics;
        metrics.twipsPerPixelX = toolkit::twipsPerPixelOf(screen->logicalDotsPerInchX());
        metrics.twipsPerPixelY = toolkit::twipsPerPixelOf(screen->logicalDotsPerInchY());
        metrics.widthTwips = screen->geometry().width() * metrics.twipsPerPixelX;
        metrics.heightTwips = screen->geometry().height() * metrics.twipsPerPixelY;
        return metrics;
    }

    // From the application's palette: a window's client area is its base with its text, a
    // dialog's face its window colour with the window text.
    bool QtToolkit::reportsStackingChanges() const
    {
        return stackingWatched();
    }

    toolkit::Colour QtToolkit::systemColour(toolkit::SystemColour colour) const
    {
        const QPalette palette = QApplication::palette();
        switch (colour)
        {
        case toolkit::SystemColour::Window:
            return fromQColor(palette.color(QPalette::Base));
        case toolkit::SystemColour::FaceText:
            return fromQColor(palette.color(QPalette::WindowText));
        case toolkit::SystemColour::WindowText:
            break;
        }
        return fromQColor(palette.color(QPalette::Text));
    }

    void QtToolkit::beep()
    {
        QApplication::beep();
    }

    int QtToolkit::messageBox(const std::string &text, int style, const std::string &title)
    {
        QMessageBox box;
        box.setWindowTitle(toQString(title));
        // Outside text (a mount point) is never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(toQString(text));
        if ((style & 0xF0) == toolkit::MB_ICONSTOP)
            box.setIcon(QMessageBox::Critical);
        if ((style & 0x0F) == toolkit::MB_RETRYCANCEL)
        {
            box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Retry);
            box.setEscapeButton(QMessageBox::Cancel);
        }
        else
        {
            box.setStandardButtons(QMessageBox::Ok);
        }
        // A box that another program destroyed can no longer be answered: it counts as Retry
        // (OK where it has no Retry), so that the program goes on and asks again if need be.
        const int unanswered = ((style & 0x0F) == toolkit::MB_RETRYCANCEL) ? QMessageBox::Retry : QMessageBox::Ok;
        const WindowGoneWatch gone(box, [&box, unanswered] {
            QMetaObject::invokeMethod(
                    &box, [&box, unanswered] { box.done(unanswered); }, Qt::QueuedConnection);
        });
        switch (box.exec())
        {
        case QMessageBox::Retry:
            return toolkit::IDRETRY;
        case QMessageBox::Cancel:
            return toolkit::IDCANCEL;
        default:
            return toolkit::IDOK;
        }
    }

    std::optional<int> QtToolkit::popupMenu(
            const toolkit::Menu &menu, std::optional<int> defaultItem, std::optional<toolkit::PixelPoint> place)
    {
        if (m_popupChoice)
        {
            const int chosen = *m_popupChoice;
            m_popupChoice.reset();
            const bool offered = m_trayMenu && (menu.items == m_trayMenu->items) && (chosen >= 0)
                    && (chosen < static_cast<int>(menu.items.size()))
                    && !toolkit::isSeparator(menu.items[static_cast<std::size_t>(chosen)]);
            return offered ? std::optional<int>(chosen) : std::nullopt;
        }
        // Without a parent: a pop-up with one would put its never-shown owner on screen.
        QMenu popup(toQString(menu.caption));
        popup.setObjectName(toQString(menu.caption));
        std::vector<QAction *> items;
        for (const std::string &caption : menu.items)
            items.push_back(toolkit::isSeparator(caption) ? popup.addSeparator() : popup.addAction(toQString(caption)));
        if (const std::optional<std::size_t> shownDefault = toolkit::defaultItemOf(menu, defaultItem))
            popup.setDefaultAction(items[*shownDefault]);
        QPoint at = m_popupPlace.value_or(QCursor::pos());
        if (place)
            at = QPoint(place->x, place->y);
        QAction *chosen = popup.exec(at);
        const auto found = std::find(items.begin(), items.end(), chosen);
        if ((chosen == nullptr) || (found == items.end()) || chosen->isSeparator())
            return std::nullopt;
        return static_cast<int>(found - items.begin());
    }

    void QtToolkit::deferToEventLoop(std::function<void()> call)
    {
        // A deferred deletion runs only once control is back in the loop it was asked in, never
        // inside a nested loop that a handler of the current event opens later.
        auto *carrier = new QObject;
        QObject::connect(carrier, &QObject::destroyed, [call = std::move(call)] { call(); });
        carrier->deleteLater();
    }

    // A queued call on the application object: Qt's event queue is safe to post to from any
    // thread, and the call runs on the thread that owns the object, the user-interface thread.
    void QtToolkit::postFromAnyThread(std::function<void()> call)
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
    }

    void QtToolkit::quit(int status)
    {
        QCoreApplication::exit(status);
    }

    winapi::Handle QtToolkit::addWindow(QWidget *window, MessageHandler handler)
    {
        const winapi::Handle handle = m_nextHandle++;
        m_windows.emplace(handle, Window {window, std::move(handler)});
        return handle;
    }

    void QtToolkit::removeWindow(winapi::Handle handle)
    {
        m_windows.erase(handle);
    }

    QWidget *QtToolkit::window(winapi::Handle handle) const
    {
        const auto found = m_windows.find(handle);
        return (found == m_windows.end()) ? nullptr : found->second.widget;
    }

    void QtToolkit::sendMessage(winapi::Handle handle, std::uint32_t message, std::int32_t code) const
    {
        const auto found = m_windows.find(handle);
        if ((found == m_windows.end()) || !found->second.handler)
            return;
        // The handler may run nested loops in which the window goes: a copy runs.
        const MessageHandler handler = found->second.handler;
        handler(message, code);
    }

    winapi::Handle QtToolkit::programIconHandle() const
    {
        return m_iconHandle;
    }

    void QtToolkit::setPopupPlace(std::optional<QPoint> place)
    {
        m_popupPlace = place;
    }

    void QtToolkit::setTrayMenu(toolkit::Menu menu)
    {
        m_trayMenu = std::move(menu);
    }

    const std::optional<toolkit::Menu> &QtToolkit::trayMenu() const
    {
        return m_trayMenu;
    }

    void QtToolkit::setPopupChoice(std::optional<int> item)
    {
        m_popupChoice = item;
    }
}
