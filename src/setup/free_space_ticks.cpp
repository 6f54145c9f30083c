#include "setup/free_space_ticks.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "measure/free_space.h"
#include "measure/units.h"
#include "setup/measuring_timers.h"
#include "toolkit/toolkit.h"
#include "winapi/drive_letter.h"
#include "winapi/system_api.h"

namespace vantrel::setup
{
    // What the ticks share with the user-interface thread. The ticks' handlers hold it, so a
    // tick given up as stuck that returns at last, even after the window has gone, finds it.
    class FreeSpaceTicks::Measuring final : public std::enable_shared_from_this<Measuring>
    {
    public:
        Measuring(toolkit::Toolkit &toolkit, winapi::SystemApi &system, measure::Separators separators);

        // Where the measuring timers tick.
        void Timer1_Timer();
        void Timer2_Timer();
        void Timer3_Timer();
        // From any thread: the tick under way was given up, or a tick could not run.
        void tickStuck();

        // On the user-interface thread.
        void attach(FreeSpaceTicks *owner);
        void detach();
        void chooseDrive(const std::string &driveEntry);
        void errorAnswered();

    private:
        void tick(measure::Unit unit);
        // With the mutex held: the error path, unless its box is open or about to be.
        void fail();
        void post(std::function<void(FreeSpaceTicks &owner)> call);

        toolkit::Toolkit &m_toolkit;
        // A system layer outlives every measuring thread (see SystemApi).
        winapi::SystemApi &m_system;
        const measure::Separators m_separators;
        FreeSpaceTicks *m_owner = nullptr;   // the user-interface thread's only

        std::mutex m_mutex;
        bool m_attached = false;   // results may be handed over only while the owner is there
        std::shared_ptr<const std::string> m_driveEntry = std::make_shared<const std::string>();
        std::optional<char> m_letter;   // of the drive entry
        bool m_failing = false;         // the error path is under way: the ticks measure nothing
        std::uint64_t m_ticksStarted = 0;
        std::uint64_t m_givenUpThrough = 0;   // ticks up to this one were given up as stuck
        // The last reading and unit with the line they gave, so an unchanged reading
        // builds and hands over nothing; and the drive entry it was read for.
        std::optional<measure::DriveReading> m_lastReading;
        std::shared_ptr<const std::string> m_readEntry;
        measure::Unit m_lastUnit = measure::Unit::MegaBytes;
        std::string m_lastLine;
    };

    FreeSpaceTicks::Measuring::Measuring(
            toolkit::Toolkit &toolkit, winapi::SystemApi &system, measure::Separators separators)
        : m_toolkit {toolkit}
        , m_system {system}
        , m_separators {std::move(separators)}
    { }

    void FreeSpaceTicks::Measuring::Timer1_Timer()
    {
        tick(measure::Unit::Bytes);
    }

    void FreeSpaceTicks::Measuring::Timer2_Timer()
    {
        tick(measure::Unit::KiloBytes);
    }

    void FreeSpaceTicks::Measuring::Timer3_Timer()
    {
        tick(measure::Unit::MegaBytes);
    }

    void FreeSpaceTicks::Measuring::tick(measure::Unit unit)
    {
        std::shared_ptr<const std::string> driveEntry;
        std::optional<char> steadyLetter;
        std::uint64_t ticket = 0;
        {
            const std::lock_guard lock(m_mutex);
            // The timer goes on while the error box is open; its ticks meanwhile are skipped.
            if (!m_attached || m_failing)
                return;
            driveEntry = m_driveEntry;
            ticket = ++m_ticksStarted;
            // A drive measured last time may need its free space asked alone.
            if (m_lastReading && (m_lastReading->kind == measure::DriveReading::Kind::Measured)
                    && (m_readEntry == driveEntry))
                steadyLetter = m_letter;
        }

        // The drive calls, which may block, run without the lock.
        std::optional<std::uint64_t> steadyBytes;
        if (steadyLetter)
            steadyBytes = m_system.freeBytesIfUnchanged(*steadyLetter);
        measure::DriveReading reading;
        if (!steadyBytes)
            reading = measure::readDrive(*driveEntry, m_system);

        const std::lock_guard lock(m_mutex);
        // A tick given up as stuck had its error path already.
        if (!m_attached || (ticket <= m_givenUpThrough))
            return;
        if (steadyBytes)
        {
            // What else the line says is as the last reading has it.
            if (!m_lastReading || (m_readEntry != driveEntry))
                return;
            if ((m_lastReading->freeBytes == *steadyBytes) && (m_lastUnit == unit))
                return;
            reading = *m_lastReading;
            reading.freeBytes = *steadyBytes;
        }
        else
        {
            switch (reading.kind)
            {
            case measure::DriveReading::Kind::Failed:
                fail();
                return;
            case measure::DriveReading::Kind::CdRom:
            case measure::DriveReading::Kind::Measured:
                break;
            }
            m_readEntry = driveEntry;
            if (m_lastReading && (*m_lastReading == reading) && (m_lastUnit == unit))
                return;
        }
        m_lastReading = std::move(reading);
        m_lastUnit = unit;
        std::string line = measure::freeSpaceLine(unit, *m_lastReading, m_separators);
        if (line == m_lastLine)
            return;
        m_lastLine = line;
        post([line = std::move(line)](FreeSpaceTicks &owner) { owner.showLine(line); });
    }

    void FreeSpaceTicks::Measuring::tickStuck()
    {
        const std::lock_guard lock(m_mutex);
        if (!m_attached)
            return;
        m_givenUpThrough = m_ticksStarted;
        fail();
    }

    void FreeSpaceTicks::Measuring::fail()
    {
        if (m_failing)
            return;
        m_failing = true;
        post([](FreeSpaceTicks &owner) { owner.errorPath(); });
    }

    // The owner is looked up on the user-interface thread, when the call runs: it may have
    // gone by then.
    void FreeSpaceTicks::Measuring::post(std::function<void(FreeSpaceTicks &owner)> call)
    {
        m_toolkit.postFromAnyThread([self = shared_from_this(), call = std::move(call)] {
            if (self->m_owner != nullptr)
                call(*self->m_owner);
        });
    }

    void FreeSpaceTicks::Measuring::attach(FreeSpaceTicks *owner)
    {
        m_owner = owner;
        const std::lock_guard lock(m_mutex);
        m_attached = true;
    }

    void FreeSpaceTicks::Measuring::detach()
    {
        m_owner = nullptr;
        const std::lock_guard lock(m_mutex);
        m_attached = false;
    }

    void FreeSpaceTicks::Measuring::chooseDrive(const std::string &driveEntry)
    {
        auto entry = std::make_shared<const std::string>(driveEntry);
        const std::optional<char> letter = winapi::driveLetterOf(driveEntry);
        const std::lock_guard lock(m_mutex);
        m_driveEntry = std::move(entry);
        m_letter = letter;
    }

    void FreeSpaceTicks::Measuring::errorAnswered()
    {
        const std::lock_guard lock(m_mutex);
        m_failing = false;
    }

    FreeSpaceTicks::FreeSpaceTicks(Context context)
        : FreeSpaceTicks(context, std::make_shared<Measuring>(context.toolkit, context.system, context.separators))
    { }

    FreeSpaceTicks::FreeSpaceTicks(Context context, const std::shared_ptr<Measuring> &measuring)
        : Timer1 {context.timers, [measuring] { measuring->Timer1_Timer(); }}
        , Timer2 {context.timers, [measuring] { measuring->Timer2_Timer(); }}
        , Timer3 {context.timers, [measuring] { measuring->Timer3_Timer(); }}
        , m_context {std::move(context)}
        , m_measuring {measuring}
    {
        m_measuring->attach(this);
        m_context.timers.setStuckHandler([measuring] { measuring->tickStuck(); });
    }

    // A tick under way may still end; it finds itself detached and hands nothing over.
    FreeSpaceTicks::~FreeSpaceTicks()
    {
        m_context.timers.setStuckHandler({});
        m_measuring->detach();
    }

    void FreeSpaceTicks::chooseDrive(const std::string &driveEntry)
    {
        m_measuring->chooseDrive(driveEntry);
    }

    void FreeSpaceTicks::showLine(const std::string &line)
    {
        m_context.writeLine(line);
    }

    void FreeSpaceTicks::errorPath()
    {
        m_context.toolkit.beep();
        const int answer = m_context.toolkit.messageBox(
                "Make sure the disk in the drive.", toolkit::MB_ICONSTOP | toolkit::MB_RETRYCANCEL, "Error");
        if (answer == toolkit::IDCANCEL)
        {
            m_context.endProgram();
            return;
        }
        m_measuring->errorAnswered();
    }
}
