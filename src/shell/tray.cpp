#include "shell/tray.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QAction>
#include <QIcon>
#include <QMenu>

#include "setup/main_window.h"
#include "shell/program.h"
#include "winapi/desktop_api.h"

namespace vantrel::shell
{
    namespace
    {
        constexpr char TipText[] = "Orvik Vantrel";
        constexpr std::uint32_t IconId = 1;
    }

    Tray::Tray(Program &program)
        : m_program {program}
    {
        setObjectName(QStringLiteral("Tray"));
        setWindowTitle(QStringLiteral("Form1"));
        setWindowIcon(QIcon(QStringLiteral(":/vantrel/icon32.png")));
        pichook = new QWidget(this);
        pichook->setObjectName(QStringLiteral("pichook"));
        createMenus();
    }

    Tray::~Tray()
    {
        if (m_pichookHandle != 0)
            m_program.desktop().unregisterNotifyWindow(m_pichookHandle);
    }

    void Tray::createMenus()
    {
        mnuBar = new QMenu(QStringLiteral("PopupMenu"), this);
        mnuBar->setObjectName(QStringLiteral("mnuBar"));
        mnuShow = mnuBar->addAction(QStringLiteral("Show Free Space!"), this, &Tray::mnuShow_Click);
        visible = mnuBar->addAction(QStringLiteral("Control Panel"), this, &Tray::visible_Click);
        tidak = mnuBar->addSeparator();
        mnuabout = mnuBar->addAction(QStringLiteral("About"), this, &Tray::mnuabout_Click);
        mnuMain = mnuBar->addAction(QStringLiteral("Quit"), this, &Tray::mnuMain_Click);
        mnuShow->setObjectName(QStringLiteral("mnuShow"));
        visible->setObjectName(QStringLiteral("visible"));
        tidak->setObjectName(QStringLiteral("tidak"));
        mnuabout->setObjectName(QStringLiteral("mnuabout"));
        mnuMain->setObjectName(QStringLiteral("mnuMain"));
    }

    QMenu *Tray::menu() const
    {
        return mnuBar;
    }

    void Tray::Form_Load()
    {
        winapi::DesktopApi &desktop = m_program.desktop();
        m_pichookHandle = desktop.registerNotifyWindow([this](std::uint32_t message, std::int32_t code) {
            if (message == winapi::WM_MOUSEMOVE)
                pichook_MouseMove(static_cast<double>(code) * m_program.desktop().screen().twipsPerPixelX);
        });

        m_iconData = {};
        m_iconData.cbSize = sizeof(winapi::NOTIFYICONDATA);
        m_iconData.hWnd = m_pichookHandle;
        m_iconData.uID = IconId;
        m_iconData.uFlags = winapi::NIF_MESSAGE | winapi::NIF_ICON | winapi::NIF_TIP;
        m_iconData.uCallbackMessage = winapi::WM_MOUSEMOVE;
        m_iconData.hIcon = desktop.registerIcon(windowIcon());
        std::fill(std::begin(m_iconData.szTip), std::end(m_iconData.szTip), ' ');
        std::memcpy(m_iconData.szTip, TipText, sizeof(TipText));
        desktop.Shell_NotifyIconA(winapi::NIM_ADD, &m_iconData);
        m_loaded = true;

        hide();
        m_program.main().show();
    }

    void Tray::Form_Unload()
    {
        if (!m_loaded)
            return;
        m_loaded = false;
        m_iconData.cbSize = sizeof(winapi::NOTIFYICONDATA);
        m_iconData.hWnd = m_pichookHandle;
        m_iconData.uID = IconId;
        m_program.desktop().Shell_NotifyIconA(winapi::NIM_DELETE, &m_iconData);
    }

    void Tray::pichook_MouseMove(double x)
    {
        const int twipsPerPixel = m_program.desktop().screen().twipsPerPixelX;
        const auto code = static_cast<std::int32_t>(std::lround(x / twipsPerPixel));
        if (m_callbackBusy)
            return;
        m_callbackBusy = true;
        switch (code)
        {
        case winapi::WM_LBUTTONDBLCLK:
            m_program.desktop().messageBox(m_program.main().windowTitle(), winapi::MB_OK, QStringLiteral("Vantrel"));
            break;
        case winapi::WM_RBUTTONUP:
            m_program.desktop().popupMenu(mnuBar, nullptr);
            break;
        default:
            break;
        }
        m_callbackBusy = false;
    }

    void Tray::mnuShow_Click()
    {
        m_program.showShow1();
    }

    void Tray::visible_Click()
    {
        m_program.main().show();
    }

    void Tray::mnuabout_Click()
    {
        m_program.showAboutOrvik();
    }

    void Tray::mnuMain_Click()
    {
        m_program.end();
    }
}
