/*
 * Puts the drive and screen size into the fakes before it creates and starts the program on them;
 * after that, time moves only through the fake clock.
 */
#include "support/running_program.h"

#include "shell/program.h"

namespace vantrel::test
{
    FakeDrive rootDrive()
    {
        FakeDrive drive;
        drive.label.assign(1, '/');
        return drive;
    }

    RunningProgram::RunningProgram(FakeDrive drive, int widthPixels, int heightPixels, int twipsPerPixel)
        : RunningProgram(std::move(drive), widthPixels, heightPixels, twipsPerPixel, twipsPerPixel)
    { }

    RunningProgram::RunningProgram(
            FakeDrive drive, int widthPixels, int heightPixels, int twipsPerPixelX, int twipsPerPixelY)
    {
        system.addDrive('c', std::move(drive));
        // The size is kept in twips: 1024 pixels at 15 twips each give 15360.
        toolkit.screenMetrics = {
                widthPixels * twipsPerPixelX, heightPixels * twipsPerPixelY, twipsPerPixelX, twipsPerPixelY};
        program = std::make_unique<shell::Program>(
                shell::Platform {toolkit, system, user, measure::Separators {}, measuring});
        program->start();
    }

    // Defaulted here because the unique_ptr needs the complete shell::Program to delete it, and
    // the header only forward-declares that class.
    RunningProgram::~RunningProgram() = default;

    void RunningProgram::advance(std::int64_t milliseconds)
    {
        toolkit.clock.advance(milliseconds);
    }
}
