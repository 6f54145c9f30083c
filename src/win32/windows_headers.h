#pragma once

// The Windows headers, for the .cpp files of the Windows layer and its tests. Include it
// last, after every header of the program: windows.h defines macros named like our records
// (NOTIFYICONDATA, OSVERSIONINFO) and constants (DRIVE_FIXED, WM_MOUSEMOVE, ...) that would
// rewrite ours. Below it, those names are the platform's own (of the same values).

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// These need the declarations of windows.h.
#include <commctrl.h>
#include <shellapi.h>

#undef NOTIFYICONDATA
#undef OSVERSIONINFO

#include <type_traits>

namespace vantrel::win32
{
    // A pointer that Windows hands over in an integer: a window in a message's lParam, the
    // object a window keeps in its user data, a handle of our records. The one place where
    // such a cast is made.
    template<typename Pointer, typename Integer> Pointer fromInteger(Integer value)
    {
        static_assert(std::is_pointer_v<Pointer> && std::is_integral_v<Integer>);
        return reinterpret_cast<Pointer>(value);   // NOLINT(performance-no-int-to-ptr)
    }
}
