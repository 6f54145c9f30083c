#pragma once

#include <string>

namespace vantrel::about
{
    // The About window's texts: the free distribution terms (the MIT licence), the maker's
    // notice with the program's version, and the makers' note, whose lines are separated by
    // CR LF.
    extern const char *const DistributionNotice;
    extern const std::string MakerNotice;
    extern const char *const MakersNote;
}
