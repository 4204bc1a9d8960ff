// Draws the window's pictures into the resource folder: the banner bitmap and the icon.
// Usage: sorvane-draw-pictures RESOURCE_DIR
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include "app/tools/DibWriter.h"
#include "app/tools/Pictures.h"

namespace {

constexpr int kPixelsPerMetre = 2834;

bool Save(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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
    const QImage banner = DrawBanner(QStringLiteral("音乐专辑下载助手"), QStringLiteral("Sorvane · 专辑链接一键提取"));
    const QList<QImage> icons{DrawDiscIcon(48), DrawDiscIcon(32), DrawDiscIcon(24), DrawDiscIcon(16)};
    const bool saved = Save(folder + QStringLiteral("/bitmaps/136.bmp"), EncodeBitmap24(banner, kPixelsPerMetre)) &&
                       Save(folder + QStringLiteral("/icons/128.ico"), EncodeIcon32(icons));
    if (!saved) {
        QTextStream(stderr) << "cannot write the pictures under " << folder << "\n";
        return 1;
    }
    return 0;
}
