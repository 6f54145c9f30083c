#pragma once

#include <string>
#include <string_view>

namespace vantrel::winapi
{
    class SystemApi;
}

namespace vantrel::measure
{
    // The word for the kind of drive named by a drive list entry ("c:" or "c: [label]"):
    // "Removable", "Fixed", "Remote", "RAM Disk", "CD-ROM" or "Unknown".
    std::string DriveTypeName(std::string_view drive, winapi::SystemApi &api);
}
