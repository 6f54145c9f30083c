/* wine_probe: reads what another program's windows show, from outside, as a screen reader
 * would: the texts of a window's labels (its STATIC children, with their places) and of the
 * tooltips on screen. Runs in the same Wine prefix as the program it looks at.
 *
 * Usage: wine_probe.exe children TITLE CLASS   a line "X Y W H TEXT" for each shown child
 *                                             window of that class (Static for labels, Edit
 *                                             for text boxes) of the shown top-level window
 *                                             titled TITLE, its place in the window's client
 *                                             area; exit 1 when there is no such window
 *        wine_probe.exe tooltips              a line with the text of each shown tooltip
 *        wine_probe.exe menu-default HOOK_DLL the text of the open pop-up menu's default
 *                                             item ("-" for none), read by wine_menu_hook.c
 *                                             in the menu's own thread; exit 1 when no menu
 *                                             is open or the hook gives no answer
 * Texts are written in UTF-8, line breaks in them as "\n".
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <windows.h>

/* After windows.h, whose declarations it needs. */
#include <shellapi.h>

static void write_utf8(const WCHAR *text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    char *bytes = malloc(size > 0 ? (size_t)size : 1);
    if (!bytes)
        return;
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, size, NULL, NULL);
    for (const char *c = bytes; *c; ++c)
    {
        if (*c == '\r')
            continue;
        if (*c == '\n')
            fputs("\\n", stdout);
        else
            fputc(*c, stdout);
    }
    free(bytes);
}

/* The window's text through WM_GETTEXT, which the system carries across processes. */
static WCHAR *text_of(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return NULL;
    WCHAR *text = calloc(length + 1, sizeof(WCHAR));
    DWORD_PTR copied = 0;
    if (text && !SendMessageTimeoutW(window, WM_GETTEXT, length + 1, (LPARAM)text, SMTO_ABORTIFHUNG, 2000, &copied))
        text[0] = 0;
    return text;
}

static BOOL class_is(HWND window, const WCHAR *name)
{
    WCHAR found[64] = {0};
    GetClassNameW(window, found, 64);
    return _wcsicmp(found, name) == 0;
}

struct search
{
    const WCHAR *title;
    const WCHAR *class_name;
    HWND found;
};

struct children
{
    HWND parent;
    const WCHAR *class_name;
};

static BOOL CALLBACK find_titled(HWND window, LPARAM data)
{
    struct search *search = (struct search *)data;
    if (!IsWindowVisible(window))
        return TRUE;
    if (search->class_name && !class_is(window, search->class_name))
        return TRUE;
    WCHAR *title = search->title ? text_of(window) : NULL;
    BOOL same = !search->title || (title && wcscmp(title, search->title) == 0);
    free(title);
    if (!same)
        return TRUE;
    search->found = window;
    return FALSE;
}

static BOOL CALLBACK print_child(HWND child, LPARAM data)
{
    const struct children *wanted = (const struct children *)data;
    HWND parent = wanted->parent;
    if (GetParent(child) != parent || !class_is(child, wanted->class_name) || !IsWindowVisible(child))
        return TRUE;
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(HWND_DESKTOP, parent, (POINT *)&place, 2);
    WCHAR *text = text_of(child);
    printf("%ld %ld %ld %ld ", place.left, place.top, place.right - place.left, place.bottom - place.top);
    write_utf8(text ? text : L"");
    fputc('\n', stdout);
    free(text);
    return TRUE;
}

static BOOL CALLBACK print_tooltip(HWND window, LPARAM data)
{
    (void)data;
    if (!IsWindowVisible(window) || !class_is(window, L"tooltips_class32"))
        return TRUE;
    WCHAR *text = text_of(window);
    write_utf8(text ? text : L"");
    fputc('\n', stdout);
    free(text);
    return TRUE;
}

/* Menus live in the process that owns them: the hook reads the default item there and leaves
 * its text in a property of the menu's window. */
static int print_menu_default(const WCHAR *hook_dll)
{
    struct search search = {NULL, L"#32768", NULL};
    EnumWindows(find_titled, (LPARAM)&search);
    HMODULE module = LoadLibraryW(hook_dll);
    HOOKPROC procedure = module ? (HOOKPROC)(void (*)(void))GetProcAddress(module, "wine_menu_hook") : NULL;
    if (!search.found || !procedure)
        return 1;
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, procedure, module, GetWindowThreadProcessId(search.found, NULL));
    if (!hook)
        return 1;
    ATOM atom = 0;
    for (int attempt = 0; attempt < 60 && !atom; ++attempt)
    {
        PostMessageW(search.found, WM_NULL, 0, 0);
        Sleep(50);
        atom = (ATOM)(ULONG_PTR)GetPropW(search.found, L"wine_probe.default");
    }
    UnhookWindowsHookEx(hook);
    WCHAR text[64] = {0};
    if (!atom || !GlobalGetAtomNameW(atom, text, 64))
        return 1;
    write_utf8(text);
    fputc('\n', stdout);
    return 0;
}

int main(void)
{
    int count = 0;
    WCHAR **args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args && count == 4 && wcscmp(args[1], L"children") == 0)
    {
        struct search search = {args[2], NULL, NULL};
        EnumWindows(find_titled, (LPARAM)&search);
        if (!search.found)
            return 1;
        struct children wanted = {search.found, args[3]};
        EnumChildWindows(search.found, print_child, (LPARAM)&wanted);
        return 0;
    }
    if (args && count == 2 && wcscmp(args[1], L"tooltips") == 0)
    {
        EnumWindows(print_tooltip, 0);
        return 0;
    }
    if (args && count == 3 && wcscmp(args[1], L"menu-default") == 0)
        return print_menu_default(args[2]);
    fputs("usage: wine_probe children TITLE CLASS | wine_probe tooltips | wine_probe menu-default HOOK_DLL\n", stderr);
    return 2;
}
