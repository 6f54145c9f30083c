// Draws the program's pictures and writes them into the folder named on the command line.

#include <cstdio>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>

#include "drawings.h"
#include "monogram.h"

namespace
{

    using namespace vantrel::resgen;

    // Creates missing parent folders first. A write that takes fewer bytes than given counts as a
    // failure, and the path is reported on stderr.
    bool writeFile(const QDir &folder, const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.filePath(name));
        if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !file.open(QIODevice::WriteOnly)
                || file.write(bytes) != bytes.size())
        {
            std::fprintf(stderr, "vantrel_resgen: cannot write %s\n", qPrintable(file.fileName()));
            return false;
        }
        return true;
    }

    // Writes a picture in the file format FORMAT names ("PNG", "BMP"), making its folder.
    bool writePicture(const QDir &folder, const QString &name, const QImage &image, const char *format)
    {
        const QString path = folder.filePath(name);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, format))
        {
            std::fprintf(stderr, "vantrel_resgen: cannot write %s\n", qPrintable(path));
            return false;
        }
        return true;
    }

    bool writePng(const QDir &folder, const QString &name, const QImage &image)
    {
        return writePicture(folder, name, image, "PNG");
    }

    // A picture stored as a 24-bit bitmap, with its double-resolution twin as PNG.
    bool writeBitmapPair(const QDir &folder, const QString &stem, QImage (*draw)(int))
    {
        // `draw` is called once per scale, so the twin is drawn afresh and not enlarged. If the
        // bitmap cannot be written, the PNG is neither drawn nor saved.
        return writePicture(folder, stem + QStringLiteral(".bmp"), draw(1), "BMP")
                && writePng(folder, stem + QStringLiteral("@2x.png"), draw(2));
    }

    // Fixes the colours so that the bar fits the one-argument function pointer writeBitmapPair
    // takes.
    QImage whiteBar(int scale)
    {
        return drawBar(QColor(255, 255, 255), QColor(18, 18, 18), scale);
    }

    QImage blueBar(int scale)
    {
        return drawBar(QColor(54, 119, 252), QColor(7, 11, 18), scale);
    }

}

// Exit status is 0 when all pictures were written, 1 after a failed write and 2 for a wrong number
// of arguments.
int main(int argc, char *argv[])
{
    // Lets the tool run without a display, while a platform chosen by the user is kept. It has to
    // be set before QGuiApplication is constructed, which reads it.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Qt has already removed the options it handles itself, so the count covers just the program
    // name and the folder.
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2)
    {
        std::fprintf(stderr, "usage: vantrel_resgen <output-dir>\n");
        return 2;
    }
    const QDir folder(QDir(args.at(1)).absolutePath());

    // The chain stops at the first failure. Files written before it stay in the folder.
    bool ok = writePng(folder, QStringLiteral("icon32.png"), palettedMonogram(32))
            && writePng(folder, QStringLiteral("icon32@2x.png"), drawMonogram(64))
            && writeBitmapPair(folder, QStringLiteral("white_bar"), whiteBar)
            && writeBitmapPair(folder, QStringLiteral("blue_bar"), blueBar)
            && writeBitmapPair(folder, QStringLiteral("logo"), drawLogo)
            && writeBitmapPair(folder, QStringLiteral("photo"), drawPhoto);

    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
    {
        // Both places take the same number, so 16 gives icons/hicolor/16x16/apps/vantrel.png.
        const QString name = QStringLiteral("icons/hicolor/%1x%1/apps/vantrel.png").arg(size);
        // Testing `ok` first means that after a failure the remaining sizes are not drawn.
        ok = ok && writePng(folder, name, drawMonogram(size));
    }
    ok = ok && writeFile(folder, QStringLiteral("icons/hicolor/scalable/apps/vantrel.svg"), monogramSvg().toUtf8());
    return ok ? 0 : 1;
}
