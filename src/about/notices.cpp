#include "about/notices.h"

namespace vantrel::about
{
    const char *const DistributionNotice =
            "Vantrel is freeware: you may use it, copy it and give it away free of charge, as long as it is "
            "passed on whole and unchanged and nothing is asked for it.";

    const char *const MakerNotice = "Vantrel Copyright (c) 2026 Orvik. All rights reserved.";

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
