// The Qt toolkit's own services: the real message box and pop-up menu, calls deferred to the
// event loop, the handles of windows and the timers on Qt's event loop (the tray's
// activations have a suite of their own).

#include <cstdint>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "qt/qt_toolkit.h"
#include "qt/qt_user_api.h"
#include "qt_program.h"
#include "toolkit/timer.h"
#include "toolkit/toolkit.h"

using namespace vantrel;

namespace
{
    // An upper bound in milliseconds for waits that normally end much sooner. It is spent in full
    // only when something awaited never happens, so a large value costs a passing run nothing.
    constexpr int GenerousMs = 15000;

    // The buttons of a box by their captions, without the mnemonic marks.
    QStringList captions(const QMessageBox &box)
    {
        QStringList shown;
        for (const QAbstractButton *button : box.buttons())
            shown << button->text().remove(u'&');
        // Sorted because the order of a box's buttons depends on the platform's style. Expected
        // lists must therefore be alphabetical too: "Cancel" before "Retry".
        shown.sort();
        return shown;
    }

    // The part of a menu's picture that one item takes.
    QImage itemPicture(const QMenu &menu, const QImage &picture, int index)
    {
        // The index counts separators as items and must lie within the menu's actions. The
        // rectangle is in the menu's own coordinates, so the picture must be of the whole menu at
        // one image pixel per widget pixel.
        return picture.copy(menu.actionGeometry(menu.actions().at(index)));
    }

    // Runs the call inside the event loop, as an event handler, and returns once the loop ends.
    void runInTheEventLoop(const std::function<void(QEventLoop &)> &handler)
    {
        // The zero timer can fire only once exec() is running, which puts the handler inside the
        // loop. The second timer ends a loop that nobody quits, and both have the loop as context,
        // so neither outlives it. The exit status is dropped: after a timeout this returns as
        // usual, and the caller must tell from its own variables that the work was not done.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] { handler(loop); });
        QTimer::singleShot(GenerousMs, &loop, [&loop] { loop.exit(1); });
        loop.exec();
    }
}

// Qt Test calls the private slots in the order declared, initTestCase first. A slot with a
// namesake ending in _data runs once for each row that the namesake adds, and reads the row with
// QFETCH. Each test makes its own toolkit or timer service, so handles and timers are not carried
// from one to the next.
class TestQtToolkit final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messageBoxShowsPlainText();
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void popupMenuShowsTheItems();
    void popupMenuOpensAtAGivenPlace();
    void popupMenuShowsTheDefaultInBold();
    void popupMenuAnswers_data();
    void popupMenuAnswers();
    void deferredCallWaitsForTheEventLoop();
    void handlesNameTheirWindows();
    void windowPlacementByHandle();
    void messagesReachOnlyLiveWindows();
    void cursorAndTrayCalls();
    void timerTicksOnlyWhenEnabledWithAnInterval_data();
    void timerTicksOnlyWhenEnabledWithAnInterval();
    void settingTheIntervalRestartsTheCount();
    void timersGoOnInsideANestedLoop();
    void aTickMayStopATimer_data();
    void aTickMayStopATimer();
    void equalIntervalsTickInTheOrderStarted();
    void quitEndsTheEventLoopWithTheStatus();
};

void TestQtToolkit::initTestCase()
{
    test::quietOffscreenScreen();
}

// Outside text (a mount point's name in the line) is never read as markup.
void TestQtToolkit::messageBoxShowsPlainText()
{
    qt::QtToolkit toolkit;
    const QString text = QStringLiteral("Free on Fixed <b>x</b> & <img src=y> = 1 KB");
    QString shown;
    QString title;
    // The formats and the icon start at values other than the expected ones, so the comparisons
    // below fail if the lambda never gets to look at a box.
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;
    QMessageBox::Icon icon = QMessageBox::Critical;
    QStringList buttons;
    // Set up before messageBox is called, since that call returns only when the box has closed.
    // The lambda runs while the box is open, and copies out what the checks need because the box
    // is not there to be asked afterwards.
    const test::WhenModalOpens inspect([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box == nullptr)
            return;
        shown = box->text();
        title = box->windowTitle();
        format = box->textFormat();
        icon = box->icon();
        buttons = captions(*box);
        // The name Qt itself gives to the label that draws the box's text. The label is checked
        // besides the box because it is what decides how the text appears; if it were not found,
        // labelText would stay empty and the comparison would fail.
        if (const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        {
            labelText = label->text();
            labelFormat = label->textFormat();
        }
        // Without this the call under test would not return. Closing a box whose one button is OK
        // counts as OK, hence the expected IDOK.
        box->close();
    });
    QCOMPARE(toolkit.messageBox(text.toStdString(), toolkit::MB_OK, "<i>Vantrel</i>"), toolkit::IDOK);
    QCOMPARE(inspect.opened(), 1);
    QCOMPARE(shown, text);
    QCOMPARE(title, QStringLiteral("<i>Vantrel</i>"));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(labelText, text);
    QCOMPARE(labelFormat, Qt::PlainText);
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, QStringList({"OK"}));
}

void TestQtToolkit::messageBoxAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    // The style joins two independent choices, the set of buttons and the icon. The last row
    // leaves the icon bit out to show that Retry and Cancel do not bring the stop icon with them.
    const int error = toolkit::MB_RETRYCANCEL | toolkit::MB_ICONSTOP;
    const QStringList ok {"OK"};
    const QStringList retryCancel {"Cancel", "Retry"};
    const int none = QMessageBox::NoIcon;
    const int stop = QMessageBox::Critical;
    // With a lone OK button every way out gives IDOK, even Escape and the title bar. With Retry
    // and Cancel, Escape and the title bar give IDCANCEL, while Return takes Retry, the default
    // button.
    QTest::newRow("OK clicked") << toolkit::MB_OK << "OK" << toolkit::IDOK << none << ok;
    QTest::newRow("OK by Return") << toolkit::MB_OK << "Return" << toolkit::IDOK << none << ok;
    QTest::newRow("OK by Escape") << toolkit::MB_OK << "Escape" << toolkit::IDOK << none << ok;
    QTest::newRow("OK box closed by its title bar") << toolkit::MB_OK << "close" << toolkit::IDOK << none << ok;
    QTest::newRow("error: Retry clicked") << error << "Retry" << toolkit::IDRETRY << stop << retryCancel;
    QTest::newRow("error: Cancel clicked") << error << "Cancel" << toolkit::IDCANCEL << stop << retryCancel;
    QTest::newRow("error: Return is Retry") << error << "Return" << toolkit::IDRETRY << stop << retryCancel;
    QTest::newRow("error: Escape is Cancel") << error << "Escape" << toolkit::IDCANCEL << stop << retryCancel;
    QTest::newRow("error: the title bar is Cancel") << error << "close" << toolkit::IDCANCEL << stop << retryCancel;
    QTest::newRow("Retry and Cancel without an icon")
            << toolkit::MB_RETRYCANCEL << "Retry" << toolkit::IDRETRY << none << retryCancel;
}

void TestQtToolkit::messageBoxAnswers()
{
    QFETCH(int, style);
    QFETCH(QString, answer);
    QFETCH(int, result);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    qt::QtToolkit toolkit;
    // No icon has this value; NoIcon is 0, so starting from 0 would let a box that was never
    // inspected pass the rows without an icon.
    int shownIcon = -1;
    QStringList shownButtons;
    const test::WhenModalOpens answerIt([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box == nullptr)
            return;
        shownIcon = box->icon();
        shownButtons = captions(*box);
        if (answer == QLatin1String("Return"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (answer == QLatin1String("close"))
            box->close();
        // Reached for every answer, but "Return", "Escape" and "close" are no button's caption, so
        // after those nothing is clicked. For "Retry" the mark is removed first, so that "&Retry"
        // matches as well.
        for (QAbstractButton *button : box->buttons())
        {
            if (button->text().remove(u'&') == answer)
                QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    QCOMPARE(toolkit.messageBox("Make sure the disk in the drive.", style, "Error"), result);
    QCOMPARE(answerIt.opened(), 1);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(shownButtons, buttons);
}

void TestQtToolkit::popupMenuShowsTheItems()
{
    qt::QtToolkit toolkit;
    const QPoint cursor(300, 200);
    // Placed before the menu opens, because a menu given no place takes the pointer's position at
    // that time.
    QCursor::setPos(cursor);
    QStringList items;
    QString title;
    QString name;
    QString defaultItem;
    QPoint place;
    const test::WhenModalOpens inspect([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        if (menu == nullptr)
            return;
        // Separators are written back as "-", the same sign that asks for one in the toolkit's
        // list, so the result can be compared with the input directly.
        for (const QAction *item : menu->actions())
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        title = menu->title();
        name = menu->objectName();
        defaultItem = (menu->defaultAction() != nullptr) ? menu->defaultAction()->text() : QString();
        place = menu->pos();
        menu->close();
    });
    // The default is an index that counts the separator: 0 is "Show Free Space!", 1 "Control
    // Panel", 2 the line, 3 "About". The menu is closed without a choice, so the result is empty.
    QCOMPARE(toolkit.popupMenu(
                     {"PopupMenu", {"Show Free Space!", "Control Panel", "-", "About", "Quit"}}, 3, std::nullopt),
            std::nullopt);
    QCOMPARE(inspect.opened(), 1);
    QCOMPARE(items, QStringList({"Show Free Space!", "Control Panel", "-", "About", "Quit"}));
    QCOMPARE(title, QStringLiteral("PopupMenu"));
    QCOMPARE(name, QStringLiteral("PopupMenu"));
    QCOMPARE(defaultItem, QStringLiteral("About"));
    // At the cursor.
    QCOMPARE(place, cursor);
}

// A menu opened from the keyboard opens where it is told, wherever the pointer is.
void TestQtToolkit::popupMenuOpensAtAGivenPlace()
{
    qt::QtToolkit toolkit;
    // Well away from the place asked for, so a menu that followed the pointer would be caught.
    QCursor::setPos(QPoint(300, 200));
    QPoint place;
    const test::WhenModalOpens inspect([&](QWidget *modal) {
        if (auto *menu = qobject_cast<QMenu *>(modal))
        {
            place = menu->pos();
            menu->close();
        }
    });
    toolkit.popupMenu({"Submenu", {"MegaBytes", "Close"}}, 1, toolkit::PixelPoint {120, 80});
    QCOMPARE(inspect.opened(), 1);
    QCOMPARE(place, QPoint(120, 80));
}

// The default item is drawn unlike the same item of a menu without a default; the other
// items are drawn alike.
void TestQtToolkit::popupMenuShowsTheDefaultInBold()
{
    qt::QtToolkit toolkit;
    QCursor::setPos(QPoint(20, 20));
    const toolkit::Menu items {
            "Submenu", {"MegaBytes", "KiloBytes", "Bytes", "-", "Control Panel", "Close", "-", "About"}};
    QImage shown;
    QImage plain;
    QList<bool> alike;
    const test::WhenModalOpens inspect([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        if (menu == nullptr)
            return;
        shown = menu->grab().toImage();
        // A plain Qt menu with the same entries and no default, never shown, only drawn into a
        // picture. It is the measure of how an ordinary item looks in the current style and font,
        // so no picture has to be stored with the test.
        QMenu reference;
        for (const std::string &caption : items.items)
        {
            if (caption == "-")
                reference.addSeparator();
            else
                reference.addAction(QString::fromStdString(caption));
        }
        // Bold text can make the real menu wider. At equal size the items take equal rectangles,
        // and a difference in an item's picture then comes from how it is drawn and not from its
        // width.
        reference.resize(menu->size());
        plain = reference.grab().toImage();
        for (int index = 0; index < menu->actions().size(); ++index)
            alike << (itemPicture(*menu, shown, index) == itemPicture(reference, plain, index));
        menu->close();
    });
    // Index 5 is "Close", with the separator at 3 counted. It is therefore the sixth entry of the
    // list below, and the only one that may differ.
    toolkit.popupMenu(items, 5, std::nullopt);
    QCOMPARE(inspect.opened(), 1);
    QCOMPARE(shown.size(), plain.size());
    QCOMPARE(alike, QList<bool>({true, true, true, true, true, false, true, true}));
}

void TestQtToolkit::popupMenuAnswers_data()
{
    // -1 stands for "none" in both number columns: no default is passed, or nothing was chosen.
    // hasDefault tells whether the open menu has a default action, which is false for the index 9
    // as the menu has only four entries.
    QTest::addColumn<int>("defaultItem");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("hasDefault");
    QTest::newRow("the first item clicked") << 1 << "click 0" << 0 << true;
    QTest::newRow("the last item clicked") << 1 << "click 3" << 3 << true;
    QTest::newRow("the default item clicked") << 1 << "click 1" << 1 << true;
    QTest::newRow("a separator cannot be chosen") << 1 << "click 2" << -1 << true;
    // The default is item 1, yet the answer is 0: a default item is only marked, not preselected,
    // so the first Down goes to the top item.
    QTest::newRow("the keyboard: down to the first, Return") << 1 << "keys" << 0 << true;
    QTest::newRow("Escape chooses nothing") << 1 << "Escape" << -1 << true;
    QTest::newRow("no default") << -1 << "click 3" << 3 << false;
    QTest::newRow("a default beyond the items is none") << 9 << "click 0" << 0 << false;
}

void TestQtToolkit::popupMenuAnswers()
{
    QFETCH(int, defaultItem);
    QFETCH(QString, answer);
    QFETCH(int, chosen);
    QFETCH(bool, hasDefault);
    qt::QtToolkit toolkit;
    QCursor::setPos(QPoint(20, 20));
    bool shownWithDefault = false;
    const test::WhenModalOpens choose([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        if (menu == nullptr)
            return;
        shownWithDefault = (menu->defaultAction() != nullptr);
        if (answer.startsWith(QLatin1String("click ")))
        {
            // The six characters of "click " are skipped, so "click 3" gives index 3, which is
            // "Three" after the separator at 2.
            QAction *item = menu->actions().at(answer.mid(6).toInt());
            // Sent to the menu's window, so that Qt finds the target itself as for a real click.
            // The menu is a window of its own, so the item's rectangle needs no conversion.
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(item).center());
        }
        else if (answer == QLatin1String("keys"))
        {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        else
        {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    const std::optional<int> result = toolkit.popupMenu({"Menu", {"One", "Two", "-", "Three"}},
            (defaultItem >= 0) ? std::optional<int>(defaultItem) : std::nullopt, std::nullopt);
    QCOMPARE(choose.opened(), 1);
    QCOMPARE(result.value_or(-1), chosen);
    QCOMPARE(shownWithDefault, hasDefault);
}

// A call deferred by an event's handler runs once control is back in the event loop, not
// inside a loop that the same handler opens later (as a message box does).
void TestQtToolkit::deferredCallWaitsForTheEventLoop()
{
    qt::QtToolkit toolkit;
    int runs = 0;
    bool ranTooEarly = false;
    bool nestedLoopTurned = false;
    runInTheEventLoop([&](QEventLoop &loop) {
        // Asked for in the middle of the handler, with the nested loop still to come. The call
        // itself ends the outer loop, so if it never ran, the helper's time limit would end the
        // loop and runs would stay 0.
        toolkit.deferToEventLoop([&] {
            ++runs;
            loop.quit();
        });
        // First check: the call must not run at once, within deferToEventLoop itself.
        ranTooEarly = (runs != 0);
        QEventLoop nested;
        int turns = 0;
        QTimer turn;
        // A zero timer fires each time the nested loop has nothing else to do. Twenty turns give a
        // call that was merely posted as an event ample chance to run too early, which the second
        // check then notices.
        QObject::connect(&turn, &QTimer::timeout, &nested, [&] {
            if (++turns == 20)
                nested.quit();
        });
        turn.start(0);
        nested.exec();
        nestedLoopTurned = (turns == 20);
        ranTooEarly = ranTooEarly || (runs != 0);
    });
    QVERIFY(nestedLoopTurned);
    QVERIFY(!ranTooEarly);
    QCOMPARE(runs, 1);
}

void TestQtToolkit::handlesNameTheirWindows()
{
    qt::QtToolkit toolkit;
    // Declared before the form and so destroyed after it. The form works with this object rather
    // than a copy, as the handle is read from it once it has been added.
    toolkit::PictureBox hook;
    double movedTo = -1;
    hook.onMouseMove = [&movedTo](double x) { movedTo = x; };
    std::unique_ptr<toolkit::Form> form = toolkit.createForm({.name = "Probe", .design = {0, 0, 1500, 750}}, {});
    const winapi::Handle handle = form->handle();
    QWidget *widget = toolkit.window(handle);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->objectName(), QStringLiteral("Probe"));
    // Windows and the program's icon must not share a handle value, since both travel as plain
    // handles.
    QVERIFY(handle != toolkit.programIconHandle());
    QCOMPARE(form->iconHandle(), toolkit.programIconHandle());

    // A picture box has a window of its own, never shown, whose callback message comes as a
    // mouse move with the code in twips.
    form->addPictureBox(hook, {.name = "pichook", .rect = {960, 360, 855, 555}});
    QWidget *hookWidget = toolkit.window(hook.handle());
    QVERIFY(hookWidget != nullptr);
    QVERIFY(hook.handle() != handle);
    QCOMPARE(hookWidget->parentWidget(), widget);
    QCOMPARE(hookWidget->objectName(), QStringLiteral("pichook"));
    QVERIFY(hookWidget->isHidden());
    toolkit.sendMessage(hook.handle(), winapi::WM_MOUSEMOVE, winapi::WM_RBUTTONUP);
    // The code arrives as an x position in pixels would, scaled by 15 twips to the pixel: 517, the
    // Windows value of WM_RBUTTONUP, becomes 7755.
    QCOMPARE(movedTo, winapi::WM_RBUTTONUP * 15.0);

    QWidget other;
    const winapi::Handle otherHandle = toolkit.addWindow(&other);
    QVERIFY(otherHandle != handle);
    QCOMPARE(toolkit.window(otherHandle), &other);
    toolkit.removeWindow(otherHandle);
    QCOMPARE(toolkit.window(otherHandle), nullptr);

    // Kept before the form goes, because its end must take the picture box's window along, and the
    // old number is needed to show that it now leads nowhere.
    const winapi::Handle hookHandle = hook.handle();
    form.reset();
    QCOMPARE(toolkit.window(handle), nullptr);
    QCOMPARE(toolkit.window(hookHandle), nullptr);
    QCOMPARE(toolkit.window(0), nullptr);
}

// SetWindowPos places the widget of the handle; a handle that is gone is ignored.
void TestQtToolkit::windowPlacementByHandle()
{
    qt::QtToolkit toolkit;
    qt::QtUserApi user(toolkit);
    std::unique_ptr<toolkit::Form> first = toolkit.createForm(
            {.name = "First", .style = toolkit::FormStyle::Borderless, .design = {0, 0, 1500, 750}}, {});
    std::unique_ptr<toolkit::Form> second = toolkit.createForm(
            {.name = "Second", .style = toolkit::FormStyle::Borderless, .design = {0, 0, 1500, 750}}, {});
    QWidget *firstWidget = toolkit.window(first->handle());
    QWidget *secondWidget = toolkit.window(second->handle());

    // The four numbers are x, y, width and height, the same order as in QRect. The second form is
    // checked as well, to show that only the window named by the handle is touched.
    QCOMPARE(user.SetWindowPos(first->handle(), winapi::HWND_TOPMOST, 40, 30, 120, 20,
                     winapi::SWP_NOACTIVATE | winapi::SWP_SHOWWINDOW),
            1);
    QCOMPARE(firstWidget->geometry(), QRect(40, 30, 120, 20));
    QVERIFY(firstWidget->isVisible());
    QVERIFY(firstWidget->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(!secondWidget->isVisible());
    QCOMPARE(first->geometry(), (toolkit::PixelRect {40, 30, 120, 20}));

    // Without SWP_SHOWWINDOW a hidden window is placed, not shown.
    QCOMPARE(user.SetWindowPos(second->handle(), 0, 50, 60, 70, 10, 0), 1);
    QCOMPARE(secondWidget->geometry(), QRect(50, 60, 70, 10));
    QVERIFY(!secondWidget->isVisible());

    // Read while the form still exists. Both failing calls pass a rectangle unlike any used
    // before, so if one of them reached the first window, its geometry would show it.
    const winapi::Handle gone = second->handle();
    second.reset();
    QCOMPARE(user.SetWindowPos(gone, winapi::HWND_TOPMOST, 1, 2, 3, 4, winapi::SWP_SHOWWINDOW), 0);
    QCOMPARE(user.SetWindowPos(0, winapi::HWND_TOPMOST, 1, 2, 3, 4, winapi::SWP_SHOWWINDOW), 0);
    QCOMPARE(firstWidget->geometry(), QRect(40, 30, 120, 20));
}

void TestQtToolkit::messagesReachOnlyLiveWindows()
{
    qt::QtToolkit toolkit;
    QWidget receiver;
    std::vector<std::pair<std::uint32_t, std::int32_t>> received;
    // Declared apart from the assignment because the handler needs the handle that addWindow is
    // yet to return. It is captured by reference and read only when a message comes, by which time
    // it has been set.
    winapi::Handle handle = 0;
    handle = toolkit.addWindow(&receiver, [&](std::uint32_t message, std::int32_t code) {
        received.emplace_back(message, code);
        // The window may go while its own message is handled.
        toolkit.removeWindow(handle);
    });
    // The first message is recorded and its handler removes the window, so the second finds no
    // receiver. That leaves exactly one entry, carrying the double-click code.
    toolkit.sendMessage(handle, winapi::WM_MOUSEMOVE, winapi::WM_LBUTTONDBLCLK);
    toolkit.sendMessage(handle, winapi::WM_MOUSEMOVE, winapi::WM_RBUTTONUP);
    QCOMPARE(received.size(), std::size_t {1});
    QCOMPARE(received.front().first, winapi::WM_MOUSEMOVE);
    QCOMPARE(received.front().second, winapi::WM_LBUTTONDBLCLK);

    // A window without a handler and a handle never given receive nothing, and nothing fails.
    QWidget silent;
    toolkit.sendMessage(toolkit.addWindow(&silent), winapi::WM_MOUSEMOVE, 1);
    toolkit.sendMessage(4711, winapi::WM_MOUSEMOVE, 1);
}

void TestQtToolkit::cursorAndTrayCalls()
{
    qt::QtToolkit toolkit;
    qt::QtUserApi user(toolkit);
    QCursor::setPos(QPoint(123, 45));
    winapi::POINT cursor {};
    QCOMPARE(user.GetCursorPos(&cursor), 1);
    QCOMPARE(cursor.x, 123);
    QCOMPARE(cursor.y, 45);
    QCOMPARE(user.GetCursorPos(nullptr), 0);

    QWidget window;
    winapi::NOTIFYICONDATA icon {};
    icon.cbSize = sizeof(winapi::NOTIFYICONDATA);
    icon.hWnd = toolkit.addWindow(&window, [](std::uint32_t, std::int32_t) {});
    icon.uID = 1;
    icon.uFlags = winapi::NIF_MESSAGE | winapi::NIF_ICON | winapi::NIF_TIP;
    icon.uCallbackMessage = winapi::WM_MOUSEMOVE;
    icon.hIcon = toolkit.programIconHandle();
    QCOMPARE(user.Shell_NotifyIconA(winapi::NIM_ADD, nullptr), 0);
    // A structure of another size is refused, as is a null pointer. Both refusals must leave
    // nothing behind, or the proper NIM_ADD that follows would be turned down as a duplicate.
    winapi::NOTIFYICONDATA wrongSize = icon;
    wrongSize.cbSize = 12;
    QCOMPARE(user.Shell_NotifyIconA(winapi::NIM_ADD, &wrongSize), 0);
    QCOMPARE(user.Shell_NotifyIconA(winapi::NIM_ADD, &icon), 1);
    // One icon per window and id.
    QCOMPARE(user.Shell_NotifyIconA(winapi::NIM_ADD, &icon), 0);
    QCOMPARE(user.Shell_NotifyIconA(winapi::NIM_DELETE, &icon), 1);
    QCOMPARE(user.Shell_NotifyIconA(winapi::NIM_DELETE, &icon), 0);
    test::processDeletions();
}

void TestQtToolkit::timerTicksOnlyWhenEnabledWithAnInterval_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("ticks");
    QTest::newRow("enabled, 10 ms") << true << 10 << true;
    // Unlike a bare QTimer, for which 0 means firing at every turn of the loop, an interval of 0
    // here means that the timer does not run.
    QTest::newRow("enabled, interval 0") << true << 0 << false;
    QTest::newRow("disabled, 10 ms") << false << 10 << false;
}

// Against a timer that ticks beside it: by its twentieth tick, a 10 ms timer has ticked too.
void TestQtToolkit::timerTicksOnlyWhenEnabledWithAnInterval()
{
    QFETCH(bool, enabled);
    QFETCH(int, interval);
    QFETCH(bool, ticks);
    qt::QtTimerService service;
    int count = 0;
    int beside = 0;
    toolkit::Timer timer(service, [&count] { ++count; });
    // Never enabled explicitly, which works because a new timer is enabled from the start and
    // waits only for an interval.
    toolkit::Timer reference(service, [&beside] { ++beside; });
    timer.setEnabled(enabled);
    timer.setInterval(interval);
    reference.setInterval(10);
    // Asked before the event loop turns: the state follows from the two settings alone and does
    // not wait for a first tick.
    QCOMPARE(timer.ticking(), ticks);
    QTRY_VERIFY_WITH_TIMEOUT(beside >= 20, GenerousMs);
    QCOMPARE(count > 0, ticks);
}

// The next tick comes one whole interval after the interval is set again; precise timers
// never tick early, so the bound holds however busy the machine is.
void TestQtToolkit::settingTheIntervalRestartsTheCount()
{
    constexpr qint64 IntervalMs = 500;
    qt::QtTimerService service;
    QElapsedTimer clock;
    qint64 restartedAt = -1;
    qint64 firstTickAfter = -1;
    toolkit::Timer timer(service, [&] {
        if ((restartedAt >= 0) && (firstTickAfter < 0))
            firstTickAfter = clock.nsecsElapsed() - restartedAt;
    });
    clock.start();
    // Started at 0 ms and set again at about 200, the timer should tick at about 700, 500 after
    // the restart. Had setting the same value been ignored, the tick would come at 500, only about
    // 300 after it, and fail the bound.
    timer.setInterval(IntervalMs);
    QTest::qWait(200);
    // Read before the interval is set, so the measured time can only come out longer than the true
    // one, never shorter. While it is still negative the callback ignores ticks, which covers a
    // stall that lets the first count run out.
    restartedAt = clock.nsecsElapsed();
    timer.setInterval(IntervalMs);
    QTRY_VERIFY_WITH_TIMEOUT(firstTickAfter >= 0, GenerousMs);
    // In nanoseconds: 499 ms, or 499000000, which leaves one millisecond for timers that count in
    // whole ones.
    QVERIFY2(firstTickAfter >= (IntervalMs - 1) * 1000000, qPrintable(QString::number(firstTickAfter)));
}

// As a message box runs a nested event loop in a tick, the other timers go on ticking.
void TestQtToolkit::timersGoOnInsideANestedLoop()
{
    qt::QtToolkit toolkit;
    int inner = 0;
    int boxes = 0;
    int duringTheBox = 0;
    toolkit::Timer background(toolkit.timers(), [&] {
        ++inner;
        QWidget *box = QApplication::activeModalWidget();
        // Only ticks that find a box open are counted, and the tenth closes it. Ticks before and
        // after leave the count alone, so it must end at exactly 10.
        if ((box != nullptr) && (++duringTheBox == 10))
            box->close();
    });
    toolkit::Timer modal(toolkit.timers(), [&] {
        // The count goes up before the box opens, so a tick arriving during the box could not open
        // another. Waiting for a second tick also shows that this timer goes on after its callback
        // was held up.
        if (boxes++ == 0)
            toolkit.messageBox("Open while the timers go on", toolkit::MB_OK, "Vantrel");
    });
    // Should the ticks stop, the box still closes in the end.
    QTimer::singleShot(GenerousMs, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    background.setInterval(10);
    modal.setInterval(10);
    // Twice the limit, so that the fallback above can close a stuck box first and the test then
    // fails on its count instead of hanging.
    QTRY_VERIFY_WITH_TIMEOUT(boxes >= 2, 2 * GenerousMs);
    QCOMPARE(duringTheBox, 10);
}

void TestQtToolkit::aTickMayStopATimer_data()
{
    QTest::addColumn<bool>("itself");
    QTest::newRow("its own timer, disabled") << true;
    QTest::newRow("another due timer, destroyed") << false;
}

// A stopped timer's QTimer goes only once its own tick is over, and a timer destroyed by
// another's tick never ticks, though it was due in the same wake-up.
void TestQtToolkit::aTickMayStopATimer()
{
    QFETCH(bool, itself);
    qt::QtTimerService service;
    int ticks = 0;
    int victimTicks = 0;
    auto victim = std::make_unique<toolkit::Timer>(service, [&victimTicks] { ++victimTicks; });
    // Empty at first, because the callback refers to the very timer that is about to be created
    // with it.
    std::unique_ptr<toolkit::Timer> stopper;
    stopper = std::make_unique<toolkit::Timer>(service, [&] {
        ++ticks;
        if (itself)
            stopper->setEnabled(false);
        else
            victim.reset();
    });
    // The stopper is started first: it comes first in a wake-up they share.
    stopper->setInterval(10);
    victim->setInterval(10);
    int beside = 0;
    toolkit::Timer reference(service, [&beside] { ++beside; });
    reference.setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(beside >= 20, GenerousMs);
    // When the stopper disables itself, the victim is left alone and must go on ticking. When it
    // destroys the victim, the victim must not have ticked even once.
    QCOMPARE(victimTicks > 0, itself);
    // Disabled in its own tick, the stopper has ticked exactly once. In the other case it must
    // survive destroying its neighbour and tick on.
    if (itself)
        QCOMPARE(ticks, 1);
    else
        QVERIFY(ticks > 1);
}

// Two timers of one interval started one after the other tick, each time, in that order.
void TestQtToolkit::equalIntervalsTickInTheOrderStarted()
{
    qt::QtTimerService service;
    QByteArray order;
    toolkit::Timer first(service, [&order] { order += 'a'; });
    toolkit::Timer second(service, [&order] { order += 'b'; });
    first.setInterval(10);
    second.setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(order.size() >= 20, GenerousMs);
    // Both are stopped before the letters are read, so the record is complete and does not change.
    first.setEnabled(false);
    second.setEnabled(false);
    // Read in pairs, with an odd last letter left out: 21 letters give ten pairs, and the "a"
    // whose "b" had not come yet is not held against the order.
    for (qsizetype i = 0; i + 1 < order.size(); i += 2)
        QCOMPARE(order.mid(i, 2), QByteArray("ab"));
}

void TestQtToolkit::quitEndsTheEventLoopWithTheStatus()
{
    qt::QtToolkit toolkit;
    // Put off until the loop runs, since quitting before exec() has started has no effect. The
    // status 3 differs from the 0 of an ordinary quit, so it shows that the number is passed on.
    QTimer::singleShot(0, [&toolkit] { toolkit.quit(3); });
    QCOMPARE(QCoreApplication::exec(), 3);
}

// Makes the main function, which creates the application before the tests run. Because the class
// with Q_OBJECT is defined in a source file and not in a header, its generated code has to be
// included after it.
QTEST_MAIN(TestQtToolkit)
#include "tst_qt_toolkit.moc"
