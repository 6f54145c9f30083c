#pragma once

#include <string>

namespace vantrel::winapi
{
    class SystemApi;
}

namespace vantrel::measure
{
    // The word for the kind of drive named by a drive list entry ("c:" or "c: [label]"):
    // "Removable", "Fixed", "Remote", "RAM Disk", "CD-ROM" or "Unknown".
    std::string DriveTypeName(std::string drive, winapi::SystemApi &api);
}
