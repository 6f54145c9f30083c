#pragma once

#include <cstdint>

// The records that the Windows calls take, in their ANSI forms.
namespace vantrel::winapi
{
    // A window or icon handle as the records carry it: pointer-wide on Windows, where the
    // records go to the system's own calls; elsewhere the toolkit's own small numbers, which
    // keep the records in their 32-bit form.
#ifdef _WIN32
    using Handle = std::uintptr_t;
#else
    using Handle = std::uint32_t;
#endif

    inline constexpr int TipLength = 64;

    struct NOTIFYICONDATA
    {
        std::uint32_t cbSize = 0;
        Handle hWnd = 0;
        std::uint32_t uID = 0;
        std::uint32_t uFlags = 0;
        std::uint32_t uCallbackMessage = 0;
        Handle hIcon = 0;
        char szTip[TipLength] = {};
    };
    // The first version of the record (NOTIFYICONDATAA_V1_SIZE): 88 bytes with 32-bit handles,
    // 104 with 64-bit ones.
    static_assert(sizeof(NOTIFYICONDATA) == ((sizeof(Handle) == 8) ? 104 : 88));

    struct POINT
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    static_assert(sizeof(POINT) == 8);

    struct OSVERSIONINFO
    {
        std::uint32_t dwOSVersionInfoSize = 0;
        std::uint32_t dwMajorVersion = 0;
        std::uint32_t dwMinorVersion = 0;
        std::uint32_t dwBuildNumber = 0;
        std::uint32_t dwPlatformId = 0;
        char szCSDVersion[128] = {};
    };
    static_assert(sizeof(OSVERSIONINFO) == 148);

    inline constexpr std::uint32_t NIM_ADD = 0;
    inline constexpr std::uint32_t NIM_DELETE = 2;
    inline constexpr std::uint32_t NIF_MESSAGE = 1;
    inline constexpr std::uint32_t NIF_ICON = 2;
    inline constexpr std::uint32_t NIF_TIP = 4;

    inline constexpr std::uint32_t WM_MOUSEMOVE = 0x200;
    inline constexpr std::int32_t WM_LBUTTONDOWN = 0x201;
    inline constexpr std::int32_t WM_LBUTTONUP = 0x202;
    inline constexpr std::int32_t WM_LBUTTONDBLCLK = 0x203;
    inline constexpr std::int32_t WM_RBUTTONDOWN = 0x204;
    inline constexpr std::int32_t WM_RBUTTONUP = 0x205;
    inline constexpr std::int32_t WM_RBUTTONDBLCLK = 0x206;
    inline constexpr std::int32_t WM_MBUTTONDOWN = 0x207;

    inline constexpr std::uint32_t DRIVE_UNKNOWN = 0;
    inline constexpr std::uint32_t DRIVE_NO_ROOT_DIR = 1;
    inline constexpr std::uint32_t DRIVE_REMOVABLE = 2;
    inline constexpr std::uint32_t DRIVE_FIXED = 3;
    inline constexpr std::uint32_t DRIVE_REMOTE = 4;
    inline constexpr std::uint32_t DRIVE_CDROM = 5;
    inline constexpr std::uint32_t DRIVE_RAMDISK = 6;

    inline constexpr std::uint32_t VER_PLATFORM_WIN32s = 0;
    inline constexpr std::uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
    inline constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;

    inline constexpr std::int32_t SM_DEBUG = 22;
    inline constexpr std::int32_t SM_CLEANBOOT = 67;
    inline constexpr std::int32_t SM_SLOWMACHINE = 73;

    inline constexpr std::intptr_t HWND_TOPMOST = -1;
    inline constexpr std::uint32_t SWP_NOACTIVATE = 0x10;
    inline constexpr std::uint32_t SWP_SHOWWINDOW = 0x40;
}
