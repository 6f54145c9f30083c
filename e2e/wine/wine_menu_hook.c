/* wine_menu_hook: a message hook that wine_probe puts into the thread of a program's open
 * pop-up menu. Run there, it reads the menu's default item (GetMenuDefaultItem works only in
 * the process that owns the menu) and leaves its text, as a global atom, in the property
 * "wine_probe.default" of the menu's window, where the probe reads it; "-" for no default.
 */
#include <windows.h>

__declspec(dllexport) LRESULT CALLBACK wine_menu_hook(int code, WPARAM wParam, LPARAM lParam)
{
    HWND shown = FindWindowW(L"#32768", NULL);
    if (code >= 0 && shown && IsWindowVisible(shown) && !GetPropW(shown, L"wine_probe.default"))
    {
        HMENU menu = (HMENU)SendMessageW(shown, MN_GETHMENU, 0, 0);
        UINT position = GetMenuDefaultItem(menu, TRUE, 0);
        WCHAR text[64] = L"-";
        if (position != (UINT)-1)
            GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
        SetPropW(shown, L"wine_probe.default", (HANDLE)(ULONG_PTR)GlobalAddAtomW(text));
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}
