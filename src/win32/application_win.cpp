#include "win32/application_win.h"

#include <iterator>
#include <string>

#include "measure/measuring_thread.h"
#include "shell/program.h"
#include "win32/system_win.h"
#include "win32/wide_text.h"
#include "win32/win32_toolkit.h"
#include "win32/win32_user_api.h"

#include "win32/windows_headers.h"

namespace vantrel::win32
{
    namespace
    {
        // In UTF-8: a separator such as the narrow no-break space has no ANSI form.
        std::string localeText(LCTYPE type, const char *fallback)
        {
            wchar_t text[16] = {};
            if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, static_cast<int>(std::size(text))) <= 1)
                return fallback;
            return utf8(text);
        }
    }

    measure::Separators numberSeparators()
    {
        return {localeText(LOCALE_STHOUSAND, ","), localeText(LOCALE_SDECIMAL, ".")};
    }

    int runProgram(HINSTANCE__ *instance)
    {
        // First: it turns the system's "insert a disk" dialog off before any drive is asked.
        WindowsSystem system;
        Win32Toolkit toolkit(instance);
        Win32UserApi user(toolkit);
        measure::MeasuringThread measuring;
        shell::Program program({toolkit, system, user, numberSeparators(), measuring});
        // Logging off or shutting down unloads Tray too: the icon goes with the session.
        toolkit.onSessionEnd = [&program] { program.end(); };
        program.start();
        return toolkit.run();
    }
}
