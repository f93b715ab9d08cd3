#include "ProgramFolder.h"
#include "clocklink/ClockModel.h"
#include "common/AppState.h"
#include "database/ClubDatabase.h"
#include "database/ShippedTranslations.h"
#include "linking/ui/LinkingWindow.h"
#include "common/TextCatalogue.h"
#include "shell/RememberedDatabase.h"
#include "shell/Startup.h"
#include "shell/ui/MainMenuWindow.h"
#include "shell/ui/SettingsWindow.h"
#include "support/ModalAnswers.h"
#include "support/ShownCaption.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace durvek;
using namespace durvek::test;

namespace {

// Every settings row as text, to compare the table before and after.
QString settingsRows(const QSqlDatabase& db)
{
    QString text;
    QSqlQuery rows(db);
    rows.exec(QStringLiteral("SELECT * FROM settings ORDER BY rowid"));
    while (rows.next()) {
        const QSqlRecord record = rows.record();
        for (int i = 0; i < record.count(); ++i)
            text += record.fieldName(i) + u'=' + (record.isNull(i) ? QStringLiteral("<null>") : record.value(i).toString()) + u'|';
        text += u'\n';
    }
    return text;
}

bool sameSettings(const ClubSettings& a, const ClubSettings& b)
{
    return a.com == b.com && a.protocol == b.protocol && a.clubId == b.clubId && a.club == b.club
        && a.converter == b.converter && a.sort == b.sort && a.portDevices == b.portDevices
        && a.prizeEvery == b.prizeEvery && a.nominated == b.nominated && a.backupsKept == b.backupsKept
        && a.backupMonths == b.backupMonths;
}

int checkedIndex(QRadioButton* (SettingsWindow::*button)(int) const, const SettingsWindow& window)
{
    int found = -1;
    for (int index = 0; index < 4; ++index) {
        if ((window.*button)(index)->isChecked()) {
            if (found >= 0)
                return -2; // two buttons of one group: never right
            found = index;
        }
    }
    return found;
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                          : QByteArray();
}

void writeProtect(const QString& path, bool on)
{
    const QFile::Permissions read = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(path, on ? read : read | QFile::WriteOwner | QFile::WriteUser));
}

} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<ProgramFolder>();
        QVERIFY(folder_->isValid());
    }

    void cleanup()
    {
        ClubDatabase::close();
        folder_.reset();
    }

    void anEmptyTableShowsTheDefaultsAndUpdateCreatesTheRow()
    {
        QVERIFY(exec(folder_->inspect(), QStringLiteral("DELETE FROM settings")));
        runStartup(folder_->path());

        SettingsWindow window;
        QCOMPARE(checkedIndex(&SettingsWindow::comButton, window), 0);
        QCOMPARE(checkedIndex(&SettingsWindow::modelButton, window), 0);
        QVERIFY(window.clubIdEdit()->text().trimmed().isEmpty());
        QVERIFY(window.clubEdit()->text().trimmed().isEmpty());
        QVERIFY(!window.antennaCheck()->isChecked());
        QVERIFY(!window.sortCheck()->isChecked());
        QCOMPARE(durvek::testing::mnemonicFaults(&window), QString());

        window.show();
        window.updateButton()->click();
        QVERIFY(!window.isVisible());

        QSqlDatabase db = folder_->inspect();
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM settings")).toInt(), 1);
        QCOMPARE(scalar(db, QStringLiteral("SELECT com FROM settings")).toInt(), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT protocol FROM settings")).toInt(), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT Clubid FROM settings")).toString(), QStringLiteral(" "));
        QCOMPARE(scalar(db, QStringLiteral("SELECT Club FROM settings")).toString(), QStringLiteral(" "));
        QCOMPARE(scalar(db, QStringLiteral("SELECT Converter FROM settings")).toInt(), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT Sort FROM settings")).toInt(), 0);
    }

    void showsTheStoredRow()
    {
        QVERIFY(exec(folder_->inspect(), QStringLiteral("UPDATE settings SET com = 2, protocol = 3, Clubid = 'NL-0412', Club = 'De Zwaluw'")));
        runStartup(folder_->path());
        QVERIFY(exec(ClubDatabase::get(), QStringLiteral("UPDATE settings SET Converter = 1, Sort = 1, Port2 = '/dev/ttyUSB0'")));

        SettingsWindow window;
        QCOMPARE(checkedIndex(&SettingsWindow::comButton, window), 2);
        QCOMPARE(checkedIndex(&SettingsWindow::modelButton, window), 3);
        QCOMPARE(window.clubIdEdit()->text(), QStringLiteral("NL-0412"));
        QCOMPARE(window.clubEdit()->text(), QStringLiteral("De Zwaluw"));
        QVERIFY(window.antennaCheck()->isChecked());
        QVERIFY(window.sortCheck()->isChecked());
        QCOMPARE(window.deviceBox(0)->currentText(), QString());
        QCOMPARE(window.deviceBox(1)->currentText(), QStringLiteral("/dev/ttyUSB0"));
        // An empty device shows the one the port falls back to.
        QCOMPARE(window.deviceBox(0)->lineEdit()->placeholderText(), defaultPortDevice(0));
    }

    void updateStoresTheEditsAndReloadsTheActiveSettings()
    {
        runStartup(folder_->path());
        SettingsWindow window;
        window.show();
        window.comButton(3)->click();
        window.modelButton(2)->click();
        window.antennaCheck()->setChecked(true);
        window.clubIdEdit()->clear();
        window.clubEdit()->clear();
        QTest::keyClicks(window.clubEdit(), QStringLiteral("  Snelle Duif  "));
        window.deviceBox(3)->setEditText(QStringLiteral(" /dev/ttyUSB1 "));
        window.updateButton()->click();
        QVERIFY(!window.isVisible());

        QSqlDatabase db = folder_->inspect();
        QCOMPARE(scalar(db, QStringLiteral("SELECT com FROM settings")).toInt(), 3);
        QCOMPARE(scalar(db, QStringLiteral("SELECT protocol FROM settings")).toInt(), 2);
        QCOMPARE(scalar(db, QStringLiteral("SELECT Club FROM settings")).toString(), QStringLiteral("Snelle Duif"));
        // A blank box is stored as one space, never as an empty text.
        QCOMPARE(scalar(db, QStringLiteral("SELECT Clubid FROM settings")).toString(), QStringLiteral(" "));
        QCOMPARE(scalar(db, QStringLiteral("SELECT Converter FROM settings")).toInt(), 1);
        QCOMPARE(scalar(db, QStringLiteral("SELECT Sort FROM settings")).toInt(), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT Port4 FROM settings")).toString(), QStringLiteral("/dev/ttyUSB1"));

        const ClubSettings& active = appState().activeSettings;
        QCOMPARE(active.com, 3);
        QCOMPARE(active.protocol, 2);
        QCOMPARE(active.club, QStringLiteral("Snelle Duif"));
        QVERIFY(active.converter);
        QCOMPARE(portDevice(active, 3), QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(portDevice(active, 0), defaultPortDevice(0));
    }

    // The chosen language shows in the windows opened afterwards, with a
    // key for every control.
    void aChosenLanguageShowsInTheNextWindow()
    {
        runStartup(folder_->path());
        const QString dutchTitle = ShippedTranslations::texts(QStringLiteral("nl")).value(5);
        SettingsWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Settings"));
        window.show();
        window.languageBox()->setCurrentIndex(window.languageBox()->findData(QStringLiteral("nl")));
        window.updateButton()->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(appState().activeSettings.language, QStringLiteral("nl"));

        SettingsWindow next;
        QCOMPARE(next.windowTitle(), dutchTitle);
        QCOMPARE(next.languageBox()->currentData().toString(), QStringLiteral("nl"));
        QCOMPARE(durvek::testing::mnemonicFaults(&next), QString());
    }

    // A club database on a CD or a write-protected stick: an old one is
    // refused, an up-to-date one is used as it stands (pigeon numbers too),
    // and a store is refused in plain words; the file never changes.
    void aWriteProtectedClubIsOnlyReadAndAStoreIsRefusedPlainly()
    {
        const QString path = folder_->databasePath();
        writeProtect(path, true);
        QByteArray before = fileHash(path);
        try {
            runStartup(folder_->path());
            QFAIL("an old write-protected club was opened");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.kind(), DatabaseError::Kind::ReadOnly);
            QVERIFY2(error.sentence().startsWith(QLatin1String("The club database is read only, and")), error.what());
        }
        QCOMPARE(fileHash(path), before);

        writeProtect(path, false);
        runStartup(folder_->path());
        QVERIFY(exec(ClubDatabase::get(), QStringLiteral("INSERT INTO pigeons (Fancier, band, nr) VALUES (1, 'a', 5), (1, 'b', 9)")));
        ClubDatabase::close();
        writeProtect(path, true);
        before = fileHash(path);

        runStartup(folder_->path());
        QVERIFY(ClubDatabase::isReadOnly(ClubDatabase::get()));
        QCOMPARE(MainMenuWindow().windowTitle(), QStringLiteral("DURVEK Club - Administrator (read only)"));
        QCOMPARE(scalar(ClubDatabase::get(), QStringLiteral("SELECT group_concat(nr) FROM pigeons")).toString(), QStringLiteral("5,9"));

        testing::ModalAnswers answers(testing::ModalAnswers::Decline);
        SettingsWindow window;
        window.show();
        window.comButton(2)->click();
        window.updateButton()->click();
        QVERIFY(window.isVisible());
        QCOMPARE(answers.seen().size(), 1);
        const testing::SeenMessage& seen = answers.seen().first();
        QCOMPARE(seen.text, QStringLiteral("The settings were not stored:\nThe club database is read only"));
        QVERIFY2(seen.details.contains(QLatin1String("attempt to write a readonly database")), qPrintable(seen.details));
        QVERIFY2(seen.details.contains(QLatin1String("settings")), qPrintable(seen.details));
        window.close();
        ClubDatabase::close();
        QCOMPARE(fileHash(path), before);
    }

    // The club result's prize fraction and nominated pigeons: stored by
    // "Update" and shown again; blank is stored as null (the result's one in
    // four); a value the result cannot use is refused and nothing is stored.
    void theClubResultSettingsAreStoredAndABadPrizeFractionIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("nominated");
        QTest::addColumn<QString>("stored"); // PrizeEvery afterwards; empty when refused

        QTest::newRow("a fraction") << QStringLiteral(" 7") << true << QStringLiteral("7");
        QTest::newRow("blank") << QString() << false << QStringLiteral("<null>");
        QTest::newRow("zero") << QStringLiteral("0") << true << QString();
        QTest::newRow("a word") << QStringLiteral("x5") << true << QString();
        QTest::newRow("negative") << QStringLiteral("-3") << false << QString();
    }

    void theClubResultSettingsAreStoredAndABadPrizeFractionIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, nominated);
        QFETCH(QString, stored);
        runStartup(folder_->path());
        QVERIFY(exec(ClubDatabase::get(), QStringLiteral("UPDATE settings SET PrizeEvery = 3, Nominated = 0")));
        const QString tableBefore = settingsRows(ClubDatabase::get());

        testing::ModalAnswers answers(testing::ModalAnswers::Decline);
        SettingsWindow window;
        QCOMPARE(window.prizeEveryEdit()->text(), QStringLiteral("3"));
        window.show();
        window.prizeEveryEdit()->setText(typed);
        window.nominatedCheck()->setChecked(nominated);
        window.updateButton()->click();

        if (stored.isEmpty()) {
            QVERIFY(window.isVisible());
            QCOMPARE(answers.seen().size(), 1);
            QVERIFY2(answers.seen().first().text.contains(QLatin1String("1 to 99")), qPrintable(answers.seen().first().text));
            QCOMPARE(settingsRows(ClubDatabase::get()), tableBefore);
            window.close();
            return;
        }
        QVERIFY(!window.isVisible());
        QVERIFY(answers.seen().isEmpty());
        const QVariant every = scalar(folder_->inspect(), QStringLiteral("SELECT PrizeEvery FROM settings"));
        QCOMPARE(every.isNull() ? QStringLiteral("<null>") : every.toString(), stored);
        QCOMPARE(scalar(folder_->inspect(), QStringLiteral("SELECT Nominated FROM settings")).toInt() != 0, nominated);

        SettingsWindow again;
        QCOMPARE(again.prizeEveryEdit()->text(), stored == QLatin1String("<null>") ? QString() : stored);
        QCOMPARE(again.nominatedCheck()->isChecked(), nominated);
    }

    void theBackupRetentionIsStoredAndAnUnusableNumberRefused_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("months");
        QTest::addColumn<QString>("stored"); // BackupsKept|BackupMonths afterwards; empty when refused

        QTest::newRow("both") << QStringLiteral("30") << QStringLiteral("0") << QStringLiteral("30|0");
        QTest::newRow("blank: the defaults") << QString() << QString() << QStringLiteral("<null>|<null>");
        QTest::newRow("none kept") << QStringLiteral("0") << QStringLiteral("12") << QString();
        QTest::newRow("months too many") << QStringLiteral("20") << QStringLiteral("121") << QString();
        QTest::newRow("a word") << QStringLiteral("2x") << QString() << QString();
    }

    void theBackupRetentionIsStoredAndAnUnusableNumberRefused()
    {
        QFETCH(QString, kept);
        QFETCH(QString, months);
        QFETCH(QString, stored);
        runStartup(folder_->path());
        QVERIFY(exec(ClubDatabase::get(), QStringLiteral("UPDATE settings SET BackupsKept = 5, BackupMonths = 6")));
        const QString tableBefore = settingsRows(ClubDatabase::get());

        testing::ModalAnswers answers(testing::ModalAnswers::Decline);
        SettingsWindow window;
        QCOMPARE(window.backupsKeptEdit()->text() + u'|' + window.backupMonthsEdit()->text(), QStringLiteral("5|6"));
        window.show();
        window.backupsKeptEdit()->setText(kept);
        window.backupMonthsEdit()->setText(months);
        window.updateButton()->click();

        if (stored.isEmpty()) {
            QVERIFY(window.isVisible());
            QCOMPARE(answers.seen().size(), 1);
            QCOMPARE(answers.seen().first().text, GetText(267));
            QCOMPARE(settingsRows(ClubDatabase::get()), tableBefore);
            window.close();
            return;
        }
        QVERIFY(!window.isVisible());
        const QSqlDatabase db = folder_->inspect();
        const auto shown = [](const QVariant& value) { return value.isNull() ? QStringLiteral("<null>") : value.toString(); };
        QCOMPARE(shown(scalar(db, QStringLiteral("SELECT BackupsKept FROM settings"))) + u'|'
                     + shown(scalar(db, QStringLiteral("SELECT BackupMonths FROM settings"))),
                 stored);
    }

    void theServerDatabaseIsRememberedWithoutPasswordForTheNextStart_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("useTheFile");
        QTest::addColumn<QString>("remembered"); // "<refused>": the window stays open, nothing changes

        const QString before = QStringLiteral("postgresql://club@server/durvek");
        QTest::newRow("a server, password dropped")
            << QStringLiteral(" postgresql://piet:geheim@db.example:5433/club ") << false
            << QStringLiteral("postgresql://piet@db.example:5433/club");
        QTest::newRow("a local socket") << QStringLiteral("postgres:///club?host=/run/postgresql") << false
                                        << QStringLiteral("postgresql:///club?host=/run/postgresql");
        QTest::newRow("back to the file") << before << true << QString();
        QTest::newRow("unchanged") << before << false << before;
        QTest::newRow("no database named") << QStringLiteral("postgresql://db.example") << false << QStringLiteral("<refused>");
        QTest::newRow("a file path") << QStringLiteral("/home/club/durvadm.db") << false << QStringLiteral("<refused>");
    }

    void theServerDatabaseIsRememberedWithoutPasswordForTheNextStart()
    {
        QFETCH(QString, typed);
        QFETCH(bool, useTheFile);
        QFETCH(QString, remembered);
        const QString before = QStringLiteral("postgresql://club@server/durvek");
        rememberServer(before);
        runStartup(folder_->path());

        testing::ModalAnswers answers(testing::ModalAnswers::Decline);
        SettingsWindow window;
        QCOMPARE(window.databaseEdit()->text(), before);
        window.show();
        window.databaseEdit()->setText(typed);
        if (useTheFile)
            window.fileButton()->click();
        window.updateButton()->click();

        const bool refused = remembered == QLatin1String("<refused>");
        QCOMPARE(window.isVisible(), refused);
        QCOMPARE(answers.seen().size(), refused ? 1 : 0);
        QCOMPARE(rememberedServer(), refused ? before : remembered);
        if (refused)
            window.close();
    }

    void exitAfterChangesStoresNothing()
    {
        runStartup(folder_->path());
        const QString tableBefore = settingsRows(ClubDatabase::get());
        const ClubSettings activeBefore = appState().activeSettings;

        SettingsWindow window;
        window.show();
        window.comButton(1)->click();
        window.modelButton(1)->click();
        window.antennaCheck()->setChecked(true);
        window.sortCheck()->setChecked(true);
        QTest::keyClicks(window.clubEdit(), QStringLiteral("Gewijzigd"));
        window.deviceBox(0)->setEditText(QStringLiteral("/dev/ttyUSB0"));
        window.exitButton()->click();
        QVERIFY(!window.isVisible());

        QCOMPARE(settingsRows(ClubDatabase::get()), tableBefore);
        QVERIFY(sameSettings(appState().activeSettings, activeBefore));
    }

    void aStoredIndexOutsideTheRangeSelectsNothingAndIsKept()
    {
        QVERIFY(exec(folder_->inspect(), QStringLiteral("UPDATE settings SET com = 7, protocol = -1")));
        runStartup(folder_->path());
        SettingsWindow window;
        QCOMPARE(checkedIndex(&SettingsWindow::comButton, window), -1);
        QCOMPARE(checkedIndex(&SettingsWindow::modelButton, window), -1);

        window.show();
        QTest::keyClicks(window.clubIdEdit(), QStringLiteral("X"));
        window.updateButton()->click();
        QSqlDatabase db = folder_->inspect();
        QCOMPARE(scalar(db, QStringLiteral("SELECT com FROM settings")).toInt(), 7);
        QCOMPARE(scalar(db, QStringLiteral("SELECT protocol FROM settings")).toInt(), -1);
        QCOMPARE(scalar(db, QStringLiteral("SELECT Clubid FROM settings")).toString(), QStringLiteral("X"));
    }

    void aModelAddedToTheTableIsOfferedInTheSettingsAndTheLinkingWindow()
    {
        const ExtraClockModel fifth({ClockModelIndex(4), "Fifth Model", PigeonRecordLayout::Long, ReadJobKind::None, false});
        const QStringList captions{"Omnexa", "Zefira", "Little Durvek", "Korvat", "Fifth Model"};
        runStartup(folder_->path());
        SettingsWindow window;
        window.show();
        window.modelButton(4)->click();
        window.updateButton()->click();
        QCOMPARE(scalar(folder_->inspect(), QStringLiteral("SELECT protocol FROM settings")).toInt(), 4);

        LinkingWindow linking;
        linking.show();
        for (int protocol = 0; protocol < captions.size(); ++protocol) {
            QCOMPARE(testing::shownCaption(window.modelButton(protocol)), captions.at(protocol));
            QCOMPARE(testing::shownCaption(linking.modelOption(protocol)), captions.at(protocol));
        }
        // the model of the settings is the one the linking window offers first
        QVERIFY(linking.modelOption(4)->isChecked());
    }

    void clubFieldsHoldNoMoreThanTheTableTakes()
    {
        runStartup(folder_->path());
        SettingsWindow window;
        window.show();
        window.clubIdEdit()->clear();
        QTest::keyClicks(window.clubIdEdit(), QStringLiteral("123456789012"));
        QCOMPARE(window.clubIdEdit()->text(), QStringLiteral("1234567890"));
        window.clubEdit()->clear();
        QTest::keyClicks(window.clubEdit(), QString(45, u'k'));
        QCOMPARE(window.clubEdit()->text().size(), SettingsWindow::kClubLength);
    }

    void theDemoClockIsOfferedWhenItsLinkExists()
    {
        runStartup(folder_->path());
        const QString link = QDir(folder_->path()).filePath(QStringLiteral("demo-clock"));
        {
            SettingsWindow window;
            QCOMPARE(window.deviceBox(0)->findText(link), -1);
        }
        // The simulator's link points at a pseudo-terminal that may be gone.
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/pts/99"), link));
        SettingsWindow window;
        for (int index = 0; index < 4; ++index)
            QVERIFY(window.deviceBox(index)->findText(link) >= 0);
        QCOMPARE(window.deviceBox(0)->currentText(), QString());
    }

private:
    std::unique_ptr<ProgramFolder> folder_;
};

QTEST_MAIN(SettingsWindowTest)
#include "tst_SettingsWindow.moc"
