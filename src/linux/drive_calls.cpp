/*
 * Wraps the system calls that touch a drive and turns their failures into plain values: -1, 0,
 * false or nothing. mountIdOf(), enter() and figures() work on a descriptor from openPlace(), so
 * they concern the same directory even if another mount covers its path meanwhile. mountIdAt()
 * looks the path up anew.
 */
#include "linux/drive_calls.h"

#include <array>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vantrel::linuxapi
{
    std::optional<std::string> processWorkingDirectory()
    {
        std::array<char, 4096> buffer {};
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return std::string(buffer.data());
        // ERANGE says only that the path outgrew the buffer; another error, such as a deleted
        // current directory, would come back with a larger one too.
        if (errno != ERANGE)
            return std::nullopt;
        std::vector<char> large(65536);
        if (::getcwd(large.data(), large.size()) != nullptr)
            return std::string(large.data());
        return std::nullopt;
    }

    // O_PATH needs no read permission on the directory itself, as chdir does not.
    int SystemDriveCalls::openPlace(const std::string &path)
    {
        return ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }

    void SystemDriveCalls::closePlace(int descriptor)
    {
        ::close(descriptor);
    }

    namespace
    {
        // From the attributes the kernel holds: a drive that stopped answering is not asked.
        std::uint64_t mountIdOfStatus(int directory, const char *path, int flags)
        {
            struct statx status
            { };
            // A kernel that does not know STATX_MNT_ID can succeed without filling the field, so
            // the mask decides whether the id counts.
            if ((::statx(directory, path, flags | AT_STATX_DONT_SYNC, STATX_MNT_ID, &status) != 0)
                    || ((status.stx_mask & STATX_MNT_ID) == 0))
                return 0;
            return status.stx_mnt_id;
        }
    }

    std::uint64_t SystemDriveCalls::mountIdOf(int descriptor)
    {
        return mountIdOfStatus(descriptor, "", AT_EMPTY_PATH);
    }

    std::uint64_t SystemDriveCalls::mountIdAt(const std::string &path)
    {
        // AT_NO_AUTOMOUNT keeps the question from triggering an automount point at the end of the
        // path.
        return mountIdOfStatus(AT_FDCWD, path.c_str(), AT_NO_AUTOMOUNT);
    }

    bool SystemDriveCalls::enter(int descriptor)
    {
        return ::fchdir(descriptor) == 0;
    }

    std::optional<std::string> SystemDriveCalls::workingDirectory()
    {
        return processWorkingDirectory();
    }

    std::optional<FreeSpaceFigures> SystemDriveCalls::figures(int descriptor)
    {
        struct statvfs status
        { };
        if (::fstatvfs(descriptor, &status) != 0)
            return std::nullopt;
        // The block counts are in units of f_frsize: 1000 free fragments of 4096 are 4096000
        // bytes.
        const std::uint64_t fragment = (status.f_frsize != 0) ? status.f_frsize : status.f_bsize;
        return FreeSpaceFigures {fragment, status.f_bavail, status.f_blocks};
    }
}
