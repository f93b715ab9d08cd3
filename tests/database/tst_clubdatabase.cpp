// Opening the club database: only an existing database file is accepted, and
// the program never creates one. On a server, an empty database is laid out
// as the delivered file and one of another program is refused.
#include "support/DeliveredDatabase.h"
#include "database/ClubDatabase.h"
#include "database/CatalogueUpgrade.h"
#include "database/FieldWidths.h"
#include "database/ServerLayout.h"
#include "database/SqlUtil.h"
#include <QDir>
#include <functional>
#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

using namespace durvek;

class TestClubDatabase : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        const QByteArray test(QTest::currentTestFunction());
        if (test.startsWith("either"))
            return;
        const bool aboutTheServer = test.startsWith("server");
        if (aboutTheServer != testing::onServer())
            QSKIP(aboutTheServer ? "about a server database" : "about the SQLite file");
    }

    void cleanup() { ClubDatabase::close(); }

    void serverDatabaseEmptyIsLaidOutAsDelivered()
    {
        const QStringList contents{
            QStringLiteral("SELECT id, \"default\", other FROM PcLanguage ORDER BY id"),
            QStringLiteral("SELECT id, \"default\", other, spaans FROM language ORDER BY id"),
            QStringLiteral("SELECT com, protocol, Clubid, Club FROM settings"),
            QStringLiteral("SELECT count(*) FROM fanciers"),
        };
        QList<QStringList> delivered;
        QHash<QString, int> widths;
        {
            QTemporaryDir dir;
            const QSqlDatabase file = testing::openDeliveredDatabase(dir.path(), testing::Engine::Sqlite);
            for (const QString& sql : contents)
                delivered.append(testing::rows(file, sql));
            widths = textFieldWidths(file, QStringLiteral("fanciers"));
        }
        NoPasswordSource noPassword;
        const QSqlDatabase db = ClubDatabase::open(DatabaseLocation::fromArgument(testing::emptyServerDatabase()), noPassword);
        layOutServerDatabase(db);
        for (qsizetype i = 0; i < contents.size(); ++i)
            QCOMPARE(testing::rows(db, contents.at(i)), delivered.at(i));
        QVERIFY(delivered.first().contains(QStringLiteral("310|%1|").arg(CatalogueBaseText(310))));
        QCOMPARE(columnNames(db, QStringLiteral("pigeons")).size(), 10);
        QCOMPARE(textFieldWidths(db, QStringLiteral("fanciers")), widths);
        // rowid is the fancier's id, as in SQLite; texts sort bytewise.
        testing::exec(db, QStringLiteral("INSERT INTO fanciers (Name) VALUES ('b'), ('B'), ('a')"));
        QCOMPARE(testing::rows(db, QStringLiteral("SELECT Name FROM fanciers WHERE rowid = id ORDER BY Name")),
                 QStringList({"B", "a", "b"}));
        testing::exec(db, QStringLiteral("DELETE FROM fanciers"));
        // Laid out once: a second start leaves the tables as they are.
        testing::exec(db, QStringLiteral("INSERT INTO fanciers (Licence) VALUES ('12345678')"));
        const QStringList schema = testing::schema(db);
        layOutServerDatabase(db);
        QCOMPARE(testing::schema(db), schema);
        QCOMPARE(queryValue(db, QStringLiteral("SELECT count(*) FROM fanciers")).toInt(), 1);
    }

    void serverDatabaseOfAnotherProgramIsRefusedUntouched()
    {
        NoPasswordSource noPassword;
        const QSqlDatabase db = ClubDatabase::open(DatabaseLocation::fromArgument(testing::emptyServerDatabase()), noPassword);
        testing::exec(db, QStringLiteral("CREATE TABLE orders (id BIGINT)"));
        try {
            layOutServerDatabase(db);
            QFAIL("a database of another program was taken for the club's");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.sentence(), CatalogueBaseText(310).arg(databaseFile(db)));
        }
        QVERIFY(!tableExists(db, QStringLiteral("settings")));
        QCOMPARE(testing::schema(db).size(), 1);
    }

    // Settings' "In use now" and the start error's details name the address
    // from the open connection, which keeps only its parts: typed any way, one
    // address reads the same from both, and never with its password.
    void eitherEngineServerAddressReadsTheSameFromTheConnection_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("socket folder") << "postgresql://postgres@localhost/club?host=/run/pg"
                                       << "postgresql://postgres@/club?host=/run/pg";
        QTest::newRow("host and port") << "postgres://club@db.example:5433/club"
                                       << "postgresql://club@db.example:5433/club";
        QTest::newRow("password") << "postgresql://club:secret@db.example/club"
                                  << "postgresql://club@db.example/club";
        QTest::newRow("password and option as items")
            << "postgresql:///club?host=/run/pg&password=secret&connect_timeout=5"
            << "postgresql:///club?host=/run/pg&connect_timeout=5";
        QTest::newRow("all from the environment") << "postgresql:///club" << "postgresql:///club";
        if (testing::onServer())
            QTest::newRow("the test server, open") << QString() << QString();
    }

    void eitherEngineServerAddressReadsTheSameFromTheConnection()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        if (typed.isEmpty()) {
            const QSqlDatabase db = testing::openDeliveredServerDatabase();
            QCOMPARE(databaseFile(db), DatabaseLocation::fromArgument(testing::serverDatabaseUri()).displayName());
            return;
        }
        const DatabaseLocation location = DatabaseLocation::fromArgument(typed);
        QCOMPARE(location.displayName(), shown);
        // Remembered as shown, it must be read back as the same address.
        QCOMPARE(DatabaseLocation::fromArgument(shown).displayName(), shown);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("address"));
            location.applyTo(db);
            QCOMPARE(databaseFile(db), shown);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("address"));
    }

    // What the user reads names what to check; the details name the server
    // without the password given in the address.
    void serverThatCannotBeReachedIsToldPlainly()
    {
        QTemporaryDir noServer;
        const QString uri = QStringLiteral("postgresql://club:secret@localhost/club?host=") + noServer.path();
        NoPasswordSource noPassword;
        try {
            ClubDatabase::open(DatabaseLocation::fromArgument(uri), noPassword);
            QFAIL("a server that is not there was reached");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.sentence().contains(QLatin1String("check the server's address")), e.what());
            QVERIFY2(e.details().contains(noServer.path()), e.what());
            QVERIFY2(!QString::fromUtf8(e.what()).contains(QLatin1String("secret")), e.what());
        }
        QVERIFY(!ClubDatabase::get().isOpen());
    }

    // A server that went away for a moment (restarted, the network cut):
    // the request that finds the connection lost says so, the next one
    // connects again by itself, with the session as it was set at opening.
    // A unit of work the loss cut through fails as a whole, and none of its
    // statements runs on a new connection on its own.
    void serverConnectionLostIsToldAndOpenedAgain()
    {
        const QSqlDatabase db = testing::openDeliveredServerDatabase();
        testing::exec(db, QStringLiteral("INSERT INTO fanciers (Licence) VALUES ('12345678')"));
        const QString countFanciers = QStringLiteral("SELECT count(*) FROM fanciers WHERE id > ?");
        const auto expectLost = [](const std::function<void()>& request) {
            try {
                request();
                QFAIL("a request went through a lost connection");
            } catch (const DatabaseError& e) {
                QCOMPARE(e.kind(), DatabaseError::Kind::ConnectionLost);
                QCOMPARE(e.sentence(), CatalogueBaseText(306));
            }
        };

        testing::loseServerConnection(db);
        expectLost([&] { queryValue(db, countFanciers, {0}); });
        QCOMPARE(queryValue(db, countFanciers, {0}).toInt(), 1);
        QCOMPARE(queryValue(db, QStringLiteral("SHOW client_min_messages")).toString(), QStringLiteral("warning"));

        expectLost([&] {
            inTransaction(db, [&] {
                testing::exec(db, QStringLiteral("INSERT INTO fanciers (Licence) VALUES ('22345678')"));
                testing::loseServerConnection(db);
                try {
                    testing::exec(db, QStringLiteral("INSERT INTO fanciers (Licence) VALUES ('32345678')"));
                } catch (const DatabaseError&) {
                }
                testing::exec(db, QStringLiteral("INSERT INTO fanciers (Licence) VALUES ('42345678')"));
            });
        });
        QCOMPARE(queryValue(db, countFanciers, {0}).toInt(), 1);

        // A server shutting down says so before it closes the connection.
        const QSqlError shutdown(QStringLiteral("FATAL:  terminating connection due to administrator command"),
                                 QString(), QSqlError::StatementError, QStringLiteral("57P01"));
        QCOMPARE(DatabaseError::fromEngine(shutdown, databaseFile(db)).kind(), DatabaseError::Kind::ConnectionLost);
    }

    // A club database whose tables belong to another login than the
    // program's: start-up's upgrade is refused for want of rights.
    void serverRefusalForWantOfRightsIsToldPlainly()
    {
        const QSqlError refusal(QStringLiteral("ERROR:  must be owner of index pigeons_nr"), QString(),
                                QSqlError::StatementError, QStringLiteral("42501"));
        const DatabaseError e = DatabaseError::fromEngine(refusal, QStringLiteral("postgresql:///club"));
        QCOMPARE(e.kind(), DatabaseError::Kind::NoRights);
        QVERIFY2(e.sentence().contains(QLatin1String("must belong to the user")), e.what());
    }

    void opensTheDeliveredFileReadWrite()
    {
        QTemporaryDir dir;
        QSqlDatabase db = testing::openDeliveredDatabase(dir.path());
        QVERIFY(db.isOpen());
        QVERIFY(ClubDatabase::get().isOpen());
        QCOMPARE(databaseFile(db), QDir(dir.path()).absoluteFilePath(QStringLiteral("durvadm.db")));
        testing::exec(db, QStringLiteral("INSERT INTO fanciers (Licence) VALUES ('12345678')"));
        QCOMPARE(queryValue(db, QStringLiteral("SELECT count(*) FROM fanciers")).toInt(), 1);
    }

    void missingFileIsAnErrorAndStaysMissing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("durvadm.db"));
        try {
            ClubDatabase::open(path);
            QFAIL("a missing file was opened");
        } catch (const DatabaseError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(path)), e.what());
        }
        QVERIFY(!QFile::exists(path));
        QVERIFY(!ClubDatabase::get().isOpen());
    }

    // The existence check and the open are two steps; the engine must refuse to
    // create the file on its own too, should it vanish in between.
    void engineNeverCreatesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
            db.setDatabaseName(QUrl::fromLocalFile(path).toString() + QStringLiteral("?mode=rw"));
            QVERIFY(!db.open());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        QVERIFY(!QFile::exists(path));
    }

    void fileThatIsNoDatabaseIsAnError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("durvadm.db"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        try {
            ClubDatabase::open(path);
            QFAIL("a text file was taken for a database");
        } catch (const DatabaseError& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains(QDir::toNativeSeparators(path)), e.what());
            QVERIFY2(message.contains(QLatin1String("not a database")), e.what());
        }
        QVERIFY(!ClubDatabase::get().isOpen());
    }

    void pathWithSpecialCharacters()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("club #1 ?%20 é"));
        QVERIFY(QDir().mkpath(folder));
        QSqlDatabase db;
        try { db = testing::openDeliveredDatabase(folder); } catch (const std::exception& e) { QFAIL(e.what()); }
        QVERIFY(db.isOpen());
        QCOMPARE(databaseFile(db), QDir(folder).absoluteFilePath(QStringLiteral("durvadm.db")));
        QVERIFY(queryValue(db, QStringLiteral("SELECT count(*) FROM PcLanguage")).toInt() > 0);
    }

    void reopeningReplacesTheConnection()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        testing::openDeliveredDatabase(first.path());
        testing::exec(ClubDatabase::get(), QStringLiteral("INSERT INTO fanciers (Licence) VALUES ('1')"));
        testing::openDeliveredDatabase(second.path());
        QCOMPARE(queryValue(ClubDatabase::get(), QStringLiteral("SELECT count(*) FROM fanciers")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestClubDatabase)
#include "tst_clubdatabase.moc"
