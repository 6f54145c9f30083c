#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "winapi/records.h"

namespace vantrel::winapi
{
    // How a drive operation ended.
    enum class CallStatus
    {
        Ok,
        Failed
    };

    // The system calls of the program that need no window toolkit: the drive, free-space,
    // version and metrics calls in their Windows forms, and the run-time services for the
    // current drive and directory and the drive list. Strings are 8-bit ("ANSI"; UTF-8 on Linux).
    //
    // The measuring calls (changeDrive, changeDirectory, GetDriveTypeA, freeBytesOfCurrentDrive,
    // currentDirectory) come from the measuring thread while the user-interface thread may make
    // the others, and a drive call may block for as long as the drive does not answer: such a
    // call is given up, not waited for, and the next measurement comes from a fresh thread. So
    // a layer locks what the threads share but never across a drive call; a call that returns
    // after a later change of drive on another thread must leave the later one's current drive
    // and directory as they are; and the layer must live until the process ends, since a
    // given-up call may return at any time.
    class SystemApi
    {
    public:
        SystemApi() = default;
        SystemApi(const SystemApi &) = delete;
        SystemApi &operator=(const SystemApi &) = delete;
        SystemApi(SystemApi &&) = delete;
        SystemApi &operator=(SystemApi &&) = delete;
        virtual ~SystemApi() = default;

        // Free space of the drive whose root is rootPath ("\" is the current drive's root).
        // Returns nonzero on success, 0 on failure (the out-values are then left untouched).
        virtual std::int32_t GetDiskFreeSpaceA(const char *rootPath, std::uint32_t *sectorsPerCluster,
                std::uint32_t *bytesPerSector, std::uint32_t *numberOfFreeClusters,
                std::uint32_t *totalNumberOfClusters) = 0;
        // The free bytes of the current drive's root that the user may take, as one 64-bit
        // count; nothing when the drive cannot be asked or the count does not fit 64 bits. By
        // default the product of GetDiskFreeSpaceA's figures for "\"; a layer that knows the
        // count itself (Linux: fstatvfs on the watched drive's descriptor) answers exactly.
        virtual std::optional<std::uint64_t> freeBytesOfCurrentDrive();
        // The free bytes of the drive with this letter, when the last change to it by this
        // thread still holds: it is the current drive, its root the current directory, and
        // nothing can have changed what a measurement learns of it besides its free space (its
        // mount, its kind, the directory's text). Nothing otherwise, and by default: the
        // caller then measures in full. Lets a steady tick make one drive call.
        virtual std::optional<std::uint64_t> freeBytesIfUnchanged(char letter);
        // Drive-type code (DRIVE_*) of a drive given as its letter and colon.
        virtual std::uint32_t GetDriveTypeA(const char *rootPathName) = 0;
        // Fills the record whose size field the caller set to 148; nonzero on success.
        virtual std::int32_t GetVersionExA(OSVERSIONINFO *versionInformation) = 0;
        virtual std::int32_t GetSystemMetrics(std::int32_t index) = 0;

        // Entries of the drive list, each "x: [label]", in letter order. The drive with the
        // letter keepListed stays listed even when it has gone (0: none), so that a chosen
        // drive that vanished is still the one measured and can come back.
        virtual std::vector<std::string> driveList(char keepListed) = 0;
        // The letter of the process's current drive (the drive list starts on it).
        virtual char currentDrive() = 0;
        // Makes the drive with this letter the current drive.
        virtual CallStatus changeDrive(char letter) = 0;
        // Changes the current directory of the current drive ("\" is its root).
        virtual CallStatus changeDirectory(std::string_view path) = 0;
        // The current directory of the current drive as the system writes it.
        virtual std::optional<std::string> currentDirectory() = 0;
    };
}
