/*
 * Builds a Windows icon file in memory. encodeIcon first turns each picture into its stored form,
 * either a bitmap with a mask or a complete PNG, and then writes the directory followed by the
 * stored images. That order is needed because each directory entry holds the size and position of
 * data that comes after it. An empty byte array means failure at each level, and one picture that
 * cannot be stored makes the whole result empty.
 */
#include "icon_file.h"

#include <algorithm>
#include <cstdint>

#include <QBuffer>
#include <QColor>

namespace vantrel::resgen
{

    namespace
    {

        constexpr int kDirectoryHeaderBytes = 6;
        constexpr int kDirectoryEntryBytes = 16;
        constexpr int kInfoHeaderBytes = 40;

        // Low byte first, as the format requires, whatever the byte order of the machine: 0x0102
        // is written as 02 01.
        void putU16(QByteArray &out, std::uint16_t value)
        {
            out.append(static_cast<char>(value & 0xFFU));
            out.append(static_cast<char>((value >> 8U) & 0xFFU));
        }

        void putU32(QByteArray &out, std::uint32_t value)
        {
            for (unsigned shift = 0; shift < 32; shift += 8)
                out.append(static_cast<char>((value >> shift) & 0xFFU));
        }

        // Rows of a bitmap are padded to a multiple of four bytes.
        int rowBytes(int width, int bitsPerPixel)
        {
            // Rounds the bits up to whole 32-bit words. A row 22 pixels wide takes 88 bits at 4
            // bits per pixel and becomes 12 bytes; its mask row takes 22 bits and becomes 4.
            return ((width * bitsPerPixel + 31) / 32) * 4;
        }

        // Only alpha 0 counts as clear. A pixel with alpha 1 is already opaque to the mask and to
        // the 16-colour form.
        bool clear(QRgb pixel)
        {
            return qAlpha(pixel) == 0;
        }

        // The header of an icon's bitmap: its height counts the colour rows and the mask rows.
        void putInfoHeader(QByteArray &out, const QImage &image, int bitsPerPixel, int paletteSize)
        {
            // Colour rows plus mask rows, without header or palette. A 32 x 32 picture at 4 bits
            // gives (16 + 4) * 32 = 640. It has to agree with what the callers append afterwards.
            const int imageBytes =
                    (rowBytes(image.width(), bitsPerPixel) + rowBytes(image.width(), 1)) * image.height();
            putU32(out, kInfoHeaderBytes);
            putU32(out, static_cast<std::uint32_t>(image.width()));
            putU32(out, static_cast<std::uint32_t>(image.height() * 2));
            putU16(out, 1);   // planes
            putU16(out, static_cast<std::uint16_t>(bitsPerPixel));
            putU32(out, 0);   // uncompressed
            putU32(out, static_cast<std::uint32_t>(imageBytes));
            putU32(out, 0);
            putU32(out, 0);
            putU32(out, static_cast<std::uint32_t>(paletteSize));
            putU32(out, 0);
        }

        // The mask, rows bottom-up: a set bit lets the background through.
        void putMask(QByteArray &out, const QImage &image)
        {
            for (int y = image.height() - 1; y >= 0; --y)
            {
                QByteArray row(rowBytes(image.width(), 1), '\0');
                for (int x = 0; x < image.width(); ++x)
                {
                    // The leftmost pixel sits in the highest bit: x = 10 sets 0x20 in byte 1.
                    // Padding bits stay 0.
                    if (clear(image.pixel(x, y)))
                        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
                }
                out.append(row);
            }
        }

        // Returns an empty array when the picture has more than 15 different opaque colours; it
        // does not reduce them. A partly transparent pixel is stored as fully opaque, so soft
        // edges turn solid and their shades count towards the limit.
        QByteArray sixteenColours(const QImage &picture)
        {
            const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
            // Entry 0 is the black under the mask; the opaque colours follow in their order.
            QList<QRgb> palette {qRgb(0, 0, 0)};
            for (int y = 0; y < image.height(); ++y)
            {
                for (int x = 0; x < image.width(); ++x)
                {
                    const QRgb colour = image.pixel(x, y) | 0xFF000000U;
                    // Entry 0 is left out of the search so that opaque black gets an entry of its
                    // own instead of sharing the one kept for clear pixels.
                    if (!clear(image.pixel(x, y)) && !palette.mid(1).contains(colour))
                        palette.append(colour);
                }
            }
            if (palette.size() > 16)
                return {};
            // Sorting makes the palette depend on which colours occur and not on where they
            // appear. Entry 0 must stay in front, so the sort starts after it.
            std::sort(palette.begin() + 1, palette.end());
            // Filled up only after sorting, or the black fillers would move ahead of the real
            // colours. The table thus has the 16 entries the header announces.
            while (palette.size() < 16)
                palette.append(qRgb(0, 0, 0));

            QByteArray out;
            putInfoHeader(out, image, 4, 16);
            for (const QRgb colour : palette)
            {
                out.append(static_cast<char>(qBlue(colour)));
                out.append(static_cast<char>(qGreen(colour)));
                out.append(static_cast<char>(qRed(colour)));
                out.append('\0');
            }
            for (int y = image.height() - 1; y >= 0; --y)
            {
                QByteArray row(rowBytes(image.width(), 4), '\0');
                for (int x = 0; x < image.width(); ++x)
                {
                    const QRgb pixel = image.pixel(x, y);
                    // The first pass added each opaque colour under the same forced alpha, so the
                    // search finds it. Starting at 1 keeps opaque black off entry 0.
                    const int index = clear(pixel) ? 0 : static_cast<int>(palette.indexOf(pixel | 0xFF000000U, 1));
                    // Two pixels share a byte, the left one in the high half: indices 10 and 3
                    // become 0xA3.
                    row[x / 2] = static_cast<char>(row[x / 2] | ((x % 2 == 0) ? (index << 4) : index));
                }
                out.append(row);
            }
            putMask(out, image);
            return out;
        }

        QByteArray trueColour(const QImage &picture)
        {
            // ARGB32 holds colours not multiplied by alpha, so the channels can be written out as
            // they are.
            const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
            QByteArray out;
            putInfoHeader(out, image, 32, 0);
            // No row padding is needed here, since four bytes per pixel already end on a four-byte
            // boundary.
            for (int y = image.height() - 1; y >= 0; --y)
            {
                for (int x = 0; x < image.width(); ++x)
                {
                    const QRgb pixel = image.pixel(x, y);
                    out.append(static_cast<char>(qBlue(pixel)));
                    out.append(static_cast<char>(qGreen(pixel)));
                    out.append(static_cast<char>(qRed(pixel)));
                    out.append(static_cast<char>(qAlpha(pixel)));
                }
            }
            putMask(out, image);
            return out;
        }

        QByteArray png(const QImage &image)
        {
            QByteArray out;
            QBuffer buffer(&out);
            if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
                return {};
            return out;
        }

        // Png leaves the switch and is handled by the final return, which gives the function a
        // result on each path.
        QByteArray stored(const IconPicture &picture)
        {
            switch (picture.storage)
            {
            case IconPicture::Storage::SixteenColours:
                return sixteenColours(picture.image);
            case IconPicture::Storage::TrueColour:
                return trueColour(picture.image);
            case IconPicture::Storage::Png:
                break;
            }
            return png(picture.image);
        }

    }

    QByteArray encodeIcon(const QList<IconPicture> &pictures)
    {
        QList<QByteArray> images;
        for (const IconPicture &picture : pictures)
        {
            // The directory has one byte for each dimension, with 0 standing for 256, so larger
            // pictures cannot be described.
            if ((picture.image.width() > 256) || (picture.image.height() > 256))
                return {};
            images.append(stored(picture));
            if (images.last().isEmpty())
                return {};
        }

        QByteArray out;
        putU16(out, 0);   // reserved
        putU16(out, 1);   // an icon, not a cursor
        putU16(out, static_cast<std::uint16_t>(pictures.size()));
        // Image data starts right after the directory: with two pictures at 6 + 2 * 16 = 38. Each
        // entry then moves the offset on by its picture's stored size.
        auto offset = static_cast<std::uint32_t>(kDirectoryHeaderBytes + kDirectoryEntryBytes * pictures.size());
        for (qsizetype i = 0; i < pictures.size(); ++i)
        {
            const IconPicture &picture = pictures.at(i);
            const bool paletted = picture.storage == IconPicture::Storage::SixteenColours;
            // A size of 256 is written as 0.
            out.append(static_cast<char>(picture.image.width() & 0xFF));
            out.append(static_cast<char>(picture.image.height() & 0xFF));
            out.append(static_cast<char>(paletted ? 16 : 0));
            out.append('\0');
            putU16(out, 1);
            // PNG pictures are entered as 32 bits per pixel too, like the true-colour ones.
            putU16(out, paletted ? 4 : 32);
            putU32(out, static_cast<std::uint32_t>(images.at(i).size()));
            putU32(out, offset);
            offset += static_cast<std::uint32_t>(images.at(i).size());
        }
        // Must follow the order of the directory entries with nothing in between, because the
        // offsets were added up that way.
        for (const QByteArray &image : images)
            out.append(image);
        return out;
    }

}
