#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace vantrel::resgen
{

    // One picture of an icon file and how it is stored there.
    struct IconPicture
    {
        enum class Storage
        {
            SixteenColours,   // 4 bits per pixel with a palette; each pixel clear or opaque
            TrueColour,       // 32 bits per pixel with an alpha channel
            Png               // a PNG file, for the large sizes of today's Windows
        };

        QImage image;
        Storage storage = Storage::TrueColour;
    };

    // A Windows icon file (.ico) holding the pictures in the order given. Every bitmap picture
    // carries the 1-bit mask that older Windows draws with; a 16-colour picture may use at most
    // 15 opaque colours, entry 0 of its palette being the black under the mask.
    [[nodiscard]] QByteArray encodeIcon(const QList<IconPicture> &pictures);

}
