#pragma once

#include <string>

namespace vantrel::winapi
{
    class SystemApi;
}

namespace vantrel::about
{
    // The report on the running system: platform, version and build, start-up mode and the
    // two warnings, each line ended by a line feed followed by a carriage return.
    std::string buildSystemReport(winapi::SystemApi &api);
}
