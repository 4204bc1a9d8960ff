// Draws the program's pictures into the resource folder: the banner bitmap, the window's icon,
// their finer versions for screens of two pixels to a point (NAME@2x, as Qt names them), and the
// icon for the desktop's menu as PNG files of the hicolor theme's sizes.
// Usage: sorvane-draw-pictures RESOURCE_DIR
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <array>

#include "app/resources/Resource.h"
#include "app/tools/DibWriter.h"
#include "app/tools/Pictures.h"

namespace {

constexpr int kPixelsPerMetre = 2834;
// Desktops take the nearest size they find, so the small sizes a menu shows are drawn exactly.
constexpr std::array kThemeIconSizes{16, 24, 32, 48, 128, 256};

bool Save(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// RESOURCE_DIR/icons/hicolor/NxN/apps/sorvane.png, laid out as the theme is installed.
bool SaveThemeIcons(const QString& folder)
{
    for (const int size : kThemeIconSizes) {
        const QString apps = folder + QStringLiteral("/icons/hicolor/%1x%1/apps").arg(size);
        if (!QDir().mkpath(apps) || !DrawDiscIcon(size).save(apps + QStringLiteral("/sorvane.png"), "PNG")) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: sorvane-draw-pictures RESOURCE_DIR\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QList<QImage> icons{DrawDiscIcon(48), DrawDiscIcon(32), DrawDiscIcon(24), DrawDiscIcon(16)};
    // Twice the two larger sizes: a title bar or a task bar at twice the pixels asks for them.
    const QList<QImage> finerIcons{DrawDiscIcon(96), DrawDiscIcon(64)};
    const bool saved = Save(folder + QStringLiteral("/bitmaps/%1.bmp").arg(IDB_BANNER),
                            EncodeBitmap24(DrawBanner(1), kPixelsPerMetre)) &&
                       DrawBanner(2).save(folder + QStringLiteral("/bitmaps/%1@2x.png").arg(IDB_BANNER), "PNG") &&
                       Save(folder + QStringLiteral("/icons/%1.ico").arg(IDI_SORVANE), EncodeIcon32(icons)) &&
                       Save(folder + QStringLiteral("/icons/%1@2x.ico").arg(IDI_SORVANE), EncodeIcon32(finerIcons)) &&
                       SaveThemeIcons(folder);
    if (!saved) {
        QTextStream(stderr) << "cannot write the pictures under " << folder << "\n";
        return 1;
    }
    return 0;
}
