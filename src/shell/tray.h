#pragma once

#include <cstdint>

#include <QWidget>

#include "winapi/records.h"

class QAction;
class QMenu;

namespace vantrel::shell
{
    class Program;

    // The start-up window, never shown: it docks the tray icon, receives the icon's
    // notifications, pops up the tray menu and removes the icon when it is unloaded.
    class Tray final : public QWidget
    {
        Q_OBJECT
        Q_DISABLE_COPY_MOVE(Tray)

    public:
        explicit Tray(Program &program);
        ~Tray() override;

        void Form_Load();
        void Form_Unload();
        // The tray callback, as a mouse move on pichook whose x in twips carries the code.
        void pichook_MouseMove(double x);

        QMenu *menu() const;

    private:
        void createMenus();
        void mnuShow_Click();
        void visible_Click();
        void mnuabout_Click();
        void mnuMain_Click();

        Program &m_program;
        QWidget *pichook = nullptr;
        QMenu *mnuBar = nullptr;
        QAction *mnuShow = nullptr;
        QAction *visible = nullptr;
        QAction *tidak = nullptr;
        QAction *mnuabout = nullptr;
        QAction *mnuMain = nullptr;

        winapi::NOTIFYICONDATA m_iconData {};
        std::uint32_t m_pichookHandle = 0;
        bool m_loaded = false;
        bool m_callbackBusy = false;
    };
}
