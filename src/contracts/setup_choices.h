#pragma once

#include <functional>
#include <string>

#include "measure/units.h"
#include "toolkit/geometry.h"

namespace vantrel::contracts
{
    // What the other windows read of the setup window, the home of the shared state, and the
    // one choice they make there.
    class SetupChoices
    {
    public:
        SetupChoices() = default;
        SetupChoices(const SetupChoices &) = delete;
        SetupChoices &operator=(const SetupChoices &) = delete;
        SetupChoices(SetupChoices &&) = delete;
        SetupChoices &operator=(SetupChoices &&) = delete;

        // The setup window's caption: the free-space line once the first measurement is made.
        virtual const std::string &freeSpaceLine() const = 0;
        // The text colour of the "Sample" label.
        virtual toolkit::Colour textColour() const = 0;
        // The background list's text, "White" or "Blue".
        virtual const std::string &backgroundChoice() const = 0;
        // The unit list's text.
        virtual const std::string &unitChoice() const = 0;
        // The colour slider's position, a palette number.
        virtual int sliderPosition() const = 0;
        // Selects the unit's option button, which switches the measurement at once.
        virtual void selectUnit(measure::Unit unit) = 0;

        // Calls the function right after each change of what the readout shows: the free-space
        // line, the sample's text colour or the background choice. Returns an id for unwatching.
        virtual int watchReadoutChoices(std::function<void()> onChange) const = 0;
        virtual void unwatchReadoutChoices(int id) const = 0;

    protected:
        ~SetupChoices() = default;
    };
}
