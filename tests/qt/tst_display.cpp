/*
 * Checks which of Qt's warnings are dropped and which platform plugin is chosen before the
 * application starts. Each test slot runs once for each row of its _data slot. The warning test
 * collects what passes the filter in a list shared with its message handler, and the platform test
 * talks to the code through environment variables. Both put the process-wide state back before
 * they compare, because a failed comparison leaves the function at once.
 */
#include <QTest>

#include "qt/display.h"

class TestDisplay final : public QObject
{
    Q_OBJECT

private slots:
    void platformChoice_data();
    void platformChoice();
    void onlyTheWindowManagerStateWarningIsDropped_data();
    void onlyTheWindowManagerStateWarningIsDropped();
};

namespace
{
    // A Qt message handler is a plain function and cannot capture anything, so the list lives
    // outside the test.
    QStringList heard;

    void hear(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        heard << QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
    }
}

// Messages as the X11 platform gives them (a name from the X server comes quoted).
void TestDisplay::onlyTheWindowManagerStateWarningIsDropped_data()
{
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("heard");
    QTest::newRow("KDE's change of state") << QByteArray("qt.qpa.xcb") << QByteArray("_KDE_WM_CHANGE_STATE") << false;
    QTest::newRow("another client message") << QByteArray("qt.qpa.xcb") << QByteArray("_NET_WM_MOVERESIZE") << true;
    // The whole name has to match, not just its beginning.
    QTest::newRow("a name that starts alike")
            << QByteArray("qt.qpa.xcb") << QByteArray("_KDE_WM_CHANGE_STATE_2") << true;
    QTest::newRow("another category") << QByteArray("vantrel") << QByteArray("_KDE_WM_CHANGE_STATE") << true;
}

void TestDisplay::onlyTheWindowManagerStateWarningIsDropped()
{
    QFETCH(QByteArray, category);
    QFETCH(QByteArray, name);
    QFETCH(bool, heard);
    // The collecting handler goes in before the filter; installed after it, it would replace the
    // filter.
    const QtMessageHandler before = qInstallMessageHandler(hear);
    vantrel::qt::dropWindowManagerStateWarning();
    ::heard.clear();
    QMessageLogger(nullptr, 0, nullptr, category.constData()).warning() << "Unhandled client message: " << name;
    // This one has to arrive in each row, which shows that the category as a whole is not
    // silenced.
    QMessageLogger(nullptr, 0, nullptr, "qt.qpa.xcb").warning("QXcbConnection: XCB error: 3 (BadWindow)");
    qInstallMessageHandler(before);
    QStringList expected;
    // Two blanks before the name: one from the text itself, one that QDebug puts between streamed
    // values.
    if (heard)
        expected << QString::fromLatin1(category + ": Unhandled client message:  \"" + name + "\"");
    expected << QStringLiteral("qt.qpa.xcb: QXcbConnection: XCB error: 3 (BadWindow)");
    QCOMPARE(::heard, expected);
}

void TestDisplay::platformChoice_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QByteArray>("chosen");
    QTest::newRow("no X display") << QByteArray() << QByteArray() << false << QByteArray("xcb");
    // Asking for Wayland does not count as a choice to keep: the variable is changed to xcb, and
    // without a display the program still may not run.
    QTest::newRow("Wayland without an X display")
            << QByteArray("wayland") << QByteArray() << false << QByteArray("xcb");
    QTest::newRow("an X display that does not answer")
            << QByteArray() << QByteArray(":4711") << false << QByteArray("xcb");
    QTest::newRow("a platform chosen by the user")
            << QByteArray("offscreen") << QByteArray() << true << QByteArray("offscreen");
}

void TestDisplay::platformChoice()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(bool, runs);
    QFETCH(QByteArray, chosen);
    const QByteArray savedPlatform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    // An empty value stands for a variable that is not set, in the rows as well as when the old
    // values are put back.
    const auto set = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("QT_QPA_PLATFORM", platform);
    set("DISPLAY", display);
    std::string message;
    const bool result = vantrel::qt::choosePlatform(message);
    const QByteArray afterwards = qgetenv("QT_QPA_PLATFORM");
    set("QT_QPA_PLATFORM", savedPlatform);
    set("DISPLAY", savedDisplay);

    QCOMPARE(result, runs);
    QCOMPARE(afterwards, chosen);
    // Without a display the user is told why, in words, not by a crash.
    QCOMPARE(message.empty(), runs);
    if (!runs)
        QVERIFY(QByteArray::fromStdString(message).contains("X"));
}

QTEST_GUILESS_MAIN(TestDisplay)
#include "tst_display.moc"
