#pragma once

#include <vector>

#include <QPoint>
#include <QRect>

namespace vantrel::qt
{
    // A screen as the toolkit sees it: its geometry in the toolkit's pixels, whose top left
    // corner is also where it starts in device pixels, and its device pixels per pixel.
    struct ScreenArea
    {
        QRect geometry;
        double ratio = 1.0;
    };

    // A place a tray host gave in device pixels, in the toolkit's pixels on the screen that
    // holds it, else on the primary screen, and kept on that screen: a host may send any
    // number, and a menu opened far off the screen would be out of reach.
    QPoint placeOnScreens(QPoint devicePlace, const std::vector<ScreenArea> &screens, std::size_t primary);

    // The same on the application's screens now.
    QPoint placeOnScreens(QPoint devicePlace);
}
