// The program's work without a window: --help and --club-result, run as a
// script runs them, against the club database delivered beside the program
// or one on a server (--database).
#include "support/ServerClub.h"
#include <QProcess>
#include <QtTest>

namespace {

QString noClubResult(const QString& database)
{
    QStringList arguments{"--club-result", "1", "--date", "01-01-99", "--csv", "x.csv"};
    if (!database.isEmpty())
        arguments += QStringList{"--database", database};
    QProcess program;
    program.setWorkingDirectory(QDir::tempPath());
    program.start(QStringLiteral(DURVEK_BIN_DIR "/durvek-club"), arguments);
    program.waitForFinished(30000);
    return QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutOpeningAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("saying");
        QTest::newRow("help") << QStringList {"--help"} << 0 << "--club-result RACE --date DD-MM-YY --csv FILE";
        QTest::newRow("incomplete") << QStringList {"--club-result", "1"} << 1 << "needs RACE --date";
        QTest::newRow("no result") << QStringList {"--club-result", "1", "--date", "01-01-99", "--csv", "x.csv"}
                                   << 1 << "No club result for race 1 on 01-01-99";
    }
    void answersWithoutOpeningAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, saying);
        QProcess program;
        program.setWorkingDirectory(QDir::tempPath());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // no display needed, none given
        environment.remove(QStringLiteral("DISPLAY"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(DURVEK_BIN_DIR "/durvek-club"), arguments);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), exitCode);
        const QString said = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        QVERIFY2(said.contains(saying), qPrintable(said));
        QVERIFY(!QFile::exists(QDir::temp().filePath("x.csv")));
    }

    // An empty server database is laid out and brought up to date at the
    // first start, without a window; a server that is not there is told.
    void worksOnAServerDatabase()
    {
        const QString unreachable = noClubResult("postgresql://club:secret@localhost/club?host=/nonexistent");
        QVERIFY2(unreachable.contains("check the server's address") && !unreachable.contains("secret"),
                 qPrintable(unreachable));
        if (qEnvironmentVariableIsEmpty("DURVEK_TEST_POSTGRESQL"))
            QSKIP("no PostgreSQL server: DURVEK_TEST_POSTGRESQL is not set (./test starts one)");
        const QString said = noClubResult(durvek::testing::emptyServerDatabase());
        QVERIFY2(said.contains("No club result for race 1 on 01-01-99"), qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
