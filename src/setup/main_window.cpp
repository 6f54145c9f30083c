#include "setup/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "setup/drive_list.h"
#include "setup/palette.h"
#include "shell/event_label.h"
#include "shell/frame_watch.h"
#include "shell/program.h"
#include "shell/twips.h"
#include "winapi/desktop_api.h"
#include "winapi/system_api.h"

namespace vantrel::setup
{
    namespace
    {
        constexpr int ClientWidthTwips = 3855;
        constexpr int ClientHeightTwips = 2445;
        constexpr int WhitePalette = 15;
        constexpr int BluePalette = 9;

        const QString MegaBytes = QStringLiteral("MegaBytes");
        const QString KiloBytes = QStringLiteral("KiloBytes");
        const QString Bytes = QStringLiteral("Bytes");
    }

    Main::Main(shell::Program &program)
        : m_program {program}
        , Timer4 {[this] { Timer4_Timer(); }}
        , Timer3 {[this] { Timer3_Timer(); }}
        , Timer2 {[this] { Timer2_Timer(); }}
        , Timer1 {[this] { Timer1_Timer(); }}
    {
        setObjectName(QStringLiteral("Main"));
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                       | Qt::MSWindowsFixedSizeDialogHint);
        setWindowTitle(QStringLiteral("Vantrel - Setup"));
        setWindowIcon(QIcon(QStringLiteral(":/vantrel/icon32.png")));
        setFont(shell::arialFont(6));
        createControls();
    }

    Main::~Main() = default;

    void Main::createControls()
    {
        const winapi::ScreenMetrics screen = m_program.desktop().screen();
        const auto place = [&screen](QWidget *control, int left, int top, int width, int height) {
            control->setGeometry(shell::twipsRect(left, top, width, height, screen.twipsPerPixelX
                    , screen.twipsPerPixelY));
        };
        setFixedSize(shell::twipsToPixels(ClientWidthTwips, screen.twipsPerPixelX)
                , shell::twipsToPixels(ClientHeightTwips, screen.twipsPerPixelY));

        const auto makeLabel = [this](const QString &name, const QString &text, double pointSize) {
            auto *label = new QLabel(text, this);
            label->setObjectName(name);
            label->setTextFormat(Qt::PlainText);
            label->setFont(shell::arialFont(pointSize));
            return label;
        };
        const auto makeOption = [this](const QString &name, const QString &text) {
            auto *option = new QRadioButton(text, this);
            option->setObjectName(name);
            option->setAutoExclusive(false);
            option->setFocusPolicy(Qt::NoFocus);
            option->setFont(shell::msSansSerifFont(8.25));
            return option;
        };

        Combo1 = new QComboBox(this);
        Combo1->setObjectName(QStringLiteral("Combo1"));
        Combo1->setFont(shell::arialFont(8.25));
        Combo1->setAccessibleName(QStringLiteral("Unit"));
        // On Linux a list's accessible name is its current entry: the description says what it is.
        Combo1->setAccessibleDescription(QStringLiteral("Unit of the free-space line"));
        place(Combo1, 2040, 120, 1695, 330);

        Command1 = new QPushButton(QStringLiteral("Close"), this);
        Command1->setObjectName(QStringLiteral("Command1"));
        Command1->setFont(shell::arialFont(8.25));
        place(Command1, 3120, 2040, 735, 375);

        Option3 = makeOption(QStringLiteral("Option3"), QStringLiteral("Bytes"));
        place(Option3, 3000, 3360, 735, 375);

        Drive1 = new DriveList(m_program.system(), this);
        Drive1->setObjectName(QStringLiteral("Drive1"));
        Drive1->setFont(shell::msSansSerifFont(8.25));
        Drive1->setAccessibleName(QStringLiteral("Drive"));
        Drive1->setAccessibleDescription(QStringLiteral("Drive to watch"));
        place(Drive1, 120, 120, 1575, 315);

        Option2 = makeOption(QStringLiteral("Option2"), QStringLiteral("KB"));
        place(Option2, 2400, 3360, 735, 375);
        Option1 = makeOption(QStringLiteral("Option1"), QStringLiteral("MB"));
        place(Option1, 1800, 3360, 855, 375);

        Combo2 = new QComboBox(this);
        Combo2->setObjectName(QStringLiteral("Combo2"));
        Combo2->setFont(shell::arialFont(8.25));
        Combo2->setAccessibleName(QStringLiteral("Background Colour"));
        place(Combo2, 120, 840, 1695, 330);

        Line1 = new QFrame(this);
        Line1->setObjectName(QStringLiteral("Line1"));
        Line1->setFrameShape(QFrame::HLine);
        Line1->setFrameShadow(QFrame::Sunken);
        Line1->setLineWidth(1);
        Line1->setAccessibleName(QStringLiteral("Rule"));
        const QRect rule = shell::twipsRect(0, 1920, 3840, 0, screen.twipsPerPixelX, screen.twipsPerPixelY);
        Line1->setGeometry(rule.x(), rule.y() - 1, rule.width(), 2);

        Image1 = new shell::EventLabel(this, QStringLiteral("Image1"));
        Image1->setPixmap(QIcon(QStringLiteral(":/vantrel/icon32.png")).pixmap(32, 32));
        Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Image1->setAccessibleName(QStringLiteral("About Vantrel"));
        Image1->setAccessibleDescription(QStringLiteral("Opens the About window"));
        Image1->setCursor(Qt::PointingHandCursor);
        place(Image1, 0, 1920, 480, 480);

        Label5 = makeLabel(QStringLiteral("Label5"), QStringLiteral("Freeware by Orvik, 2026."), 8.25);
        Label5->setWordWrap(true);
        place(Label5, 600, 2040, 2415, 495);

        Label4 = makeLabel(QStringLiteral("Label4"), QStringLiteral("Sample"), 9.75);
        Label4->setAlignment(Qt::AlignCenter);
        Label4->setAutoFillBackground(true);
        Label4->setAccessibleName(QStringLiteral("Sample"));
        Label4->setAccessibleDescription(QStringLiteral("Preview of the readout's colours"));
        {
            QPalette colours = Label4->palette();
            colours.setColor(QPalette::Window, palette().color(QPalette::Base));
            colours.setColor(QPalette::WindowText, palette().color(QPalette::Text));
            Label4->setPalette(colours);
        }
        m_sampleTextColor = Label4->palette().color(QPalette::WindowText);
        place(Label4, 960, 1440, 1815, 255);

        Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("Font Colour"), 8.25);
        place(Label3, 2160, 600, 975, 255);

        Slider1 = new QSlider(Qt::Horizontal, this);
        Slider1->setObjectName(QStringLiteral("Slider1"));
        Slider1->setRange(0, PaletteSize - 1);
        Slider1->setSingleStep(1);
        Slider1->setPageStep(5);
        Slider1->setValue(0);
        Slider1->setAccessibleName(QStringLiteral("Font Colour"));
        place(Slider1, 2040, 840, 1695, 255);

        Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("Background Colour"), 8.25);
        place(Label2, 120, 600, 1575, 255);

        Label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("Calcuting..."), 6);
        place(Label1, 2640, 3000, 2055, 135);

        Label2->setBuddy(Combo2);
        Label3->setBuddy(Slider1);
        setTabOrder(Drive1, Command1);
        setTabOrder(Command1, Combo1);
        setTabOrder(Combo1, Combo2);
        setTabOrder(Combo2, Slider1);

        connect(Combo1, &QComboBox::currentIndexChanged, this, &Main::Combo1_Click);
        connect(Combo2, &QComboBox::currentIndexChanged, this, &Main::Combo2_Click);
        connect(Slider1, &QSlider::valueChanged, this, &Main::Slider1_Change);
        connect(Command1, &QPushButton::clicked, this, &Main::Command1_Click);
        connect(Image1, &shell::EventLabel::clicked, this, &Main::Image1_Click);
        connect(Option1, &QRadioButton::toggled, this, [this](bool on) { if (on) Option1_Click(); });
        connect(Option2, &QRadioButton::toggled, this, [this](bool on) { if (on) Option2_Click(); });
        connect(Option3, &QRadioButton::toggled, this, [this](bool on) { if (on) Option3_Click(); });
    }

    void Main::Form_Load()
    {
        centre();
        Combo1->addItems({MegaBytes, KiloBytes, Bytes});
        Combo1->setCurrentIndex(0);
        Combo2->addItems({QStringLiteral("White"), QStringLiteral("Blue")});
        Combo2->setCurrentIndex(0);
        Drive1->fill();
        Timer4.setInterval(1000);
        m_program.showShow1();
    }

    void Main::centre()
    {
        const winapi::ScreenMetrics screen = m_program.desktop().screen();
        const QSize outer = frameGeometry().size();
        const int top = (screen.heightTwips - outer.height() * screen.twipsPerPixelY) / 2;
        const int left = (screen.widthTwips - outer.width() * screen.twipsPerPixelX) / 2;
        move(shell::twipsToPixels(left, screen.twipsPerPixelX), shell::twipsToPixels(top, screen.twipsPerPixelY));
    }

    bool Main::event(QEvent *event)
    {
        const bool handled = QWidget::event(event);
        if (m_frameWatch.frameBecameKnown(*this, *event))
            centre();
        return handled;
    }

    void Main::closeEvent(QCloseEvent *event)
    {
        // The setup window stays loaded for the whole run: its title bar's close hides it.
        event->ignore();
        hide();
    }

    QColor Main::sampleTextColor() const
    {
        return m_sampleTextColor;
    }

    QString Main::backgroundChoice() const
    {
        return Combo2->currentText();
    }

    QString Main::unitChoice() const
    {
        return Combo1->currentText();
    }

    int Main::colourSliderPosition() const
    {
        return Slider1->value();
    }

    void Main::selectOption(int number)
    {
        switch (number)
        {
        case 1:
            Option1->setChecked(true);
            break;
        case 2:
            Option2->setChecked(true);
            break;
        case 3:
            Option3->setChecked(true);
            break;
        default:
            break;
        }
    }

    void Main::Combo1_Click()
    {
        Label1->setText(Combo1->currentText());
    }

    void Main::Combo2_Click()
    {
        QPalette colours = Label4->palette();
        if (Combo2->currentText() == QLatin1String("White"))
            colours.setColor(QPalette::Window, paletteColour(WhitePalette));
        if (Combo2->currentText() == QLatin1String("Blue"))
            colours.setColor(QPalette::Window, paletteColour(BluePalette));
        Label4->setPalette(colours);
    }

    void Main::Slider1_Change()
    {
        m_sampleTextColor = paletteColour(Slider1->value());
        QPalette colours = Label4->palette();
        colours.setColor(QPalette::WindowText, m_sampleTextColor);
        Label4->setPalette(colours);
    }

    void Main::Command1_Click()
    {
        hide();
        m_program.showShow1();
    }

    void Main::Image1_Click()
    {
        m_program.showAboutOrvik();
    }

    void Main::Option1_Click()
    {
        Option2->setChecked(false);
        Option3->setChecked(false);
        Timer1.setEnabled(false);
        Timer2.setEnabled(false);
        Timer3.setEnabled(true);
        Timer3.setInterval(measure::unitInfo(measure::Unit::MegaBytes).intervalMs);
        Label1->setText(MegaBytes);
    }

    void Main::Option2_Click()
    {
        Option1->setChecked(false);
        Option3->setChecked(false);
        Timer1.setEnabled(false);
        Timer3.setEnabled(false);
        Timer2.setEnabled(true);
        Timer2.setInterval(measure::unitInfo(measure::Unit::KiloBytes).intervalMs);
        Label1->setText(KiloBytes);
    }

    void Main::Option3_Click()
    {
        Option2->setChecked(false);
        Option1->setChecked(false);
        Timer3.setEnabled(false);
        Timer2.setEnabled(false);
        Timer1.setEnabled(true);
        Timer1.setInterval(measure::unitInfo(measure::Unit::Bytes).intervalMs);
        Label1->setText(Bytes);
    }

    void Main::Timer4_Timer()
    {
        Combo1->setCurrentText(Label1->text());
        if (Label1->text() == KiloBytes)
            Option2->setChecked(true);
        if (Label1->text() == Bytes)
            Option3->setChecked(true);
        if (Label1->text() == MegaBytes)
            Option1->setChecked(true);
        if (Option2->isChecked())
            Label1->setText(KiloBytes);
        if (Option3->isChecked())
            Label1->setText(Bytes);
        if (Option1->isChecked())
            Label1->setText(MegaBytes);
    }

    void Main::Timer1_Timer()
    {
        measure(measure::Unit::Bytes);
    }

    void Main::Timer2_Timer()
    {
        measure(measure::Unit::KiloBytes);
    }

    void Main::Timer3_Timer()
    {
        measure(measure::Unit::MegaBytes);
    }

    void Main::measure(measure::Unit unit)
    {
        // A tick that comes while the error box is open waits for the box to close.
        if (m_errorBoxOpen)
            return;
        const measure::Measurement result = measure::measureFreeSpace(unit, Drive1->selectedEntry()
                , m_program.system(), m_program.separators());
        switch (result.outcome)
        {
        case measure::Measurement::Outcome::Line:
            setWindowTitle(QString::fromStdString(result.line));
            break;
        case measure::Measurement::Outcome::Pending:
            break;
        case measure::Measurement::Outcome::Failed:
            errorPath();
            break;
        }
    }

    void Main::errorPath()
    {
        winapi::DesktopApi &desktop = m_program.desktop();
        desktop.beep();
        m_errorBoxOpen = true;
        const int answer = desktop.messageBox(QStringLiteral("Make sure the disk in the drive.")
                , winapi::MB_ICONSTOP | winapi::MB_RETRYCANCEL, QStringLiteral("Error"));
        m_errorBoxOpen = false;
        if (answer == winapi::IDCANCEL)
            m_program.end();
    }
}
