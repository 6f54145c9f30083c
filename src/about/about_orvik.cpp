#include "about/about_orvik.h"

#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

#include "about/picture.h"
#include "about/system_report.h"
#include "setup/main_window.h"
#include "shell/event_label.h"
#include "shell/program.h"
#include "shell/twips.h"
#include "winapi/desktop_api.h"

namespace vantrel::about
{
    namespace
    {
        constexpr int ClientWidthTwips = 3060;
        constexpr int ClientHeightTwips = 4335;
        constexpr QSize LogoSize {157, 89};
        constexpr QSize PhotoSize {150, 89};
        constexpr int RevealSliderPosition = 15;

        const QString RevealUnit = QStringLiteral("Bytes");

        const QString DistributionNotice = QStringLiteral(
                "Vantrel is freeware: you may use it, copy it and give it away free of charge, as long as it is "
                "passed on whole and unchanged and nothing is asked for it.");
        const QString MakerNotice = QStringLiteral("Vantrel Copyright (c) 2026 Orvik. All rights reserved.");

        // The makers' note, its lines separated by CR LF.
        const QString MakersNote = QStringLiteral(
                "You Finally Made It !!!\r\n"
                "\r\n"
                "The photograph above shows the faces of the two people behind Orvik.\r\n"
                "\r\n"
                "Oren (on the left, the one with the glasses):\r\n"
                "Thank you very much for using our programs! There are many more of them on the way, and we do "
                "hope that this one turns out to be useful to you. Goodbye for now!\r\n"
                "\r\n"
                "Vikram (on the right, the one in the green shirt):\r\n"
                "The two of us have been writing programs together for two years now. Before that we wrote lots "
                "and lots of DOS programs, and when the world turned to Windows, so did we.\r\n"
                "\r\n"
                "Why Orvik? It was Vikram who picked the name: it is made of the first letters of our two names, "
                "OR from Oren and VIK from Vikram.\r\n"
                "\r\n"
                "And you already know how to reach us: just drop us a line by e-mail.");

        QIcon programIcon()
        {
            QIcon icon;
            icon.addFile(QStringLiteral(":/vantrel/icon32.png"), QSize(32, 32));
            icon.addFile(QStringLiteral(":/vantrel/icon32@2x.png"), QSize(64, 64));
            return icon;
        }

        // The text of a label as lines, for a screen reader.
        QString asLines(QString text)
        {
            text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
            return text.trimmed();
        }
    }

    AboutOrvik::AboutOrvik(shell::Program &program)
        : m_program {program}
    {
        setObjectName(QStringLiteral("AboutOrvik"));
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                       | Qt::MSWindowsFixedSizeDialogHint);
        setWindowTitle(QStringLiteral("About Vantrel!"));
        setWindowIcon(programIcon());
        // The window's own font, the labels' default: a plain 8 pt sans.
        setFont(shell::msSansSerifFont(8.25));
        setMouseTracking(true);
        createControls();
    }

    AboutOrvik::~AboutOrvik() = default;

    void AboutOrvik::createControls()
    {
        const winapi::ScreenMetrics screen = m_program.desktop().screen();
        const auto place = [&screen](QWidget *control, int left, int top, int width, int height) {
            control->setGeometry(shell::twipsRect(left, top, width, height, screen.twipsPerPixelX
                    , screen.twipsPerPixelY));
        };
        const auto makeRule = [this, &screen](const QString &name, const QString &description, int top) {
            auto *rule = new QFrame(this);
            rule->setObjectName(name);
            rule->setAccessibleName(description);
            rule->setFrameShape(QFrame::HLine);
            rule->setFrameShadow(QFrame::Sunken);
            rule->setLineWidth(1);
            // A rule has no events of its own: the pointer over it is over the background.
            rule->setAttribute(Qt::WA_TransparentForMouseEvents);
            const QRect line = shell::twipsRect(0, top, 3000, 0, screen.twipsPerPixelX, screen.twipsPerPixelY);
            rule->setGeometry(line.x(), line.y() - 1, line.width(), 2);
            return rule;
        };
        const auto makeLabel = [this](const QString &name, const QString &text) {
            auto *label = new shell::EventLabel(this, name);
            label->setText(text);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->setWordWrap(true);
            return label;
        };
        const auto makeButton = [this](const QString &name, const QString &text) {
            auto *button = new QPushButton(text, this);
            button->setObjectName(name);
            // Moves over a button, even with a mouse button held, never reach the window.
            button->setAttribute(Qt::WA_NoMousePropagation);
            return button;
        };
        setFixedSize(shell::twipsToPixels(ClientWidthTwips, screen.twipsPerPixelX)
                , shell::twipsToPixels(ClientHeightTwips, screen.twipsPerPixelY));

        // Created from the bottom of the stacking order up: a later sibling lies above.
        Image1 = new shell::EventLabel(this, QStringLiteral("Image1"));
        Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Image1->setAccessibleName(QStringLiteral("Orvik logo"));
        place(Image1, 360, 120, 2355, 1335);

        Image2 = new shell::EventLabel(this, QStringLiteral("Image2"));
        Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Image2->setAccessibleName(QStringLiteral("Photograph of the makers"));
        Image2->setVisible(false);
        place(Image2, 360, 120, 2250, 1335);
        loadPictures();

        Label4 = makeLabel(QStringLiteral("Label4"), QString());
        Label4->setAccessibleName(QStringLiteral("System report"));
        place(Label4, 120, 2880, 2775, 855);

        Line1 = makeRule(QStringLiteral("Line1"), QStringLiteral("Upper rule"), 2760);
        Line2 = makeRule(QStringLiteral("Line2"), QStringLiteral("Lower rule"), 3840);

        Label2 = makeLabel(QStringLiteral("Label2"), MakerNotice);
        Label2->setFont(shell::arialFont(6.75));
        place(Label2, 120, 3960, 1815, 375);

        Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("OK"));
        Label3->setWordWrap(false);
        Label3->setFrameStyle(QFrame::Box | QFrame::Plain);
        Label3->setLineWidth(1);
        Label3->setIndent(0);
        place(Label3, 2160, 3960, 735, 255);

        Label1 = makeLabel(QStringLiteral("Label1"), DistributionNotice);
        Label1->setFont(shell::arialFont(9));
        place(Label1, 120, 1440, 2775, 1215);

        Text1 = new QPlainTextEdit(this);
        Text1->setObjectName(QStringLiteral("Text1"));
        Text1->setAccessibleName(QStringLiteral("Makers' note"));
        Text1->setPlainText(MakersNote);
        Text1->setReadOnly(true);
        Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        Text1->setFocusPolicy(Qt::StrongFocus);
        Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Text1->setAttribute(Qt::WA_NoMousePropagation);   // moves over the note change nothing
        Text1->setVisible(false);
        place(Text1, 120, 1440, 2775, 1215);

        Command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("Command1"));
        Command1->setAccessibleName(QStringLiteral("Show system report"));
        // Enter clicks the focused button here too, outside a dialog.
        Command1->setAutoDefault(true);
        place(Command1, 0, 5040, 495, 255);

        Command2 = makeButton(QStringLiteral("Command2"), QStringLiteral("OK"));
        place(Command2, 2160, 3960, 735, 255);

        setTabOrder(Command1, Command2);
        setTabOrder(Command2, Text1);

        connect(Label1, &shell::EventLabel::moved, this, &AboutOrvik::Form_MouseMove);
        connect(Label2, &shell::EventLabel::moved, this, &AboutOrvik::Form_MouseMove);
        connect(Label4, &shell::EventLabel::moved, this, &AboutOrvik::Form_MouseMove);
        connect(Image1, &shell::EventLabel::moved, this, &AboutOrvik::Form_MouseMove);
        connect(Label3, &shell::EventLabel::moved, this, &AboutOrvik::Label3_MouseMove);
        connect(Command2, &QPushButton::clicked, this, &AboutOrvik::Command2_Click);
        connect(Command1, &QPushButton::clicked, this, &AboutOrvik::Command1_Click);
        connect(Image1, &shell::EventLabel::clicked, this, &AboutOrvik::Image1_Click);
        connect(Image2, &shell::EventLabel::clicked, this, &AboutOrvik::Image2_Click);
    }

    void AboutOrvik::loadPictures()
    {
        const qreal ratio = devicePixelRatioF();
        Image1->setPixmap(loadPicture(QStringLiteral("logo"), LogoSize, ratio));
        Image2->setPixmap(loadPicture(QStringLiteral("photo"), PhotoSize, ratio));
    }

    void AboutOrvik::Form_Load()
    {
        Command2->setVisible(false);
        centre();
        show();
        Command1->setFocus();
        activateWindow();
        // A screen with another pixel ratio wants the pictures at that ratio.
        if (QWindow *window = windowHandle())
            connect(window, &QWindow::screenChanged, this, &AboutOrvik::loadPictures);
    }

    void AboutOrvik::Form_Unload()
    {
        hide();
    }

    void AboutOrvik::showWindow()
    {
        show();
        raise();
        activateWindow();
    }

    void AboutOrvik::centre()
    {
        // Whole twips, halved toward zero; the top is set first, then the left.
        const winapi::ScreenMetrics screen = m_program.desktop().screen();
        const QSize outer = frameGeometry().size();
        const int top = (screen.heightTwips - outer.height() * screen.twipsPerPixelY) / 2;
        move(pos().x(), shell::twipsToPixels(top, screen.twipsPerPixelY));
        const int left = (screen.widthTwips - outer.width() * screen.twipsPerPixelX) / 2;
        move(shell::twipsToPixels(left, screen.twipsPerPixelX), pos().y());
    }

    bool AboutOrvik::event(QEvent *event)
    {
        // The window is gone once its deferred deletion has been handled.
        if (event->type() == QEvent::DeferredDelete)
            return QWidget::event(event);
        const bool handled = QWidget::event(event);
        if (m_frameWatch.frameBecameKnown(*this, *event))
            centre();
        return handled;
    }

    void AboutOrvik::closeEvent(QCloseEvent *event)
    {
        // The title bar's close unloads the window, as the OK button does.
        event->accept();
        if (m_program.aboutOrvik() == this)
            m_program.unloadAboutOrvik();
    }

    void AboutOrvik::mouseMoveEvent(QMouseEvent *event)
    {
        event->accept();
        Form_MouseMove();
    }

    void AboutOrvik::Form_MouseMove()
    {
        Command2->setVisible(false);
    }

    void AboutOrvik::Label3_MouseMove()
    {
        Command2->setVisible(true);
    }

    void AboutOrvik::Command2_Click()
    {
        m_program.unloadAboutOrvik();
    }

    void AboutOrvik::Command1_Click()
    {
        Label4->setText(QString::fromStdString(buildSystemReport(m_program.system())));
        Label4->setAccessibleDescription(asLines(Label4->text()));
    }

    void AboutOrvik::Image1_Click()
    {
        if (m_program.main().unitChoice() != RevealUnit)
            return;
        if (m_program.main().colourSliderPosition() != RevealSliderPosition)
            return;
        Image2->setVisible(true);
    }

    void AboutOrvik::Image2_Click()
    {
        Text1->setVisible(true);
    }
}
