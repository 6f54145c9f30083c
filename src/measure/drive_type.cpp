#include "measure/drive_type.h"

#include "winapi/system_api.h"

namespace vantrel::measure
{
    std::string DriveTypeName(std::string drive, winapi::SystemApi &api)
    {
        if (drive.size() > 2)
            drive.resize(2);
        switch (api.GetDriveTypeA(drive.c_str()))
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
        default:
            return "Unknown";
        }
    }
}
