#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::linuxapi
{
    // statvfs figures, in fragments.
    struct FreeSpaceFigures
    {
        std::uint64_t fragmentSize = 0;
        std::uint64_t freeFragments = 0;   // available to the user (f_bavail)
        std::uint64_t totalFragments = 0;
    };

    // getcwd(), of any length the system allows.
    std::optional<std::string> processWorkingDirectory();

    // The system calls that touch a drive, replaceable for tests. Any of them may block for
    // good on a drive that stopped answering; none takes a lock of the caller's.
    class DriveCalls
    {
    public:
        DriveCalls() = default;
        DriveCalls(const DriveCalls &) = delete;
        DriveCalls &operator=(const DriveCalls &) = delete;
        DriveCalls(DriveCalls &&) = delete;
        DriveCalls &operator=(DriveCalls &&) = delete;
        virtual ~DriveCalls() = default;

        // A descriptor that holds the directory (O_PATH), or -1 when there is none.
        virtual int openPlace(const std::string &path) = 0;
        virtual void closePlace(int descriptor) = 0;
        // The id of the mount the descriptor lies on (the current directory for AT_FDCWD);
        // 0 where the kernel cannot tell.
        virtual std::uint64_t mountIdOf(int descriptor) = 0;
        // The id of the mount a path leads to now, in one call without opening it; 0 where
        // there is none or the kernel cannot tell.
        virtual std::uint64_t mountIdAt(const std::string &path) = 0;
        // Makes the directory the process's current directory (fchdir).
        virtual bool enter(int descriptor) = 0;
        virtual std::optional<std::string> workingDirectory() = 0;
        // fstatvfs of the descriptor.
        virtual std::optional<FreeSpaceFigures> figures(int descriptor) = 0;
    };

    // The real calls.
    class SystemDriveCalls final : public DriveCalls
    {
    public:
        int openPlace(const std::string &path) override;
        void closePlace(int descriptor) override;
        std::uint64_t mountIdOf(int descriptor) override;
        std::uint64_t mountIdAt(const std::string &path) override;
        bool enter(int descriptor) override;
        std::optional<std::string> workingDirectory() override;
        std::optional<FreeSpaceFigures> figures(int descriptor) override;
    };
}
