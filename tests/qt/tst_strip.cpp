// The readout strip on the Qt toolkit, offscreen, with the program running on a fake drive:
// what only the real label can tell, the width of the line in the strip's font and the order in
// which it lays out a line whose mount point holds right-to-left text.

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextLayout>

#include "qt/qt_toolkit.h"
#include "qt/qt_user_api.h"
#include "setup/main_window.h"
#include "setup/measuring_thread.h"
#include "shell/program.h"
#include "support/fake_system.h"

using namespace vantrel;

namespace
{
    // The program on the Qt toolkit and a fake system with one drive, c:.
    struct QtProgram
    {
        explicit QtProgram(test::FakeDrive drive)
        {
            system.addDrive('c', std::move(drive));
            program = std::make_unique<shell::Program>(
                    shell::Platform {toolkit, system, user, measure::Separators {",", "."}, measuring});
            program->start();
        }

        QWidget *window(const char *name) const
        {
            for (QWidget *widget : QApplication::topLevelWidgets())
            {
                if (widget->objectName() == QLatin1String(name))
                    return widget;
            }
            return nullptr;
        }

        QLabel *stripLabel() const
        {
            QWidget *strip = window("Show1");
            return (strip != nullptr) ? strip->findChild<QLabel *>(QStringLiteral("Text1")) : nullptr;
        }

        qt::QtToolkit toolkit;
        qt::QtUserApi user {toolkit};
        test::FakeSystem system;
        setup::MeasuringThread measuring;
        std::unique_ptr<shell::Program> program;
    };

    // Where the label draws each character of its text, left to right on screen.
    struct Layout
    {
        explicit Layout(const QLabel &label)
            : text {label.text()}
            , layout {text, label.font()}
        {
            QTextOption option;
            option.setTextDirection(label.layoutDirection());
            layout.setTextOption(option);
            layout.beginLayout();
            line = layout.createLine();
            layout.endLayout();
        }

        // The middle of the character that starts at this index.
        qreal centre(qsizetype index)
        {
            const auto position = static_cast<int>(index);
            return (line.cursorToX(position) + line.cursorToX(position + 1)) / 2;
        }

        QString text;
        QTextLayout layout;
        QTextLine line;
    };

    test::FakeDrive driveAt(const QString &root, std::uint32_t freeClusters)
    {
        test::FakeDrive drive;
        drive.type = winapi::DRIVE_REMOVABLE;
        drive.root = root.toStdString();
        drive.freeClusters = freeClusters;
        return drive;
    }
}

class TestStrip final : public QObject
{
    Q_OBJECT

private slots:
    void lineIsWhole_data();
    void lineIsWhole();
    void figureReadsInItsPlace_data();
    void figureReadsInItsPlace();
};

void TestStrip::lineIsWhole_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("widened");
    QTest::newRow("short mount point") << QStringLiteral("/mnt") << false;
    QTest::newRow("long mount point") << QStringLiteral("/media/alice/USB STICK") << true;
}

// The label, and both bars under it, span the strip, and the line's width in the strip's font
// fits the label: the strip keeps its 241 pixels for a line that fits and widens for one that
// does not.
void TestStrip::lineIsWhole()
{
    QFETCH(QString, root);
    QFETCH(bool, widened);
    QtProgram running(driveAt(root, 7680000));
    QLabel *label = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(((label = running.stripLabel()) != nullptr) && label->text().contains(root), 5000);
    QWidget *strip = running.window("Show1");
    QCOMPARE(strip->width() > 241, widened);
    QCOMPARE(label->width(), strip->width());
    for (const char *bar : {"Image1", "Image2"})
        QCOMPARE(strip->findChild<QWidget *>(QLatin1String(bar))->width(), strip->width());
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
}

void TestStrip::figureReadsInItsPlace_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<quint32>("freeClusters");
    QTest::addColumn<QString>("figure");
    // 4096-byte clusters: 1280 are 5 MB, 3072 are 12 MB.
    QTest::newRow("hebrew directory") << QStringLiteral("/media/\u05e9\u05dc\u05d5\u05dd") << 1280U << "5.";
    QTest::newRow("right-to-left override") << QStringLiteral("/media/\u202eabc") << 3072U << "12.";
    QTest::newRow("arabic directory with digits") << QStringLiteral("/mnt/\u0645\u0644\u0641 42") << 3072U << "12.";
}

// The figure, " = " and the unit read left to right after the whole directory, in their place.
void TestStrip::figureReadsInItsPlace()
{
    QFETCH(QString, root);
    QFETCH(quint32, freeClusters);
    QFETCH(QString, figure);
    QtProgram running(driveAt(root, freeClusters));
    QLabel *label = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(((label = running.stripLabel()) != nullptr) && label->text().endsWith(" MB"), 5000);
    // Other windows read the line plain.
    QCOMPARE(running.program->main().freeSpaceLine(),
            "Free on Removable " + root.toStdString() + " = " + figure.toStdString() + " MB");

    Layout shown(*label);
    const qsizetype start = shown.text.indexOf(root);
    const qsizetype equals = shown.text.lastIndexOf(QStringLiteral(" = "));
    QVERIFY(start > 0);
    QVERIFY(equals > start);
    qreal directoryRight = 0;
    for (qsizetype i = start; i < start + root.size(); ++i)
        directoryRight = std::max(directoryRight, shown.centre(i));
    QVERIFY2(shown.centre(equals + 1) > directoryRight, "\"=\" after the directory");
    qreal previous = shown.centre(equals + 1);
    for (qsizetype i = equals + 3; i < shown.text.size(); ++i)
    {
        if (shown.text.at(i) == u' ')
            continue;
        QVERIFY2(shown.centre(i) > previous, qPrintable(QStringLiteral("\"%1\" in its place").arg(shown.text.at(i))));
        previous = shown.centre(i);
    }
}

QTEST_MAIN(TestStrip)
#include "tst_strip.moc"
