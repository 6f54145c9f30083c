#include "readout/right_click.h"

#include "shell/program.h"

namespace vantrel::readout
{
    RightClick::RightClick(shell::Program &program)
        : m_program {program}
    {
    }

    RightClick::~RightClick() = default;
}
