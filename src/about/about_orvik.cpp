#include "about/about_orvik.h"

#include "shell/program.h"

namespace vantrel::about
{
    AboutOrvik::AboutOrvik(shell::Program &program)
        : m_program {program}
    {
    }

    AboutOrvik::~AboutOrvik() = default;

    void AboutOrvik::Form_Load()
    {
    }

    void AboutOrvik::Form_Unload()
    {
        hide();
    }

    void AboutOrvik::showWindow()
    {
        show();
    }
}
