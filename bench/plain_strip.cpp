// The comparison for the steady-state figures: a plain Qt strip of the same size with the
// same two 10 ms timers and nothing clever, one measuring the current directory's drive
// into a caption, one copying it into the strip and keeping the strip on top.

#include <cstdio>

#include <sys/statvfs.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    QWidget setup;
    setup.setWindowTitle(QStringLiteral("Plain setup"));
    setup.resize(257, 163);
    setup.show();

    QWidget strip(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    strip.setAttribute(Qt::WA_ShowWithoutActivating);
    strip.setWindowTitle(QStringLiteral("Form1"));
    strip.setFixedSize(241, 17);
    const QRect screen = QApplication::primaryScreen()->geometry();
    strip.move(static_cast<int>((screen.width() - 241) / 1.19), (screen.height() - 17) / 100);
    auto *label = new QLabel(&strip);
    label->setGeometry(0, 0, 241, 13);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    strip.show();

    char start[4096];
    const QString directory = QString::fromLocal8Bit(::getcwd(start, sizeof start));

    QTimer measure;
    QObject::connect(&measure, &QTimer::timeout, &setup, [&] {
        struct statvfs figures
        { };
        char here[4096];
        if (::chdir(directory.toLocal8Bit().constData()) != 0 || ::statvfs(".", &figures) != 0
                || ::getcwd(here, sizeof here) == nullptr)
            return;
        const double megabytes = static_cast<double>(figures.f_bavail) * figures.f_frsize / 1048576.0;
        setup.setWindowTitle(
                QStringLiteral("Free on %1 = %2 MB").arg(QString::fromLocal8Bit(here)).arg(megabytes, 0, 'f', 2));
    });
    measure.start(10);

    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &strip, [&] {
        strip.raise();
        strip.show();
        label->setText(setup.windowTitle());
    });
    refresh.start(10);

    return QApplication::exec();
}
