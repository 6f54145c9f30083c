// Reading the stored pictures loads no image-format plugin: each would stay loaded, and in
// memory, for the whole run.

#include <QFile>
#include <QTest>

#include "qt/pictures.h"

// A plugin stays loaded once it is in, so after a failure the later rows can fail as well: the
// first failing row names the picture to look at.
class TestPicturePlugins final : public QObject
{
    Q_OBJECT

private slots:
    void noPluginLoaded_data();
    void noPluginLoaded();
};

namespace
{
    // A loaded plugin is a mapped library, so its path, with the imageformats folder in it, stands
    // in the process's memory map. An unopened map gives false.
    bool imageFormatPluginLoaded()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    }
}

void TestPicturePlugins::noPluginLoaded_data()
{
    QTest::addColumn<vantrel::toolkit::PictureId>("picture");
    QTest::addColumn<qreal>("ratio");
    using vantrel::toolkit::PictureId;
    // Three ratios by five pictures make 15 rows, with names such as "logo at 1.5".
    for (const qreal ratio : {1.0, 1.5, 2.0})
    {
        for (const auto &[name, picture] : {std::pair {"icon", PictureId::ProgramIcon},
                     std::pair {"white bar", PictureId::WhiteBar}, std::pair {"blue bar", PictureId::BlueBar},
                     std::pair {"logo", PictureId::Logo}, std::pair {"photo", PictureId::Photo}})
            QTest::addRow("%s at %.1f", name, ratio) << picture << ratio;
    }
}

void TestPicturePlugins::noPluginLoaded()
{
    QFETCH(vantrel::toolkit::PictureId, picture);
    QFETCH(qreal, ratio);
    // Both loads come before the look at the memory map, and a null result fails first, so a
    // picture that was not read cannot pass as one read without a plugin.
    QVERIFY(!vantrel::qt::loadPicture(picture, ratio).isNull());
    QVERIFY(!vantrel::qt::programIcon().isNull());
    QVERIFY2(!imageFormatPluginLoaded(), "an image-format plugin was loaded");
}

// Pixmaps need a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestPicturePlugins)
#include "tst_picture_plugins.moc"
