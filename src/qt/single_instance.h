#pragma once

#include <functional>
#include <string>

#include <QObject>

namespace vantrel::qt
{
    // The running program's object on the session bus: a later start asks it to show the
    // setup window instead of starting a second program.
    class InstanceService final : public QObject
    {
        Q_OBJECT
        Q_CLASSINFO("D-Bus Interface", "io.github.vantrel.Vantrel")

    public:
        // Makes the setup window visible; empty until the program exists.
        std::function<void()> onShowSetup;

    public slots:
        void ShowSetup();
    };

    // What a start found on the session bus.
    struct InstanceClaim
    {
        enum class Outcome
        {
            First,         // this process now holds the name: it runs the program
            NoBus,         // no session bus, or the name could not be had: it runs all the same
            HandedOver,    // the running program was asked to show its setup window
            NoAnswer,      // another process holds the name but did not answer
            ShowsNothing   // another process holds the name and answered, but shows no window
        };
        Outcome outcome = Outcome::First;
        // What the user is told: why there is no check (NoBus), why the start ends (NoAnswer,
        // ShowsNothing).
        std::string message;
    };

    inline constexpr const char *InstanceName = "io.github.vantrel.Vantrel";
    inline constexpr const char *InstancePath = "/io/github/vantrel/Vantrel";

    // Offers the service under the bus name io.github.vantrel.Vantrel, or, when another
    // process holds the name, asks that one to show its setup window. Needs the application
    // object.
    InstanceClaim claimInstance(InstanceService &service);
}
