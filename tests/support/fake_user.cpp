/*
 * Answers the tray, cursor and window placement calls from memory, so that a test can read back
 * what was asked for. The tray is one record and a shown flag: NIM_ADD fills both, NIM_DELETE
 * clears only the flag, and sendTrayNotification uses them to pass a code to the picture box that
 * the toolkit knows by the record's handle. A placement is logged first and then applied to the
 * toolkit's form of that handle, so calls for an unknown window are logged too.
 */
#include "support/fake_user.h"

#include <algorithm>
#include <iterator>

#include "support/fake_toolkit.h"

namespace vantrel::test
{
    FakeUser::FakeUser(FakeToolkit &toolkit)
        : m_toolkit {toolkit}
    { }

    std::int32_t FakeUser::Shell_NotifyIconA(std::uint32_t message, winapi::NOTIFYICONDATA *data)
    {
        if ((data == nullptr) || (data->cbSize != sizeof(winapi::NOTIFYICONDATA)))
            return 0;
        if (message == winapi::NIM_ADD)
        {
            ++trayAdds;
            if (m_trayShown)
                return 0;
            m_tray = *data;
            m_trayShown = true;
            return 1;
        }
        if (message == winapi::NIM_DELETE)
        {
            ++trayDeletes;
            // The icon goes only for the same window and identifier it was added with; the record
            // stays readable afterwards.
            if (!m_trayShown || (data->hWnd != m_tray.hWnd) || (data->uID != m_tray.uID))
                return 0;
            m_trayShown = false;
            return 1;
        }
        return 0;
    }

    std::int32_t FakeUser::GetCursorPos(winapi::POINT *point)
    {
        *point = cursor;
        return 1;
    }

    std::int32_t FakeUser::SetWindowPos(
            winapi::Handle window, std::intptr_t insertAfter, int x, int y, int cx, int cy, std::uint32_t flags)
    {
        windowPositions.push_back({window, insertAfter, x, y, cx, cy, flags});
        FakeForm *form = m_toolkit.form(window);
        if (form == nullptr)
            return 0;
        form->setGeometry({x, y, cx, cy});
        if ((flags & winapi::SWP_SHOWWINDOW) != 0)
            form->show();
        return 1;
    }

    void FakeUser::sendTrayNotification(std::int32_t code)
    {
        if (m_trayShown && ((m_tray.uFlags & winapi::NIF_MESSAGE) != 0))
            m_toolkit.sendMessage(m_tray.hWnd, m_tray.uCallbackMessage, code);
    }

    bool FakeUser::trayIconShown() const
    {
        return m_trayShown;
    }

    std::string FakeUser::trayTip() const
    {
        // A tip that fills the whole array has no terminator, so the search ends at the array's
        // end.
        const auto *end = std::find(std::begin(m_tray.szTip), std::end(m_tray.szTip), '\0');
        return {std::begin(m_tray.szTip), end};
    }

    const winapi::NOTIFYICONDATA &FakeUser::trayRecord() const
    {
        return m_tray;
    }
}
