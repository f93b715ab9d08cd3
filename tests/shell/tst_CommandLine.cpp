// The program's work without a window: --help, --version, --club-result and
// --copy-database, run as a script runs them, against the club database
// delivered beside the program, one on a server (--database) and clubs of
// the test's own.
#include "database/SchemaUpgrade.h"
#include "support/ClubRows.h"
#include "support/DeliveredDatabase.h"
#include "support/ServerClub.h"
#include <QProcess>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString said;
};

Run runProgram(const QStringList& arguments)
{
    QProcess program;
    program.setWorkingDirectory(QDir::tempPath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // no display needed, none given
    environment.remove(QStringLiteral("DISPLAY"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DURVEK_BIN_DIR "/durvek-club"), arguments);
    if (!program.waitForFinished(120000))
        return {};
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError())};
}

// The rows of a club database file, read on a connection of the test's own.
template <typename Work>
auto onClubFile(const QString& path, Work&& work)
{
    const QString name = QStringLiteral("test-club-file");
    struct Closing {
        QString name;
        ~Closing() { QSqlDatabase::removeDatabase(name); }
    } closing {name};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.open();
    auto result = work(db);
    db.close();
    db = QSqlDatabase();
    return result;
}

QString noClubResult(const QString& database)
{
    QStringList arguments{"--club-result", "1", "--date", "01-01-99", "--csv", "x.csv"};
    if (!database.isEmpty())
        arguments += QStringList{"--database", database};
    return runProgram(arguments).said;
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
        QTest::newRow("version") << QStringList {"--version"} << 0 << "durvek-club " DURVEK_VERSION "\n";
        QTest::newRow("help names the copy") << QStringList {"--help"} << 0 << "--copy-database FROM TO";
        QTest::newRow("incomplete") << QStringList {"--club-result", "1"} << 1 << "needs RACE --date";
        QTest::newRow("copy incomplete") << QStringList {"--copy-database", "x.db"} << 1 << "needs FROM TO";
        QTest::newRow("no result") << QStringList {"--club-result", "1", "--date", "01-01-99", "--csv", "x.csv"}
                                   << 1 << "No club result for race 1 on 01-01-99";
    }
    void answersWithoutOpeningAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, saying);
        const Run run = runProgram(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.said.contains(saying), qPrintable(run.said));
        QVERIFY(!QFile::exists(QDir::temp().filePath("x.csv")));
    }

    void movesAClubThereAndBackButNeverOverAClub_data()
    {
        QTest::addColumn<bool>("throughTheServer");
        QTest::newRow("through a file") << false;
        QTest::newRow("through the server") << true;
    }

    // A club file moved to another club database and from there into a new
    // file is the same row for row; a target that holds a club's data is
    // refused, and keeps it.
    void movesAClubThereAndBackButNeverOverAClub()
    {
        using namespace durvek;
        QFETCH(bool, throughTheServer);
        if (throughTheServer && qEnvironmentVariableIsEmpty("DURVEK_TEST_POSTGRESQL"))
            QSKIP("no PostgreSQL server: DURVEK_TEST_POSTGRESQL is not set (./test starts one)");
        QTemporaryDir dir;
        const QString club = dir.filePath(QStringLiteral("club.db"));
        testing::writeDeliveredDatabase(club);
        const QStringList original = onClubFile(club, [](const QSqlDatabase& db) {
            upgradeSchema(db);
            testing::fillEveryClubTable(db);
            return testing::clubRows(db);
        });
        const QString there = throughTheServer ? testing::emptyServerDatabase() : dir.filePath(QStringLiteral("there.db"));
        const QString back = dir.filePath(QStringLiteral("back.db"));

        Run run = runProgram({"--copy-database", club, there});
        QVERIFY2(run.exitCode == 0 && run.said.contains(QLatin1String("Copied 15 tables")), qPrintable(run.said));
        QVERIFY2(run.said.contains(QRegularExpression(QStringLiteral("\\bpigeons +2 rows"))), qPrintable(run.said));
        run = runProgram({"--copy-database", there, back});
        QVERIFY2(run.exitCode == 0, qPrintable(run.said));
        QCOMPARE(onClubFile(back, [](const QSqlDatabase& db) { return testing::clubRows(db); }), original);

        for (const QString& aClub : {there, club}) {
            run = runProgram({"--copy-database", back, aClub});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.said.contains(QLatin1String("holds a club's data already (2 fanciers, 2 pigeons)")),
                     qPrintable(run.said));
        }
        QCOMPARE(onClubFile(club, [](const QSqlDatabase& db) { return testing::clubRows(db); }), original);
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
