/*
 * Converts a place in device pixels to the toolkit's pixels. The first screen that holds the place
 * is used, else the primary one, and the result is clamped to that screen. The shorter overload
 * gathers the application's screens and calls the other.
 */
#include "qt/host_place.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace vantrel::qt
{
    namespace
    {
        // A ratio of zero or less counts as 1, which keeps the division below defined.
        double ratioOf(const ScreenArea &screen)
        {
            return (screen.ratio > 0) ? screen.ratio : 1.0;
        }

        // The far edges are excluded, so a shared edge belongs to one screen: a 1920 wide screen
        // at 0 with ratio 2 holds x from 0 up to, not including, 3840.
        bool holds(const ScreenArea &screen, double x, double y)
        {
            const QRect &area = screen.geometry;
            const double ratio = ratioOf(screen);
            return (x >= area.left()) && (y >= area.top()) && (x < area.left() + (area.width() * ratio))
                    && (y < area.top() + (area.height() * ratio));
        }
    }

    QPoint placeOnScreens(QPoint devicePlace, const std::vector<ScreenArea> &screens, std::size_t primary)
    {
        if (screens.empty())
            return devicePlace;
        // In doubles: the difference of two extreme ints does not fit an int.
        const double x = devicePlace.x();
        const double y = devicePlace.y();
        const auto found = std::find_if(
                screens.begin(), screens.end(), [x, y](const ScreenArea &screen) { return holds(screen, x, y); });
        // An index past the end falls back to the last screen.
        const ScreenArea &screen = (found != screens.end()) ? *found : screens[std::min(primary, screens.size() - 1)];
        const QRect &area = screen.geometry;
        const double ratio = ratioOf(screen);
        // Only the offset from the corner is scaled: with left 1920 and ratio 1.5, x 2220 becomes
        // 1920 + 300 / 1.5 = 2120.
        const double left = area.left() + ((x - area.left()) / ratio);
        const double top = area.top() + ((y - area.top()) / ratio);
        return {static_cast<int>(std::lround(std::clamp(left, double(area.left()), double(area.right())))),
                static_cast<int>(std::lround(std::clamp(top, double(area.top()), double(area.bottom()))))};
    }

    QPoint placeOnScreens(QPoint devicePlace)
    {
        std::vector<ScreenArea> screens;
        std::size_t primary = 0;
        const QList<QScreen *> all = QGuiApplication::screens();
        for (const QScreen *screen : all)
        {
            if (screen == QGuiApplication::primaryScreen())
                primary = screens.size();
            screens.push_back({screen->geometry(), screen->devicePixelRatio()});
        }
        return placeOnScreens(devicePlace, screens, primary);
    }
}
