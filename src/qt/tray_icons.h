#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <QObject>
#include <QPoint>
#include <QString>

#include "winapi/records.h"

class QSystemTrayIcon;

namespace vantrel::qt
{
    class QtToolkit;

    // The tray icons of Shell_NotifyIconA on Linux: an XEmbed icon (QSystemTrayIcon) in the
    // notification area of an X11 panel. Each mouse notification reaches the icon's window
    // from the event loop, never from inside Qt's tray handlers: the tray menu and the message
    // box run nested loops, and the tray host may go away (or the icon be removed) while they
    // run.
    class TrayIcons final : public QObject
    {
    public:
        explicit TrayIcons(QtToolkit &toolkit);
        ~TrayIcons() override;
        TrayIcons(const TrayIcons &) = delete;
        TrayIcons &operator=(const TrayIcons &) = delete;
        TrayIcons(TrayIcons &&) = delete;
        TrayIcons &operator=(TrayIcons &&) = delete;

        // NIM_ADD and NIM_DELETE; 1 when done, 0 when not (a second add, an unknown icon).
        std::int32_t add(const winapi::NOTIFYICONDATA &data);
        std::int32_t remove(const winapi::NOTIFYICONDATA &data);

    protected:
        // The mouse on an XEmbed icon's own widget: the codes of the press, the release and
        // the double-click, so the menu opens on the right button's release.
        bool eventFilter(QObject *watched, QEvent *event) override;

    private:
        struct Entry
        {
            winapi::Handle window = 0;
            std::uint32_t callbackMessage = 0;
            bool programIcon = false;
            QString tip;
            std::unique_ptr<QSystemTrayIcon> xembed;
        };

        void showXEmbed(Entry &entry);
        // The icon whose XEmbed widget this is, if it is one.
        std::optional<std::uint64_t> xembedKeyOf(const QObject *widget) const;
        // Queues the code for the icon's window; a menu it opens appears at place, or at the
        // cursor.
        void post(std::uint64_t key, std::int32_t code, std::optional<QPoint> place = std::nullopt);
        void deliver(std::uint64_t key, std::int32_t code, std::optional<QPoint> place);

        QtToolkit &m_toolkit;
        std::map<std::uint64_t, Entry> m_entries;   // by window handle and icon id
        bool m_filtering = false;
        const QObject *m_lastPressOn = nullptr;   // the widget of the last press, if it was an icon's
    };
}
