#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QImage>

namespace vantrel::resgen
{

    // A square picture of at most 16 colours with a one-bit transparency mask.
    struct PalettedIcon
    {
        int size = 0;
        std::array<QRgb, 16> palette {};
        std::vector<std::uint8_t> index;   // palette number per pixel, rows top-down
        std::vector<bool> transparent;     // true where the mask lets the background through

        [[nodiscard]] QImage toImage() const;
    };

    // A device-independent bitmap file: 24 bits per pixel, uncompressed, rows bottom-up.
    [[nodiscard]] QByteArray encodeBmp24(const QImage &picture);

    // An icon file holding one 4-bit (16-colour) image with its AND mask.
    [[nodiscard]] QByteArray encodeIco16(const PalettedIcon &icon);

}
