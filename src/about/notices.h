#pragma once

namespace vantrel::about
{
    // The About window's texts: the free distribution terms, the maker's notice, and the
    // makers' note, whose lines are separated by CR LF.
    extern const char *const DistributionNotice;
    extern const char *const MakerNotice;
    extern const char *const MakersNote;
}
