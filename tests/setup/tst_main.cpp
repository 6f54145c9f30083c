/*
 * Runs the setup window in a started program with fake drives and a fake desktop, and checks the
 * chain from a choice to the measured line in the window's title. The unit list names a unit in
 * Label1, a once-a-second check turns that into the matching option, and the option decides which
 * measurement writes the title. As these steps run on timers, the tests wait for results with a
 * time limit. Failing drives, the paint sample, hiding and placement are covered as well.
 */
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "setup/main_window.h"
#include "shell/program.h"
#include "support/running_program.h"

using namespace vantrel;

namespace
{
    // A started program whose setup window's controls are at hand by their names.
    struct Running : test::RunningProgram
    {
        // Control must be the widget's own class or a base of it, else the result is null. The
        // window keeps ownership.
        template<typename Control>
        Control *control(const char *name) const
        {
            return program->main().findChild<Control *>(QLatin1String(name));
        }

        QString caption() const
        {
            return program->main().windowTitle();
        }
    };

    // In milliseconds: room for a once-a-second timer to come round twice.
    constexpr int SecondAndABit = 2500;
}

class TestMain final : public QObject
{
    Q_OBJECT

private slots:
    void loadFillsTheChoices();
    void startMeasuresInMegabytesAfterASecond();
    void unitListSwitchesTheTimers_data();
    void unitListSwitchesTheTimers();
    void bytesLineRefreshesEverySecond();
    void optionRestoresAStrayCaption();
    void unreadyDriveShowsOneErrorBox();
    void retryMeasuresAgain();
    void cancelEndsTheProgram();
    void choicesPaintTheSample();
    void closeHidesAndKeepsMeasuring();
    void centredOnTheScreen();
    void outsideTextIsPlain();
};

void TestMain::loadFillsTheChoices()
{
    const Running running;
    QCOMPARE(running.control<QComboBox>("Combo1")->currentText(), QStringLiteral("MegaBytes"));
    QCOMPARE(running.control<QComboBox>("Combo1")->count(), 3);
    QCOMPARE(running.control<QComboBox>("Combo2")->currentText(), QStringLiteral("White"));
    QCOMPARE(running.control<QSlider>("Slider1")->value(), 0);
    QCOMPARE(running.control<QLabel>("Label1")->text(), QStringLiteral("MegaBytes"));
    QCOMPARE(running.control<QComboBox>("Drive1")->currentText(), QStringLiteral("c: [/]"));
    QCOMPARE(running.caption(), QStringLiteral("Vantrel - Setup"));
    QVERIFY(running.program->main().isVisible());
    QCOMPARE(running.program->main().size(), QSize(257, 163));
    // These controls are kept out of sight by their place, outside the window's area, and still
    // hold the unit and option.
    for (const char *hidden : {"Option1", "Option2", "Option3", "Label1"})
    {
        const QWidget *control = running.control<QWidget>(hidden);
        QVERIFY2(!QRect(QPoint(), running.program->main().size()).intersects(control->geometry()), hidden);
    }
    QVERIFY(running.desktop->trayIconShown());
    QCOMPARE(running.desktop->trayTip(), QStringLiteral("Orvik Vantrel"));
}

void TestMain::startMeasuresInMegabytesAfterASecond()
{
    const Running running;
    // Half a second is too early for the first measurement, so the title is still the initial one
    // and the megabyte option is not yet set.
    QTest::qWait(500);
    QCOMPARE(running.caption(), QStringLiteral("Vantrel - Setup"));
    QVERIFY(!running.control<QRadioButton>("Option1")->isChecked());
    // 102,400,000 bytes / 1,048,576 = 97.656, shown as 97.66.
    QTRY_COMPARE_WITH_TIMEOUT(running.caption(), QStringLiteral("Free on Fixed C:\\ = 97.66 MB"), SecondAndABit);
    QVERIFY(running.control<QRadioButton>("Option1")->isChecked());
}

void TestMain::unitListSwitchesTheTimers_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("line");
    QTest::newRow("bytes") << "Bytes" << "Option3" << "Free on Fixed C:\\ = 102,400,000  B";
    QTest::newRow("kilobytes") << "KiloBytes" << "Option2" << "Free on Fixed C:\\ = 100,000  KB";
}

void TestMain::unitListSwitchesTheTimers()
{
    QFETCH(QString, unit);
    QFETCH(QString, option);
    QFETCH(QString, line);
    const Running running;
    // First lets the start-up settle on Option1, so that the switch away from it can be seen.
    QTRY_VERIFY_WITH_TIMEOUT(running.control<QRadioButton>("Option1")->isChecked(), SecondAndABit);

    running.control<QComboBox>("Combo1")->setCurrentText(unit);
    // The unit list only names the unit; the option and the timers follow at the next second.
    QCOMPARE(running.control<QLabel>("Label1")->text(), unit);
    QVERIFY(running.control<QRadioButton>("Option1")->isChecked());
    // Two waits follow each other: one for the check to set the option, one for that option's
    // timer to write the line.
    QTRY_VERIFY_WITH_TIMEOUT(running.control<QRadioButton>(option.toLatin1().constData())->isChecked(), SecondAndABit);
    QVERIFY(!running.control<QRadioButton>("Option1")->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(running.caption(), line, SecondAndABit);
}

void TestMain::bytesLineRefreshesEverySecond()
{
    const Running running;
    running.program->main().selectOption(3);
    QTRY_COMPARE_WITH_TIMEOUT(running.caption(), QStringLiteral("Free on Fixed C:\\ = 102,400,000  B"), SecondAndABit);
    // The once-a-second unit check must not keep restarting the bytes timer.
    running.system->drive('c').freeClusters = 100;
    // A cluster holds 4,096 bytes here: 100 * 4,096 = 409,600, and 256 * 4,096 = 1,048,576 below.
    // Two changes in a row show that the timer keeps running.
    QTRY_COMPARE_WITH_TIMEOUT(running.caption(), QStringLiteral("Free on Fixed C:\\ = 409,600  B"), SecondAndABit);
    running.system->drive('c').freeClusters = 256;
    QTRY_COMPARE_WITH_TIMEOUT(running.caption(), QStringLiteral("Free on Fixed C:\\ = 1,048,576  B"), SecondAndABit);
}

void TestMain::optionRestoresAStrayCaption()
{
    const Running running;
    running.program->main().selectOption(3);
    auto *label1 = running.control<QLabel>("Label1");
    QCOMPARE(label1->text(), QStringLiteral("Bytes"));
    // The selected option outranks the label: the stray text is replaced and the unit list
    // follows.
    label1->setText(QStringLiteral("Calcuting..."));
    QTRY_COMPARE_WITH_TIMEOUT(label1->text(), QStringLiteral("Bytes"), SecondAndABit);
    QTRY_COMPARE_WITH_TIMEOUT(running.control<QComboBox>("Combo1")->currentText(), QStringLiteral("Bytes"), SecondAndABit);
}

void TestMain::unreadyDriveShowsOneErrorBox()
{
    Running running;
    running.system->drive('c').changeStatus = winapi::CallStatus::Failed;
    int boxesOpen = 0;
    int mostOpen = 0;
    // While the box is open the timers go on; no tick may open a second box.
    running.desktop->onMessageBox = [&](const winapi::FakeDesktop::MessageBoxCall &) {
        // The wait runs the event loop while the box counts as open, so a tick that opened another
        // would raise mostOpen to 2.
        ++boxesOpen;
        mostOpen = std::max(mostOpen, boxesOpen);
        QTest::qWait(300);
        --boxesOpen;
    };
    running.desktop->messageBoxAnswers = {winapi::IDCANCEL};
    running.program->main().selectOption(2);
    QTRY_COMPARE_WITH_TIMEOUT(int(running.desktop->messageBoxes.size()), 1, SecondAndABit);
    QCOMPARE(mostOpen, 1);
    const auto &box = running.desktop->messageBoxes.front();
    QCOMPARE(box.text, QStringLiteral("Make sure the disk in the drive."));
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.style, 21);
    QCOMPARE(running.desktop->beeps, 1);
}

void TestMain::retryMeasuresAgain()
{
    Running running;
    running.program->main().selectOption(1);
    QTRY_COMPARE_WITH_TIMEOUT(running.caption(), QStringLiteral("Free on Fixed C:\\ = 97.66 MB"), SecondAndABit);

    running.system->drive('c').changeStatus = winapi::CallStatus::Failed;
    // Runs while the box is up, before its answer takes effect. The title must still carry the
    // last good line at that point.
    running.desktop->onMessageBox = [&](const winapi::FakeDesktop::MessageBoxCall &) {
        // The drive is ready again by the time the user answers Retry.
        running.system->drive('c').changeStatus = winapi::CallStatus::Ok;
        running.system->drive('c').freeClusters = 100;
        QCOMPARE(running.caption(), QStringLiteral("Free on Fixed C:\\ = 97.66 MB"));
    };
    // 100 * 4,096 = 409,600 bytes / 1,048,576 = 0.39. It comes from the second attempt, and one
    // box in all was needed.
    QTRY_COMPARE_WITH_TIMEOUT(running.caption(), QStringLiteral("Free on Fixed C:\\ = 0.39 MB"), SecondAndABit);
    QCOMPARE(int(running.desktop->messageBoxes.size()), 1);
    QCOMPARE(running.exitStatus, -1);
}

void TestMain::cancelEndsTheProgram()
{
    Running running;
    // Here the query fails rather than the change to the drive, and it must lead to a box all the
    // same.
    running.system->drive('c').queryFails = true;
    running.desktop->messageBoxAnswers = {winapi::IDCANCEL};
    running.program->main().selectOption(1);
    // Cancel reaches the exit handler with status 0; until then the value is -1.
    QTRY_COMPARE_WITH_TIMEOUT(running.exitStatus, 0, SecondAndABit);
    QVERIFY(running.program->ended());
    QVERIFY(!running.desktop->trayIconShown());
    QCOMPARE(running.desktop->trayDeletes, 1);
    QCOMPARE(running.caption(), QStringLiteral("Vantrel - Setup"));
}

void TestMain::choicesPaintTheSample()
{
    const Running running;
    auto *sample = running.control<QLabel>("Label4");
    // The slider starts at 0, yet the sample keeps the system's text colour until the slider is
    // moved.
    const QColor systemText = sample->palette().color(QPalette::WindowText);
    QCOMPARE(running.program->main().sampleTextColor(), systemText);
    QCOMPARE(sample->palette().color(QPalette::Window), QColor(255, 255, 255));

    running.control<QComboBox>("Combo2")->setCurrentText(QStringLiteral("Blue"));
    QCOMPARE(sample->palette().color(QPalette::Window), QColor(0, 0, 255));
    QCOMPARE(running.program->main().backgroundChoice(), QStringLiteral("Blue"));

    running.control<QSlider>("Slider1")->setValue(4);
    QCOMPARE(sample->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QCOMPARE(running.program->main().sampleTextColor(), QColor(128, 0, 0));
    running.control<QSlider>("Slider1")->setValue(15);
    QCOMPARE(running.program->main().sampleTextColor(), QColor(255, 255, 255));
    running.control<QSlider>("Slider1")->setValue(6);
    QCOMPARE(running.program->main().sampleTextColor(), QColor(128, 128, 0));
}

void TestMain::closeHidesAndKeepsMeasuring()
{
    const Running running;
    // Closing only hides the window; its timers run on and the title still changes.
    running.program->main().close();
    QVERIFY(!running.program->main().isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(running.caption(), QStringLiteral("Free on Fixed C:\\ = 97.66 MB"), SecondAndABit);
    running.program->main().show();
    QCOMPARE(running.control<QComboBox>("Combo1")->currentText(), QStringLiteral("MegaBytes"));
}

void TestMain::centredOnTheScreen()
{
    const Running running;
    const QWidget &main = running.program->main();
    // 1024 x 768 at 15 twips per pixel, with the outer size that includes the frame.
    const QSize outer = main.frameGeometry().size();
    QCOMPARE(main.size(), QSize(257, 163));
    // Worked in twips, 1024 * 15 = 15360 and 768 * 15 = 11520, with the halving done in whole
    // numbers. An outer size of 257 by 163 would give (15360 - 3855) / 2 = 5752, / 15 = 383.47, so
    // x is 383, and y is 302 in the same way.
    QCOMPARE(main.frameGeometry().topLeft()
            , QPoint(qRound((15360 - outer.width() * 15) / 2 / 15.0), qRound((11520 - outer.height() * 15) / 2 / 15.0)));
}

void TestMain::outsideTextIsPlain()
{
    Running running;
    winapi::FakeDrive markup;
    markup.label = "<b>x</b>";
    markup.root = "<b>x</b>";
    running.system->addDrive('d', markup);
    auto *drives = running.control<QComboBox>("Drive1");
    // The drive was added after the start; opening the list brings it in, so that index 1 exists.
    drives->showPopup();
    drives->hidePopup();
    drives->setCurrentIndex(1);
    QCOMPARE(drives->currentText(), QStringLiteral("d: [<b>x</b>]"));
    running.program->main().selectOption(2);
    QTRY_COMPARE_WITH_TIMEOUT(running.caption(), QStringLiteral("Free on Fixed <b>x</b> = 100,000  KB"), SecondAndABit);
    // A double-click on the tray icon shows the current line in a message box, again with the
    // markup left as text.
    running.desktop->sendTrayNotification(winapi::WM_LBUTTONDBLCLK);
    QCOMPARE(running.desktop->messageBoxes.back().text, QStringLiteral("Free on Fixed <b>x</b> = 100,000  KB"));
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
