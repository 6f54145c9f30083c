/* cover_strip: a topmost Win32 window of the test's own over the program's strip, and how the
 * strip answers, read from the Windows stacking order (GetTopWindow, GetWindow).
 *
 * Usage: cover_strip.exe once ROUNDS   cover it ROUNDS times, 250 ms apart; prints
 *                                       "answered N of ROUNDS, median M ms, worst W ms"
 *                                       (the time until the strip lies above the cover again)
 *        cover_strip.exe fight SECONDS  cover it again whenever it comes back on top, for that
 *                                       long; prints "the strip came back N times"
 * Exits 1 when it finds no strip (a visible "VantrelForm" window titled "Form1").
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static HWND strip;
static HWND cover;

/* The strip lies above the cover in the stacking order. */
static int strip_above(void)
{
    for (HWND window = GetTopWindow(NULL); window != NULL; window = GetWindow(window, GW_HWNDNEXT))
    {
        if (window == strip)
            return 1;
        if (window == cover)
            return 0;
    }
    return 0;
}

static void pump(void)
{
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

static void cover_strip(void)
{
    RECT rect;
    GetWindowRect(strip, &rect);
    SetWindowPos(cover, HWND_TOPMOST, rect.left - 10, rect.top - 5, rect.right - rect.left + 20,
                 rect.bottom - rect.top + 10, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

static double milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return (double)(to.QuadPart - from.QuadPart) * 1000.0 / (double)frequency.QuadPart;
}

static int by_value(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

int main(int argc, char **argv)
{
    if (argc != 3 || (strcmp(argv[1], "once") != 0 && strcmp(argv[1], "fight") != 0) || atoi(argv[2]) < 1)
    {
        fprintf(stderr, "usage: cover_strip once ROUNDS | fight SECONDS\n");
        return 2;
    }
    strip = FindWindowA("VantrelForm", "Form1");
    if (strip == NULL || !IsWindowVisible(strip))
    {
        fprintf(stderr, "cover_strip: no strip\n");
        return 1;
    }
    WNDCLASSA windowClass = {0};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOWTEXT + 1);
    windowClass.lpszClassName = "vt-cover";
    RegisterClassA(&windowClass);
    cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "vt-cover", "vt-cover", WS_POPUP, 0, 0, 10, 10, NULL,
                            NULL, windowClass.hInstance, NULL);
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    int count = atoi(argv[2]);

    if (strcmp(argv[1], "fight") == 0)
    {
        int returns = 0;
        cover_strip();
        QueryPerformanceCounter(&start);
        do
        {
            pump();
            if (strip_above())
            {
                ++returns;
                cover_strip();
            }
            Sleep(1);
            QueryPerformanceCounter(&now);
        } while (milliseconds(start, now, frequency) < count * 1000.0);
        printf("the strip came back %d times\n", returns);
        return 0;
    }

    double *times = calloc((size_t)count, sizeof *times);
    int answered = 0;
    for (int round = 0; round < count; ++round)
    {
        cover_strip();
        QueryPerformanceCounter(&start);
        do
        {
            pump();
            QueryPerformanceCounter(&now);
            if (strip_above())
            {
                times[answered++] = milliseconds(start, now, frequency);
                break;
            }
            Sleep(1);
        } while (milliseconds(start, now, frequency) < 2000.0);
        Sleep(250);
    }
    qsort(times, (size_t)answered, sizeof *times, by_value);
    printf("answered %d of %d, median %.1f ms, worst %.1f ms\n", answered, count,
           answered ? times[answered / 2] : 0.0, answered ? times[answered - 1] : 0.0);
    free(times);
    return 0;
}
