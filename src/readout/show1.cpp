#include "readout/show1.h"

#include "shell/program.h"

namespace vantrel::readout
{
    Show1::Show1(shell::Program &program)
        : m_program {program}
    {
    }

    Show1::~Show1() = default;

    void Show1::Form_Load()
    {
    }

    void Show1::Form_Unload()
    {
        hide();
    }

    void Show1::showWindow()
    {
        show();
    }
}
