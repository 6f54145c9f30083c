/*
 * Defines the About window's texts. The two plain literals are ready before any code runs, but
 * MakerNotice is put together during static initialisation, so initialisers in other source files
 * must not rely on it. Including the header matters here: its extern declarations give these
 * constants external linkage, which const objects otherwise lack.
 */
#include "about/notices.h"

#include "version.h"

namespace vantrel::about
{
    const char *const DistributionNotice =
            "Vantrel is free software under the MIT licence: you may use it, copy it and give it away "
            "free of charge, and change it, as long as its copyright and licence notice go with it.";

    // Starting from a std::string makes each + a string concatenation; two plain C strings could
    // not be added.
    const std::string MakerNotice = std::string("Vantrel ") + Version + " Copyright (c) 2026 Orvik. MIT licence.";

    const char *const MakersNote =
            "You Finally Made It !!!\r\n"
            "\r\n"
            "The photograph above shows the faces of the two people behind Orvik.\r\n"
            "\r\n"
            "Oren (on the left, the one with the glasses):\r\n"
            "Thank you very much for using our programs! There are many more of them on the way, and we do "
            "hope that this one turns out to be useful to you. Goodbye for now!\r\n"
            "\r\n"
            "Vikram (on the right, the one in the green shirt):\r\n"
            "The two of us have been writing programs together for two years now. Before that we wrote lots "
            "and lots of DOS programs, and when the world turned to Windows, so did we.\r\n"
            "\r\n"
            "Why Orvik? It was Vikram who picked the name: it is made of the first letters of our two names, "
            "OR from Oren and VIK from Vikram.\r\n"
            "\r\n"
            "And you already know how to reach us: just drop us a line by e-mail.";
}
