/*
 * Carries out the program's system calls on Windows: disk space, drive types, the system's version
 * and metrics, the drive list, and the current drive and directory. Most methods pass the call on
 * and adapt its arguments or result; volume labels, share names and directories go through the
 * wide calls and are UTF-8 on the program's side. The constructor changes the process's error
 * mode, so an object must exist before any drive is asked. The drive list is the one part that
 * remembers something between calls: the last entry shown for each letter.
 */
#include "win32/system_win.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>

#include "win32/wide_text.h"
#include "winapi/drive_letter.h"

// The platform's headers come last: they define macros named like our records
// (OSVERSIONINFO, NOTIFYICONDATA) and constants (DRIVE_FIXED, ...) that would rewrite ours.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// These need the declarations of windows.h.
#include <direct.h>
#include <shellapi.h>
#include <winnetwk.h>

#undef OSVERSIONINFO
#undef NOTIFYICONDATA

namespace vantrel::win32
{
    // Our records have the layout of the platform's ANSI records, the tray icon's in its first
    // version (88 bytes in 32-bit builds, 104 in 64-bit ones).
    static_assert(sizeof(::OSVERSIONINFOA) == sizeof(winapi::OSVERSIONINFO));
    // Equal sizes alone would not reveal two fields that changed places, so offsets are compared
    // too.
    static_assert(offsetof(::OSVERSIONINFOA, dwBuildNumber) == offsetof(winapi::OSVERSIONINFO, dwBuildNumber));
    static_assert(offsetof(::OSVERSIONINFOA, dwPlatformId) == offsetof(winapi::OSVERSIONINFO, dwPlatformId));
    static_assert(offsetof(::OSVERSIONINFOA, szCSDVersion) == offsetof(winapi::OSVERSIONINFO, szCSDVersion));
    static_assert(sizeof(::POINT) == sizeof(winapi::POINT));
    static_assert(offsetof(::POINT, y) == offsetof(winapi::POINT, y));
    static_assert(static_cast<std::size_t>(NOTIFYICONDATAA_V1_SIZE) == sizeof(winapi::NOTIFYICONDATA));
    static_assert(offsetof(::NOTIFYICONDATAA, uCallbackMessage) == offsetof(winapi::NOTIFYICONDATA, uCallbackMessage));
    static_assert(offsetof(::NOTIFYICONDATAA, hIcon) == offsetof(winapi::NOTIFYICONDATA, hIcon));
    static_assert(offsetof(::NOTIFYICONDATAA, szTip) == offsetof(winapi::NOTIFYICONDATA, szTip));
    static_assert(offsetof(::NOTIFYICONDATAA, hWnd) == offsetof(winapi::NOTIFYICONDATA, hWnd));

    namespace
    {
        constexpr int LetterCount = 26;

        winapi::CallStatus statusOf(bool succeeded)
        {
            return succeeded ? winapi::CallStatus::Ok : winapi::CallStatus::Failed;
        }

        // Labels and share names may hold any letters: they come through the wide calls.
        std::string volumeLabel(const std::string &root)
        {
            // Room for the longest label the call can give and its terminator. A failed call and a
            // volume without a label both come out as an empty string, which listedEntry treats
            // alike.
            wchar_t label[MAX_PATH + 1] = {};
            if (::GetVolumeInformationW(wide(root).c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)
                    == 0)
                return {};
            return utf8(label);
        }

        // The share a network drive is connected to ("\\server\share"), or nothing.
        std::string networkName(char letter)
        {
            const std::wstring local {static_cast<wchar_t>(letter), L':'};
            std::wstring name(MAX_PATH + 1, L'\0');
            // Counted in characters, terminator included. When the buffer is too small, the call
            // puts the size it needs here, and the second try uses that.
            auto length = static_cast<DWORD>(name.size());
            DWORD result = ::WNetGetConnectionW(local.c_str(), name.data(), &length);
            if (result == ERROR_MORE_DATA)
            {
                name.assign(length, L'\0');
                result = ::WNetGetConnectionW(local.c_str(), name.data(), &length);
            }
            if (result != NO_ERROR)
                return {};
            // The buffer is longer than the name and padded with nulls; without the cut they would
            // become part of the text.
            name.resize(name.find(L'\0'));
            return utf8(name);
        }

        // Builds an entry such as "c: [label]", or the bare "c:" when there is no name to show.
        std::string listedEntry(char letter)
        {
            const std::string root {letter, ':', '\\'};
            std::string entry {letter, ':'};
            const UINT type = ::GetDriveTypeA(root.c_str());
            // Returns before the label is read, since reading it would access a drive that may
            // hold no medium.
            if (type == DRIVE_REMOVABLE)
                return entry;
            // A network drive shows its share; if that cannot be found, it falls back to the
            // volume label like the others.
            std::string shown = (type == DRIVE_REMOTE) ? networkName(letter) : std::string {};
            if (shown.empty())
                shown = volumeLabel(root);
            if (!shown.empty())
                entry += " [" + shown + "]";
            return entry;
        }
    }

    // Expresses a 64-bit count of free bytes in 32-bit cluster counts by pretending that clusters
    // are larger. With 512-byte sectors, 8 to a cluster, 2^45 free bytes would be 2^33 clusters,
    // too many; doubling to 16 gives 2^32, still one too many, and 32 gives 2^31, which fits.
    // Gives nothing when a sector figure is zero or no cluster size fits.
    std::optional<DiskFreeFigures> splitFreeBytes(DiskFreeFigures classic, std::uint64_t freeBytes)
    {
        constexpr std::uint64_t MaxCount = std::numeric_limits<std::uint32_t>::max();
        std::uint64_t sectors = classic.sectorsPerCluster;
        const std::uint64_t bytesPerSector = classic.bytesPerSector;
        if ((sectors == 0) || (bytesPerSector == 0))
            return std::nullopt;
        const std::uint64_t totalBytes = std::uint64_t {classic.totalClusters} * sectors * bytesPerSector;
        while ((freeBytes / (sectors * bytesPerSector)) > MaxCount)
        {
            sectors *= 2;
            // Checked before the next product is formed: two factors that each fit 32 bits cannot
            // overflow 64.
            if (sectors > MaxCount)
                return std::nullopt;
        }
        const std::uint64_t clusterBytes = sectors * bytesPerSector;
        // The free bytes are rounded down to whole clusters. The total is taken from the larger of
        // the two byte counts and capped, so it never comes out below the free count.
        return DiskFreeFigures {static_cast<std::uint32_t>(sectors), classic.bytesPerSector,
                static_cast<std::uint32_t>(freeBytes / clusterBytes),
                static_cast<std::uint32_t>(std::min(std::max(totalBytes, freeBytes) / clusterBytes, MaxCount))};
    }

    WindowsSystem::WindowsSystem()
    {
        ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    }

    // Starts from the classic figures and replaces them where they fall short of the bytes
    // available to the user. The caller's variables are written only on success, so a return of 0
    // leaves them untouched.
    std::int32_t WindowsSystem::GetDiskFreeSpaceA(const char *rootPath, std::uint32_t *sectorsPerCluster,
            std::uint32_t *bytesPerSector, std::uint32_t *numberOfFreeClusters, std::uint32_t *totalNumberOfClusters)
    {
        DWORD sectors = 0;
        DWORD bytes = 0;
        DWORD freeClusters = 0;
        DWORD totalClusters = 0;
        if (::GetDiskFreeSpaceA(rootPath, &sectors, &bytes, &freeClusters, &totalClusters) == 0)
            return 0;
        DiskFreeFigures figures {sectors, bytes, freeClusters, totalClusters};
        ULARGE_INTEGER available {};
        // If this call fails, the classic figures stand and the method still succeeds.
        if (::GetDiskFreeSpaceExA(rootPath, &available, nullptr, nullptr) != 0)
        {
            // Widened before multiplying; in 32 bits the product would wrap from 4 GB on.
            const std::uint64_t classicBytes = std::uint64_t {sectors} * bytes * freeClusters;
            if (classicBytes < available.QuadPart)
            {
                const std::optional<DiskFreeFigures> split = splitFreeBytes(figures, available.QuadPart);
                if (!split)
                    return 0;
                figures = *split;
            }
        }
        *sectorsPerCluster = figures.sectorsPerCluster;
        *bytesPerSector = figures.bytesPerSector;
        *numberOfFreeClusters = figures.freeClusters;
        *totalNumberOfClusters = figures.totalClusters;
        return 1;
    }

    std::uint32_t WindowsSystem::GetDriveTypeA(const char *rootPathName)
    {
        // "x:" alone would name the current directory of drive x, which may lie on a volume
        // mounted into a folder; the drive is its root.
        if ((rootPathName != nullptr) && (rootPathName[0] != '\0') && (rootPathName[1] == ':')
                && (rootPathName[2] == '\0'))
        {
            const std::string root {rootPathName[0], ':', '\\'};
            return ::GetDriveTypeA(root.c_str());
        }
        // A null path goes through unchanged; the system then takes the root of the current
        // directory.
        return ::GetDriveTypeA(rootPathName);
    }

    // The caller must set the record's size field beforehand, as with the system's own call. On
    // failure nothing is written to the record.
    std::int32_t WindowsSystem::GetVersionExA(winapi::OSVERSIONINFO *versionInformation)
    {
        // The system's call also accepts the larger extended record; ours is the plain one.
        if (versionInformation->dwOSVersionInfoSize != sizeof(winapi::OSVERSIONINFO))
        {
            ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        ::OSVERSIONINFOA system {};
        // The system's call checks this size and fails without it.
        system.dwOSVersionInfoSize = sizeof(system);
        if (::GetVersionExA(&system) == 0)
            return 0;
        versionInformation->dwMajorVersion = system.dwMajorVersion;
        versionInformation->dwMinorVersion = system.dwMinorVersion;
        versionInformation->dwBuildNumber = system.dwBuildNumber;
        versionInformation->dwPlatformId = system.dwPlatformId;
        static_assert(sizeof(system.szCSDVersion) == sizeof(versionInformation->szCSDVersion));
        std::memcpy(versionInformation->szCSDVersion, system.szCSDVersion, sizeof(system.szCSDVersion));
        return 1;
    }

    std::int32_t WindowsSystem::GetSystemMetrics(std::int32_t index)
    {
        // Without the leading :: the name would mean this method, which would call itself without
        // end.
        return ::GetSystemMetrics(index);
    }

    // Lists the drives present, from a to z. The drive keepListed stays in the list even when it
    // has gone, shown as it last was.
    std::vector<std::string> WindowsSystem::driveList(char keepListed)
    {
        // A character that is no drive letter becomes a null, which matches none of the letters
        // below, so no absent drive is kept.
        keepListed = winapi::driveLetter(keepListed).value_or('\0');
        const DWORD drives = ::GetLogicalDrives();
        std::vector<std::string> entries;
        for (int i = 0; i < LetterCount; ++i)
        {
            const auto letter = static_cast<char>('a' + i);
            std::string &last = m_lastEntries[static_cast<std::size_t>(i)];
            // Bit 0 stands for a, bit 2 for c. Should the call fail it gives 0, and the list holds
            // at most the kept drive.
            if ((drives & (DWORD {1} << i)) != 0)
            {
                // Remembered for a later call in which the drive may be missing and can no longer
                // be asked for its name.
                last = listedEntry(letter);
                entries.push_back(last);
            }
            else if (letter == keepListed)
            {
                // Bare letter and colon when the drive has not been present in any earlier call.
                entries.push_back(last.empty() ? std::string {letter, ':'} : last);
            }
        }
        return entries;
    }

    char WindowsSystem::currentDrive()
    {
        const int drive = ::_getdrive();
        // The runtime numbers drives from 1, so 3 becomes 'c'. A result outside 1 to 26, such as 0
        // for a failure, falls back to 'c'.
        return ((drive >= 1) && (drive <= LetterCount)) ? static_cast<char>('a' + drive - 1) : 'c';
    }

    winapi::CallStatus WindowsSystem::changeDrive(char letter)
    {
        const std::optional<char> drive = winapi::driveLetter(letter);
        if (!drive)
            return winapi::CallStatus::Failed;
        // The reverse of currentDrive's numbering: 'c' becomes 3.
        return statusOf(::_chdrive(*drive - 'a' + 1) == 0);
    }

    winapi::CallStatus WindowsSystem::changeDirectory(std::string_view path)
    {
        // The wide copy also supplies the terminator that a string view need not have.
        return statusOf(::SetCurrentDirectoryW(wide(path).c_str()) != 0);
    }

    // In UTF-8, as all of the program's text: a folder's name may hold any letters.
    std::optional<std::string> WindowsSystem::currentDirectory()
    {
        // The length may grow between the two calls when another thread changes directory.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            // With no buffer the call returns the size needed, terminator included: 5 for a path
            // of 4 characters.
            const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
            if (needed == 0)
                return std::nullopt;
            std::wstring directory(needed, L'\0');
            const DWORD written = ::GetCurrentDirectoryW(needed, directory.data());
            if (written == 0)
                return std::nullopt;
            // On success the count leaves the terminator out, so it is below the size asked for. A
            // larger one means that the directory's name outgrew the buffer, and the loop measures
            // again.
            if (written < needed)
            {
                directory.resize(written);
                return utf8(directory);
            }
        }
        // The name outgrew its buffer on all three tries.
        return std::nullopt;
    }

}
