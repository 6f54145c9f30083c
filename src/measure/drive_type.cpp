/*
 * Asks the system layer for a drive's type code and turns it into the word used on the free-space
 * line and in the CD-ROM check.
 */
#include "measure/drive_type.h"

#include "winapi/system_api.h"

namespace vantrel::measure
{
    std::string DriveTypeName(std::string_view drive, winapi::SystemApi &api)
    {
        // The letter and the colon, as a string of their own.
        const std::string letterAndColon(drive.substr(0, 2));
        switch (api.GetDriveTypeA(letterAndColon.c_str()))
        {
        case winapi::DRIVE_REMOVABLE:
            return "Removable";
        case winapi::DRIVE_FIXED:
            return "Fixed";
        case winapi::DRIVE_REMOTE:
            return "Remote";
        case winapi::DRIVE_RAMDISK:
            return "RAM Disk";
        case winapi::DRIVE_CDROM:
            return "CD-ROM";
        // A code with no case above still gives a word, not an error.
        default:
            return "Unknown";
        }
    }
}
