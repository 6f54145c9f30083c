/*
 * Builds Windows BMP and ICO files in memory, byte by byte, from a Qt image or a paletted icon.
 * Both encoders first compute all sizes and offsets, then append the fields in file order through
 * shared little-endian helpers, so the computed sizes must match what the loops append. They share
 * the info header and the row padding, and write pixel rows from the bottom up. The icon keeps its
 * pixels row by row from the top, as a palette index and a transparency flag each, and can also be
 * rendered as a Qt image with alpha.
 */
#include "bitmap_files.h"

#include <cstddef>

namespace vantrel::resgen
{

    namespace
    {

        // Signature 2, file size 4, two reserved fields of 2 and the pixel offset 4 make 14 bytes.
        constexpr int kFileHeaderSize = 14;
        constexpr int kInfoHeaderSize = 40;
        constexpr std::uint32_t kBiRgb = 0;
        constexpr std::int32_t kPixelsPerMetre = 3780;   // 96 dots per inch

        // Low byte first whatever the host's byte order: 0x1234 is written as 34 12.
        void putU16(QByteArray &out, std::uint16_t value)
        {
            out.append(static_cast<char>(value & 0xFF));
            out.append(static_cast<char>((value >> 8) & 0xFF));
        }

        void putU32(QByteArray &out, std::uint32_t value)
        {
            for (int shift = 0; shift < 32; shift += 8)
                out.append(static_cast<char>((value >> shift) & 0xFF));
        }

        // The cast keeps the two's complement bits, so -1 becomes FF FF FF FF.
        void putI32(QByteArray &out, std::int32_t value)
        {
            putU32(out, static_cast<std::uint32_t>(value));
        }

        // Rows of a bitmap are padded to a multiple of four bytes.
        constexpr int paddedRowBytes(int width, int bitsPerPixel)
        {
            // Rounds the bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 +
            // 31) / 32 = 4 words, 16 bytes.
            return ((width * bitsPerPixel + 31) / 32) * 4;
        }

        // Appends exactly kInfoHeaderSize bytes. The height is the stored one, which for an icon
        // is twice the visible height.
        void putInfoHeader(QByteArray &out, int width, int height, int bitsPerPixel, int imageBytes)
        {
            putU32(out, kInfoHeaderSize);
            putI32(out, width);
            putI32(out, height);   // positive: rows are stored bottom-up
            putU16(out, 1);        // planes
            putU16(out, static_cast<std::uint16_t>(bitsPerPixel));
            putU32(out, kBiRgb);
            putU32(out, static_cast<std::uint32_t>(imageBytes));
            putI32(out, kPixelsPerMetre);
            putI32(out, kPixelsPerMetre);
            putU32(out, 0);   // colours used: all that the bit depth allows
            putU32(out, 0);   // important colours: all
        }

    }

    QImage PalettedIcon::toImage() const
    {
        QImage image(size, size, QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                // Both arrays need size * size entries, and each index must lie inside the
                // palette.
                const auto at = static_cast<std::size_t>(y * size + x);
                const QRgb colour = palette[index[at]];
                // Opaque pixels get full alpha here, so the alpha stored in the palette does not
                // matter.
                image.setPixel(x, y, transparent[at] ? qRgba(0, 0, 0, 0) : (colour | 0xFF000000u));
            }
        }
        return image;
    }

    QByteArray encodeBmp24(const QImage &picture)
    {
        // In this format a scan line can be read as an array of QRgb; transparency is lost. A null
        // picture has no rows and yields just the 54 header bytes.
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        const int width = rgb.width();
        const int height = rgb.height();
        const int rowBytes = paddedRowBytes(width, 24);
        const int imageBytes = rowBytes * height;
        const int offset = kFileHeaderSize + kInfoHeaderSize;

        QByteArray out;
        out.reserve(offset + imageBytes);
        out.append("BM", 2);
        putU32(out, static_cast<std::uint32_t>(offset + imageBytes));
        putU16(out, 0);
        putU16(out, 0);
        putU32(out, static_cast<std::uint32_t>(offset));
        putInfoHeader(out, width, height, 24, imageBytes);

        for (int y = height - 1; y >= 0; --y)
        {
            const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < width; ++x)
            {
                // The format stores blue, green, red, the reverse of the usual naming.
                out.append(static_cast<char>(qBlue(line[x])));
                out.append(static_cast<char>(qGreen(line[x])));
                out.append(static_cast<char>(qRed(line[x])));
            }
            // A row 5 pixels wide has 15 bytes of colour and gets one zero to reach 16.
            for (int pad = width * 3; pad < rowBytes; ++pad)
                out.append('\0');
        }
        return out;
    }

    QByteArray encodeIco16(const PalettedIcon &icon)
    {
        const int size = icon.size;
        const int colourRowBytes = paddedRowBytes(size, 4);
        const int maskRowBytes = paddedRowBytes(size, 1);
        // For size 16 the rows take 8 and 4 bytes, so the image is (8 + 4) * 16 = 192 bytes and
        // the resource 40 + 64 + 192 = 296. The 64 relies on a palette of 16 entries.
        const int imageBytes = (colourRowBytes + maskRowBytes) * size;
        const int resourceBytes = kInfoHeaderSize + 16 * 4 + imageBytes;
        constexpr int kDirectoryBytes = 6 + 16;

        QByteArray out;
        out.reserve(kDirectoryBytes + resourceBytes);

        // Icon directory with its single entry.
        putU16(out, 0);   // reserved
        putU16(out, 1);   // type: icon
        putU16(out, 1);   // one image
        // Width and height have one byte each; 256 would wrap to 0, which the format reads as 256.
        out.append(static_cast<char>(size));
        out.append(static_cast<char>(size));
        out.append(static_cast<char>(16));   // colours in the palette
        out.append('\0');
        putU16(out, 1);   // planes
        putU16(out, 4);   // bits per pixel
        putU32(out, static_cast<std::uint32_t>(resourceBytes));
        // The image starts right after the directory, at byte 22.
        putU32(out, kDirectoryBytes);

        // The image: its height counts the colour rows and the mask rows.
        putInfoHeader(out, size, size * 2, 4, imageBytes);
        for (const QRgb colour : icon.palette)
        {
            out.append(static_cast<char>(qBlue(colour)));
            out.append(static_cast<char>(qGreen(colour)));
            out.append(static_cast<char>(qRed(colour)));
            out.append('\0');
        }

        for (int y = size - 1; y >= 0; --y)
        {
            QByteArray row(colourRowBytes, '\0');
            for (int x = 0; x < size; ++x)
            {
                const auto value = icon.index[static_cast<std::size_t>(y * size + x)] & 0x0F;
                // Two pixels share a byte, the left one in the high half: indices 3 and 10 give
                // 0x3A. Masking to four bits keeps a value out of its neighbour's half.
                row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? value << 4 : value));
            }
            out.append(row);
        }
        // The mask follows all colour rows, in the same bottom-up order.
        for (int y = size - 1; y >= 0; --y)
        {
            QByteArray row(maskRowBytes, '\0');
            for (int x = 0; x < size; ++x)
            {
                // A set bit means transparent, with the leftmost pixel in the highest bit: x = 10
                // sets 0x20 in the second byte.
                if (icon.transparent[static_cast<std::size_t>(y * size + x)])
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
            out.append(row);
        }
        return out;
    }

}
