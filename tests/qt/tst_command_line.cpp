// The Linux program's command line: what each set of arguments asks for.

#include <vector>

#include <QTest>

#include "qt/command_line.h"
#include "version.h"

// Works from a table: arguments_data() gives one argument list per row, and QtTest calls
// arguments() once for each row, which fetches the columns by name.
class TestCommandLine final : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
};

void TestCommandLine::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("run");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("saying");
    // Built from the Version constant, so a new version number needs no change here. The row asks
    // for the whole line, newline included.
    const QString version = QStringLiteral("vantrel %1\n").arg(QLatin1String(vantrel::Version));
    QTest::newRow("none") << QStringList() << true << 0 << QString();
    QTest::newRow("--help") << QStringList {"--help"} << false << 0 << "Usage: vantrel";
    QTest::newRow("-h") << QStringList {"-h"} << false << 0 << "Usage: vantrel";
    QTest::newRow("--version") << QStringList {"--version"} << false << 0 << version;
    // The order of the two options does not decide: --version comes first, yet the usage text is
    // expected.
    QTest::newRow("help wins over version") << QStringList {"--version", "--help"} << false << 0 << "Usage:";
    QTest::newRow("an unknown option") << QStringList {"--verbose"} << false << 2 << "unknown option '--verbose'";
    QTest::newRow("an unknown short option") << QStringList {"-x"} << false << 2 << "unknown option '-x'";
    // An unknown option is refused with status 2 even behind --help, so the parser may not stop at
    // the first option it knows.
    QTest::newRow("an unknown option after --help")
            << QStringList {"--help", "--bogus"} << false << 2 << "unknown option '--bogus'";
    QTest::newRow("a word") << QStringList {"start"} << false << 2 << "unexpected argument 'start'";
    // A dash with nothing after it counts as a word, so the refusal speaks of an argument and not
    // of an option.
    QTest::newRow("a lone dash") << QStringList {"-"} << false << 2 << "unexpected argument '-'";
    QTest::newRow("an empty word") << QStringList {""} << false << 2 << "unexpected argument ''";
    QTest::newRow("an option's value with =") << QStringList {"--help=yes"} << false << 2 << "unknown option";
}

void TestCommandLine::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, run);
    QFETCH(int, status);
    QFETCH(QString, saying);
    // Owns the UTF-8 bytes that the pointers below refer to, so it must outlive the parse call. No
    // program name is put in front: the "none" row passes an empty vector.
    std::vector<QByteArray> words;
    for (const QString &argument : arguments)
        words.push_back(argument.toUtf8());
    std::vector<const char *> pointers;
    for (const QByteArray &word : words)
        pointers.push_back(word.constData());

    const vantrel::qt::CommandLine result = vantrel::qt::parseCommandLine(pointers);
    QCOMPARE(result.run, run);
    QCOMPARE(result.status, status);
    const QString text = QString::fromStdString(result.text);
    if (run)
        QVERIFY(text.isEmpty());
    else
        QVERIFY2(text.contains(saying), qPrintable(text));
    // A refusal says where to read more; every text ends its last line.
    if (status == 2)
        QVERIFY(text.contains("vantrel --help"));
    if (!run)
        QVERIFY(text.endsWith('\n'));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
