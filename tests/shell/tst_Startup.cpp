#include "ProgramFolder.h"
#include "common/AppState.h"
#include "common/TextCatalogue.h"
#include "database/ClubDatabase.h"
#include "shell/ClubDatabaseLocation.h"
#include "shell/RememberedServer.h"
#include "shell/Startup.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace durvek;
using namespace durvek::test;

namespace {

// Everything about the schema and the rows except the pigeon numbering.
QString schemaAndRows(const QSqlDatabase& db)
{
    QString text;
    QSqlQuery tables(db);
    tables.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name"));
    while (tables.next()) {
        const QString name = tables.value(0).toString();
        text += tables.value(1).toString() + u'\n';
        QSqlQuery rows(db);
        rows.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(name));
        while (rows.next()) {
            const QSqlRecord record = rows.record();
            for (int i = 0; i < record.count(); ++i) {
                const bool isNumbering = name.compare(QLatin1String("pigeons"), Qt::CaseInsensitive) == 0
                                      && record.fieldName(i).compare(QLatin1String("nr"), Qt::CaseInsensitive) == 0;
                if (!isNumbering)
                    text += record.value(i).toString() + u'|';
            }
            text += u'\n';
        }
    }
    return text;
}

bool hasColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    return db.record(table).indexOf(column) >= 0;
}

// Writes a file (and its folder); the location only looks at names and bytes.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        ClubDatabase::close();
    }

    // --database wins, then the server remembered for this user, then the
    // file beside the program; a password given in an address is not kept.
    void clubDatabaseIsChosenInOrder_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("fileInstead"); // offered when the chosen server fails
        const QString server = QStringLiteral("postgresql://club@db.example:5432/club");
        QTest::newRow("the file") << "" << "" << "/club/durvadm.db" << "";
        QTest::newRow("remembered") << "" << "postgresql://club:secret@db.example:5432/club" << server
                                    << "/club/durvadm.db";
        QTest::newRow("argument first") << "postgresql://other@db.example/club" << server
                                        << "postgresql://other@db.example/club" << "";
        QTest::newRow("a file as argument") << "/elsewhere/club.db" << server << "/elsewhere/club.db" << "";
    }

    void clubDatabaseIsChosenInOrder()
    {
        QFETCH(QString, argument);
        QFETCH(QString, remembered);
        QFETCH(QString, chosen);
        QFETCH(QString, fileInstead);
        rememberServer(remembered);
        QCOMPARE(chooseClubDatabase(QStringLiteral("/club"), argument).displayName(), QDir::toNativeSeparators(chosen));
        QCOMPARE(clubFileInsteadOfServer(QStringLiteral("/club"), argument).value_or(DatabaseLocation()).filePath(),
                 fileInstead);
        QVERIFY(!rememberedServer().contains(QLatin1String("secret")));
        rememberServer(QString());
    }

    // The start's backup holds the file as it was before the upgrade wrote to
    // it; when none can be made, start-up says why and goes on.
    void startBackupIsTakenBeforeTheUpgrade_data()
    {
        QTest::addColumn<bool>("folderBlocked");
        QTest::newRow("backup made") << false;
        QTest::newRow("no backup, start goes on") << true;
    }

    void startBackupIsTakenBeforeTheUpgrade()
    {
        QFETCH(bool, folderBlocked);
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        const QString backups = folder.path() + QStringLiteral("/backups");
        if (folderBlocked) {
            QFile blocker(backups);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }

        const QString problem = runStartup(folder.path());

        QVERIFY(ClubDatabase::get().isOpen());
        QCOMPARE(problem.isEmpty(), !folderBlocked);
        if (folderBlocked)
            return;
        const QStringList made = QDir(backups).entryList(QDir::Files);
        QCOMPARE(made.size(), 1);
        QVERIFY2(made.first().endsWith(QLatin1String(" start.db")), qPrintable(made.first()));
        QSqlDatabase backup = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("startbackup"));
        backup.setDatabaseName(QDir(backups).filePath(made.first()));
        QVERIFY(backup.open());
        QVERIFY(!hasColumn(backup, QStringLiteral("settings"), QStringLiteral("Converter")));
        backup.close();
        backup = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("startbackup"));
    }

    void upgradesTheDeliveredDatabaseAndFillsTheRunState()
    {
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        QSqlDatabase before = folder.inspect();
        QVERIFY(!hasColumn(before, QStringLiteral("settings"), QStringLiteral("Converter")));
        QVERIFY(!before.tables().contains(QStringLiteral("races"), Qt::CaseInsensitive));
        QVERIFY(exec(before, QStringLiteral("UPDATE settings SET com = 2, protocol = 1, Clubid = ' 4711 ', Club = 'De Snelle Duif'")));

        // Whatever a previous run left behind must not survive start-up.
        appState().currentFancierId = 42;
        appState().lastBandEntered = QStringLiteral("1234567890");
        appState().lastCode = appState().currentCode = QStringLiteral("ABCDEF0123");
        appState().languageRequestBytes[0] = 0;

        runStartup(folder.path());

        const AppState& state = appState();
        QCOMPARE(state.databasePath, folder.databasePath());
        QCOMPARE(state.decimalSeparator, localeDecimalSeparator());
        QCOMPARE(state.currentFancierId, 0);
        QCOMPARE(state.lastBandEntered, QStringLiteral("0000000000"));
        QCOMPARE(state.lastCode, QStringLiteral("0000000000"));
        QCOMPARE(state.currentCode, QStringLiteral("0000000000"));
        QCOMPARE(int(state.languageRequestBytes[0]), 32);
        QCOMPARE(int(state.languageRequestBytes[1]), 1);
        QCOMPARE(state.activeSettings.com, 2);
        QCOMPARE(state.activeSettings.protocol, 1);
        QCOMPARE(state.activeSettings.clubId, QStringLiteral("4711"));
        QCOMPARE(state.activeSettings.club, QStringLiteral("De Snelle Duif"));
        QVERIFY(!state.activeSettings.converter);
        QVERIFY(!state.activeSettings.sort);

        QSqlDatabase db = ClubDatabase::get();
        QVERIFY(db.isOpen());
        for (const char* column : {"Converter", "Sort", "Port1", "Port4"})
            QVERIFY2(hasColumn(db, QStringLiteral("settings"), QLatin1String(column)), column);
        QVERIFY(hasColumn(db, QStringLiteral("pigeons"), QStringLiteral("Nr")));
        QVERIFY(hasColumn(db, QStringLiteral("backup"), QStringLiteral("Nr")));
        QVERIFY(hasColumn(db, QStringLiteral("fanciers"), QStringLiteral("KXT")));
        QVERIFY(hasColumn(db, QStringLiteral("fanciers"), QStringLiteral("KYT")));
        QVERIFY(hasColumn(db, QStringLiteral("combine"), QStringLiteral("Naam")));
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM races")).toInt(), 25);
        QCOMPARE(scalar(db, QStringLiteral("SELECT afkort FROM races WHERE id = 25")).toString(), QStringLiteral("RA25"));
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM badges")).toInt(), 5);

        // The catalogue reads the club database that start-up opened.
        QCOMPARE(GetText(6), scalar(db, QStringLiteral("SELECT \"default\" FROM PcLanguage WHERE id = 6")).toString().trimmed());
    }

    void aSecondStartChangesNothingButTheNumbering()
    {
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        QSqlDatabase raw = folder.inspect();
        QVERIFY(exec(raw, QStringLiteral("INSERT INTO fanciers (Licence, Name) VALUES ('12345678', 'Jansen')")));
        const QString fancier = scalar(raw, QStringLiteral("SELECT max(id) FROM fanciers")).toString();
        for (const char* band : {"1000001", "1000002", "1000003"})
            QVERIFY(exec(raw, QStringLiteral("INSERT INTO pigeons (Fancier, country, Year, band) VALUES (%1, 'NL', '23', '%2')")
                                  .arg(fancier, QLatin1String(band))));

        runStartup(folder.path());
        const QString afterFirst = schemaAndRows(ClubDatabase::get());
        QCOMPARE(scalar(ClubDatabase::get(), QStringLiteral("SELECT group_concat(nr) FROM (SELECT nr FROM pigeons ORDER BY nr)")).toString(),
                 QStringLiteral("1,2,3"));

        runStartup(folder.path());
        QCOMPARE(schemaAndRows(ClubDatabase::get()), afterFirst);
        QCOMPARE(scalar(ClubDatabase::get(), QStringLiteral("SELECT group_concat(nr) FROM (SELECT nr FROM pigeons ORDER BY nr)")).toString(),
                 QStringLiteral("1,2,3"));
    }

    void aMissingFileIsNamedAndNeverCreated()
    {
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(QFile::remove(folder.databasePath()));
        try {
            runStartup(folder.path());
            QFAIL("start-up went on without a database");
        } catch (const DatabaseError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(folder.databasePath()), error.what());
        }
        QVERIFY(!QFile::exists(folder.databasePath()));
        QVERIFY(!ClubDatabase::get().isOpen());
    }

    void aDamagedFileIsRefusedBeforeAnyWrite_data()
    {
        QTest::addColumn<bool>("wholeFile");
        QTest::newRow("no database at all") << true;
        QTest::newRow("one damaged table page") << false;
    }

    // Start-up writes to the file at once (the upgrade fields); a damaged
    // file must be refused before that, so that a backup is all the club needs.
    void aDamagedFileIsRefusedBeforeAnyWrite()
    {
        QFETCH(bool, wholeFile);
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        qint64 offset = 0;
        qint64 length = 0;
        if (!wholeFile) {
            QSqlDatabase db = folder.inspect();
            length = scalar(db, QStringLiteral("PRAGMA page_size")).toLongLong();
            const qint64 page = scalar(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'PcLanguage'")).toLongLong();
            db.close();
            QVERIFY(page > 1);
            offset = (page - 1) * length;
        }
        QFile file(folder.databasePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (wholeFile) {
            QVERIFY(file.resize(0));
            length = 2400;
        }
        QVERIFY(file.seek(offset));
        const QByteArray text("these are the minutes of the last club meeting, not a database\n");
        file.write(text.repeated(int(length / text.size()) + 1).left(length));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
        file.close();

        try {
            runStartup(folder.path());
            QFAIL("start-up went on with a damaged file");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.kind(), DatabaseError::Kind::Corrupt);
            QCOMPARE(error.sentence(), QStringLiteral("The club database is damaged: restore a backup"));
            QVERIFY2(error.details().contains(folder.databasePath()), error.what());
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1), hash);
    }

    // Beside the program wins (the portable folder); an installed program
    // keeps the club database in the data folder, copied from the delivered
    // one on the first start only; a build tree without a delivered database
    // looks beside the program only, where a missing file is then reported.
    void theClubDatabaseIsFoundBesideTheProgramOrInTheDataFolder_data()
    {
        QTest::addColumn<bool>("besideProgram");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QByteArray>("inDataFolder");
        QTest::addColumn<bool>("usesDataFolder");
        QTest::addColumn<QByteArray>("inDataFolderAfter");
        QTest::newRow("beside the program wins") << true << true << QByteArray() << false << QByteArray();
        QTest::newRow("first start copies") << false << true << QByteArray() << true << QByteArray("delivered");
        QTest::newRow("later start keeps the club's") << false << true << QByteArray("club") << true << QByteArray("club");
        QTest::newRow("build tree: beside only") << false << false << QByteArray("club") << false << QByteArray("club");
    }

    void theClubDatabaseIsFoundBesideTheProgramOrInTheDataFolder()
    {
        QFETCH(bool, besideProgram);
        QFETCH(bool, delivered);
        QFETCH(QByteArray, inDataFolder);
        QFETCH(bool, usesDataFolder);
        QFETCH(QByteArray, inDataFolderAfter);
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("usr/bin"));
        const QString data = root.filePath(QStringLiteral("home/.local/share/durvek-club"));
        QVERIFY(QDir().mkpath(program));
        const ClubDatabaseLocation location(program, data);
        if (besideProgram)
            QVERIFY(writeFile(clubDatabasePath(program), "beside"));
        if (delivered)
            QVERIFY(writeFile(location.deliveredDatabase(), "delivered"));
        if (!inDataFolder.isEmpty())
            QVERIFY(writeFile(clubDatabasePath(data), inDataFolder));

        const ClubDatabaseLocation::Found found = location.find();
        QCOMPARE(found.folder, usesDataFolder ? data : program);
        QCOMPARE(found.copyProblem, QString());
        QCOMPARE(contentsOf(clubDatabasePath(data)), inDataFolderAfter);
        QCOMPARE(QDir(data).entryList(QDir::Files).size(), inDataFolderAfter.isEmpty() ? 0 : 1);
        QCOMPARE(QDir::cleanPath(location.deliveredDatabase()),
                 root.filePath(QStringLiteral("usr/share/durvek-club/durvadm.db")));
    }

    // A first start that cannot copy into the data folder (here a file stands
    // where its parent folder should be) says why, beside the missing file.
    void aFailedFirstStartCopySaysWhy()
    {
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("usr/bin"));
        const QString data = root.filePath(QStringLiteral("home/.local/share/durvek-club"));
        QVERIFY(QDir().mkpath(program));
        QVERIFY(writeFile(root.filePath(QStringLiteral("home/.local/share")), "not a folder"));
        const ClubDatabaseLocation location(program, data);
        QVERIFY(writeFile(location.deliveredDatabase(), "delivered"));

        const ClubDatabaseLocation::Found found = location.find();
        QCOMPARE(found.folder, data);
        QVERIFY2(found.copyProblem.contains(QDir::toNativeSeparators(data)), qPrintable(found.copyProblem));
        QVERIFY(!QFile::exists(clubDatabasePath(data)));
    }

    void aMissingUpgradeTableStopsStartUp_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("settings") << QStringLiteral("settings");
        QTest::newRow("pigeons") << QStringLiteral("pigeons");
        QTest::newRow("backup") << QStringLiteral("backup");
        QTest::newRow("fanciers") << QStringLiteral("fanciers");
    }

    void aMissingUpgradeTableStopsStartUp()
    {
        QFETCH(QString, table);
        ProgramFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(exec(folder.inspect(), QStringLiteral("DROP TABLE %1").arg(table)));
        try {
            runStartup(folder.path());
            QFAIL("start-up went on without a table the upgrade needs");
        } catch (const DatabaseError& error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.contains(folder.databasePath()), error.what());
            QVERIFY2(message.contains(table, Qt::CaseInsensitive), error.what());
        }
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_Startup.moc"
