#include "support/running_program.h"

namespace vantrel::test
{
    winapi::FakeDrive rootDrive()
    {
        winapi::FakeDrive drive;
        drive.label.assign(1, '/');
        return drive;
    }

    RunningProgram::RunningProgram(winapi::FakeDrive drive, int widthPixels, int heightPixels, int twipsPerPixel)
    {
        auto fakeSystem = std::make_unique<winapi::FakeSystem>();
        auto fakeDesktop = std::make_unique<winapi::FakeDesktop>();
        system = fakeSystem.get();
        desktop = fakeDesktop.get();
        system->addDrive('c', std::move(drive));
        desktop->screenMetrics = {widthPixels * twipsPerPixel, heightPixels * twipsPerPixel, twipsPerPixel
                , twipsPerPixel};
        program = std::make_unique<shell::Program>(std::move(fakeSystem), std::move(fakeDesktop)
                , measure::Separators {});
        program->setExitHandler([this](int status) { exitStatus = status; });
        program->start();
    }

    RunningProgram::~RunningProgram() = default;
}
