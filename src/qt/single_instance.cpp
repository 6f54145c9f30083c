/*
 * Decides whether this start runs the program or leaves that to a process already running, with
 * ownership of a D-Bus name as the lock. The claim exports the service object, then requests the
 * name. If another process holds it, the object is withdrawn, the holder is asked to show its
 * setup window, and its pid is used to look for a window on the display. The calls block the
 * calling thread, so a refused start may wait for the answer and then for the window.
 */
#include "qt/single_instance.h"

#include <chrono>
#include <optional>
#include <thread>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>

#include "qt/shown_windows.h"

namespace vantrel::qt
{
    namespace
    {
        // Generous: the running program answers from its event loop, which may be busy starting.
        constexpr int AnswerTimeoutMs = 10000;

        std::string text(const QString &words)
        {
            return words.toLocal8Bit().toStdString();
        }

        // The running program shows its setup window as it answers; another process that
        // took the name answers and shows nothing. Looked for during ShowWithinMs; a display
        // that cannot tell counts as shown.
        constexpr qint64 ShowWithinMs = 1000;
        constexpr std::chrono::milliseconds LookEvery {50};

        // Looks before it sleeps, so a window already on screen costs no wait. At 50 ms between
        // looks, the second allows about twenty of them.
        bool showsWindowSoon(std::uint32_t pid)
        {
            QElapsedTimer waited;
            waited.start();
            while (true)
            {
                if (processShowsWindow(pid).value_or(true))
                    return true;
                if (waited.hasExpired(ShowWithinMs))
                    return false;
                std::this_thread::sleep_for(LookEvery);
            }
        }
    }

    void InstanceService::ShowSetup()
    {
        // A call that comes while the function is empty does nothing but is still answered, so the
        // caller goes on to look for a window.
        if (onShowSetup)
            onShowSetup();
    }

    InstanceClaim claimInstance(InstanceService &service)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusConnectionInterface *daemon = bus.interface();
        if (!bus.isConnected() || (daemon == nullptr))
            return {InstanceClaim::Outcome::NoBus,
                    "vantrel: no D-Bus session bus (" + text(bus.lastError().message())
                            + "); a second start will not find this one."};

        // The object first, so a start that finds the name can already reach it.
        if (!bus.registerObject(QString::fromLatin1(InstancePath), &service, QDBusConnection::ExportAllSlots))
            return {InstanceClaim::Outcome::NoBus, "vantrel: cannot offer the program on the session bus."};
        // Without queueing, a taken name is refused at once; a queued request could hand this
        // process the name later, when the holder ends. Without replacement, a later start cannot
        // take the name away.
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
                daemon->registerService(QString::fromLatin1(InstanceName), QDBusConnectionInterface::DontQueueService,
                        QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid())
        {
            bus.unregisterObject(QString::fromLatin1(InstancePath));
            return {InstanceClaim::Outcome::NoBus,
                    "vantrel: cannot take the bus name " + std::string(InstanceName) + " ("
                            + text(reply.error().message()) + "); a second start will not find this one."};
        }
        // The default claim is First with an empty message.
        if (reply.value() == QDBusConnectionInterface::ServiceRegistered)
            return {};
        bus.unregisterObject(QString::fromLatin1(InstancePath));

        // The pid is asked for before the call, while the name still has the holder that is about
        // to be asked.
        const QDBusReply<uint> holder = daemon->servicePid(QString::fromLatin1(InstanceName));
        // The bus name serves as the interface name too, so it must stay equal to the "D-Bus
        // Interface" class info of InstanceService.
        const QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(InstanceName),
                QString::fromLatin1(InstancePath), QString::fromLatin1(InstanceName), QStringLiteral("ShowSetup"));
        const QDBusMessage answer = bus.call(call, QDBus::Block, AnswerTimeoutMs);
        if (answer.type() == QDBusMessage::ReplyMessage)
        {
            // Without a pid there is nothing to look for, so the answer alone counts as handed
            // over.
            if (!holder.isValid() || showsWindowSoon(holder.value()))
                return {InstanceClaim::Outcome::HandedOver, {}};
            return {InstanceClaim::Outcome::ShowsNothing,
                    "vantrel: process " + std::to_string(holder.value()) + ", which holds the bus name "
                            + std::string(InstanceName) + ", answered but shows no window: it is not Vantrel, or "
                            + "not on this display."};
        }
        // An error reply ends here as well as a timeout, for instance when the holder has no such
        // object or method.
        return {InstanceClaim::Outcome::NoAnswer,
                "vantrel: another Vantrel is running but did not answer (" + text(answer.errorMessage()) + ")."};
    }
}
