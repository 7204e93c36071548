#include "mainwindowfixture.h"

#include "app/appicon.h"
#include "app/cataloguestart.h"
#include "app/menubuilder.h"
#include "app/singleinstance.h"
#include "app/startupchecks.h"
#include "app/startuproutine.h"
#include "app/traycontroller.h"
#include "common/appstate.h"
#include "common/scriptedprompter.h"
#include "documents/documenteditor.h"
#include "documents/lyricswindow.h"
#include "maintenance/backup.h"
#include "maintenance/cataloguecopy.h"
#include "maintenance/integritycheck.h"
#include "songs/songstore.h"
#include "store/database.h"
#include "store/settings.h"
#include "tempdatafolder.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

using namespace quillon;

class TestStartupChecks final : public QObject {
    Q_OBJECT

private:
    struct Fixture {
        test::TempDataFolder tmp;
        DataFolder folder{tmp.folder()};
        Settings settings{tmp.settingsFile()};
        SongStore songs{tmp.folder()};
        ScriptedPrompter prompter;
        AppState state{folder, settings, songs, prompter};
        const QDateTime now{QDate(2026, 4, 1), QTime(8, 0, 0)};
    };

    static void damage(const DataFolder& folder)
    {
        SongStore store(folder);
        QVERIFY(store.open());
        QVERIFY(store.create({"Blue", {}, {}, {}}));
        QVERIFY(store.create({"Gone", {}, {}, {}}));
        QVERIFY(store.writeTracks("Gone", 6, 1, {"gone vocal"}));
        store.close();
        Database t4;
        QVERIFY(t4.open(folder.trackDb(4)));
        QVERIFY(t4.exec("DELETE FROM rd4 WHERE songtitle = 'Blue'"));
        Database songs;
        QVERIFY(songs.open(folder.songDb()));
        QVERIFY(songs.exec("DELETE FROM xtrax WHERE songtitle = 'Gone'"));
    }

private Q_SLOTS:
    void cleanFolderMakesTheDailyBackupOnceAndAsksNothing()
    {
        Fixture f;
        QVERIFY(f.songs.open());
        const StartupCheckResult first = runStartupChecks(f.state, nullptr, f.now);
        QVERIFY(!first.backupFailed);
        QCOMPARE(first.problemsFound, 0);
        QVERIFY(f.prompter.asked().isEmpty());
        QCOMPARE(Backup(f.folder).backups().size(), 1);
        runStartupChecks(f.state, nullptr, f.now.addSecs(3600));
        QCOMPARE(Backup(f.folder).backups().size(), 1);
        QVERIFY(f.prompter.asked().isEmpty());
    }

    void problemsAreOfferedForRepairAndNoLeavesThemAlone()
    {
        Fixture f;
        damage(f.folder);
        QVERIFY(f.songs.open());
        f.prompter.answer(QMessageBox::No);
        const StartupCheckResult result = runStartupChecks(f.state, nullptr, f.now);
        QVERIFY(result.problemsFound > 0);
        QVERIFY(result.repairOffered);
        QVERIFY(!result.repaired);
        QCOMPARE(f.prompter.asked().size(), 1);
        const auto& asked = f.prompter.asked().first();
        QCOMPARE(asked.icon, Prompter::Icon::Question);
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY2(asked.text.contains("trax4.mdb: the song \"Blue\" has no track row."),
                 qPrintable(asked.text));
        QVERIFY(!asked.text.contains('\n'));
        QCOMPARE(IntegrityCheck(f.folder).quick().problems.size(), result.problemsFound);
        QCOMPARE(Backup(f.folder).backups().size(), 1); // the daily one only
    }

    void yesBacksUpRepairsAndReopensTheStore()
    {
        Fixture f;
        damage(f.folder);
        QVERIFY(f.songs.open());
        f.prompter.answer(QMessageBox::Yes);
        const StartupCheckResult result = runStartupChecks(f.state, nullptr, f.now);
        QVERIFY(result.repaired);
        QVERIFY(IntegrityCheck(f.folder).quick().clean());
        QCOMPARE(Backup(f.folder).backups().size(), 2); // daily and before the repair
        QCOMPARE(f.prompter.asked().size(), 2);
        QCOMPARE(f.prompter.asked().last().icon, Prompter::Icon::Information);
        QVERIFY(f.prompter.asked().last().text.contains("\"Recovered Gone\""));
        QVERIFY(f.songs.isOpen());
        QCOMPARE(f.state.songCount, 3);
        QCOMPARE(f.songs.trackRow("Recovered Gone", 6).at(0), QString("gone vocal"));
    }

    // The repair at start renames a title that differs from another only in
    // letter case; the reopened store then refuses that new title in every
    // case, for a new song and for a rename.
    void repairedTitleIsTakenAfterTheStart()
    {
        Fixture f;
        QVERIFY(f.songs.open());
        QVERIFY(f.songs.create({"blue", {}, {}, {}}));
        QVERIFY(f.songs.titleExists("BLUE")); // the key table is built
        f.songs.close();
        {
            Database db;
            QVERIFY(db.open(f.folder.songDb()));
            QVERIFY(db.exec("INSERT INTO xtrax (songtitle) VALUES ('BLUE')"));
        }
        for (int n = 1; n <= 10; ++n) {
            Database t;
            QVERIFY(t.open(f.folder.trackDb(n)));
            QVERIFY(t.exec(QString("INSERT INTO rd%1 (songtitle) VALUES ('BLUE')").arg(n)));
        }
        // The last session took in the second title: its keys hold both.
        QVERIFY(f.songs.open());
        QVERIFY(f.songs.titleExists("Blue"));
        f.prompter.answer(QMessageBox::Yes);
        QVERIFY(runStartupChecks(f.state, nullptr, f.now).repaired);
        QVERIFY(f.songs.song("BLUE (2)"));
        for (const QString& candidate : {"blue (2)", "BLUE (2)", "Blue (2) "}) {
            QVERIFY2(f.songs.titleExists(candidate), qPrintable(candidate));
            QVERIFY2(f.songs.titleExists(candidate, "blue"), qPrintable(candidate));
        }
    }

    void failedBackupIsReportedAndTheCheckStillRuns()
    {
        Fixture f;
        QFile blocker(f.folder.backupDir()); // a file where the folder belongs
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        damage(f.folder);
        QVERIFY(f.songs.open());
        f.prompter.answer(QMessageBox::Ok);
        f.prompter.answer(QMessageBox::Yes);
        f.prompter.answer(QMessageBox::Ok);
        const StartupCheckResult result = runStartupChecks(f.state, nullptr, f.now);
        QVERIFY(result.backupFailed);
        QVERIFY(result.repairOffered);
        QVERIFY(!result.repaired);
        const QStringList texts = f.prompter.askedTexts();
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts.at(0).contains("backup", Qt::CaseInsensitive));
        QCOMPARE(f.prompter.asked().at(0).icon, Prompter::Icon::Critical);
        QVERIFY(texts.at(2).contains("nothing was repaired"));
        QVERIFY(!IntegrityCheck(f.folder).quick().clean()); // untouched without a backup
    }

    void damagedFileIsReportedWithoutAnOffer()
    {
        Fixture f;
        {
            QFile file(f.folder.trackDb(2));
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(100, 'x'));
        }
        const StartupCheckResult result = runStartupChecks(f.state, nullptr, f.now);
        QVERIFY(result.problemsFound > 0);
        QVERIFY(!result.repairOffered);
        QCOMPARE(f.prompter.asked().size(), 2); // incomplete backup, then the damage
        QVERIFY(f.prompter.asked().last().text.contains("trax2.mdb"));
        QVERIFY(f.prompter.asked().last().text.contains("data/backup"));
        QVERIFY(!f.state.dataKnownSound);
    }

    // A folder left by an orderly exit after a sound start is not read
    // again; the program's own writes in that session do not matter.
    void soundExitLetsTheNextStartSkipTheCheck()
    {
        Fixture f;
        QVERIFY(f.songs.open());
        QVERIFY(runStartupChecks(f.state, nullptr, f.now).checked);
        QVERIFY(f.state.dataKnownSound);
        QVERIFY(f.songs.create({"Written this session", {}, {}, {}}));
        QVERIFY(f.songs.writeTracks("Written this session", 3, 1, {"bass"}));
        f.songs.close();
        recordDataFolderAtExit(f.state);
        QVERIFY(!f.settings.dataCheckStamp().isEmpty());

        f.state.dataKnownSound = false;
        QVERIFY(f.songs.open());
        const StartupCheckResult next = runStartupChecks(f.state, nullptr, f.now.addDays(1));
        QVERIFY(!next.checked);
        QVERIFY(f.state.dataKnownSound);
        QVERIFY(f.prompter.asked().isEmpty());
        // A session that ends in a crash without having written anything
        // left the folder as it was: still no check.
        QVERIFY(!runStartupChecks(f.state, nullptr, f.now.addDays(2)).checked);
        // One that wrote and then crashed: the next start checks.
        QVERIFY(f.songs.writeTracks("Written this session", 3, 2, {"drums"}));
        QVERIFY(runStartupChecks(f.state, nullptr, f.now.addDays(3)).checked);
    }

    // Damage done from outside between two sessions is found, and a folder
    // left with problems is never recorded as sound.
    void changesFromOutsideAreChecked()
    {
        Fixture f;
        QVERIFY(runStartupChecks(f.state, nullptr, f.now).checked);
        recordDataFolderAtExit(f.state);
        QVERIFY(!f.settings.dataCheckStamp().isEmpty());

        damage(f.folder);
        f.state.dataKnownSound = false;
        f.prompter.answer(QMessageBox::No);
        const StartupCheckResult result = runStartupChecks(f.state, nullptr, f.now);
        QVERIFY(result.checked);
        QVERIFY(result.problemsFound > 0);
        QVERIFY(!f.state.dataKnownSound);
        recordDataFolderAtExit(f.state); // and the earlier record is forgotten
        QVERIFY(f.settings.dataCheckStamp().isEmpty());
        f.prompter.answer(QMessageBox::No);
        QVERIFY(runStartupChecks(f.state, nullptr, f.now).problemsFound > 0);
    }

    // A file put back from elsewhere (same name, same bytes) counts as a change.
    void replacedFileIsChecked()
    {
        Fixture f;
        QVERIFY(runStartupChecks(f.state, nullptr, f.now).checked);
        recordDataFolderAtExit(f.state);
        const QString path = f.folder.trackDb(7);
        QVERIFY(QFile::copy(path, path + ".copy"));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(path + ".copy", path));
        QVERIFY(runStartupChecks(f.state, nullptr, f.now).checked);
    }

    // A server catalogue that cannot be opened is said with its reason,
    // never the password, and the data folder is offered: Yes opens it for
    // the session, No ends the program. "cluster:USER/DB" rows are on the
    // test cluster (QUILLON_TEST_PG).
    void serverFaultOffersTheDataFolder_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("yes");
        const QString down = "postgresql://quillon:secret@127.0.0.1:1/nowhere";
        QTest::newRow("unreachable, Yes") << down << "the server cannot be reached" << true;
        QTest::newRow("unreachable, No") << down << "\"nowhere\" on 127.0.0.1:1" << false;
        QTest::newRow("malformed") << "postgresql://u:secret@[x"
                                   << "not valid" << true;
        QTest::newRow("no catalogue") << "cluster:quillon_admin/postgres"
                                      << "holds no Quillon catalogue yet" << true;
        QTest::newRow("no database") << "cluster:quillon_admin/quillon_nosuch"
                                     << "the server has no such database" << false;
        QTest::newRow("login refused") << "cluster:quillon_pw/postgres"
                                       << "the server refused the login" << false;
    }

    void serverFaultOffersTheDataFolder()
    {
        QFETCH(QString, uri);
        QFETCH(QString, reason);
        QFETCH(bool, yes);
        if (uri.startsWith("cluster:")) {
            QUrl url(qEnvironmentVariable("QUILLON_TEST_PG"));
            if (url.isEmpty())
                QSKIP("QUILLON_TEST_PG is not set (. /tmp/pgenv.sh)");
            const QStringList userAndDb = uri.mid(8).split('/');
            url.setUserName(userAndDb.at(0));
            url.setPath('/' + userAndDb.at(1));
            uri = url.toString();
        }
        test::TempDataFolder tmp;
        DataFolder folder = tmp.folder();
        ScriptedPrompter prompter;
        prompter.answer(yes ? QMessageBox::Yes : QMessageBox::No);
        const std::unique_ptr<SongStore> songs = openCatalogueAtStart(folder, uri, prompter);
        QCOMPARE(prompter.asked().size(), 1);
        const QString text = prompter.asked().first().text;
        QVERIFY2(text.contains(reason) && !text.contains("secret"), qPrintable(text));
        QCOMPARE(bool(songs), yes);
        if (yes)
            QVERIFY(songs->isOpen() && !songs->folder().onServer() && !folder.onServer());
    }

    // A catalogue on a server gets its daily backup in the data folder; the
    // check at start is left to quillon-check, and the folder's record of
    // its last exit stays as it was.
    void serverCatalogueIsBackedUpButNotChecked()
    {
        if (qEnvironmentVariableIsEmpty("QUILLON_TEST_PG"))
            QSKIP("needs the test cluster (scripts/postgres.sh)");
        Fixture f;
        f.settings.setDataCheckStamp("left by a local session");
        DataFolder onServer = f.folder;
        onServer.setServer(test::TempDataFolder::createServerDatabase());
        CatalogueCopy fill(f.folder, onServer);
        QVERIFY2(fill.run(), qPrintable(fill.lastError()));
        f.folder = onServer;
        QVERIFY(!runStartupChecks(f.state, nullptr, f.now).checked);
        test::TempDataFolder::dropServerDatabase(onServer.server());
        QCOMPARE(Backup(f.folder).backups().size(), 1);
        QVERIFY(f.prompter.asked().isEmpty());
        recordDataFolderAtExit(f.state);
        QCOMPARE(f.settings.dataCheckStamp(), QString("left by a local session"));
    }

    // Said once at start, before anything else: where the data went when
    // the usual folder could not be used, and a network share.
    void dataFolderWarnings_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("icons");
        const int local = int(FileSystemKind::Local);
        const int network = int(FileSystemKind::Network);
        const int info = int(Prompter::Icon::Information);
        const int warning = int(Prompter::Icon::Warning);
        QTest::newRow("local") << "" << local << QList<int>{};
        QTest::newRow("unknown") << "" << int(FileSystemKind::Unknown) << QList<int>{};
        QTest::newRow("network share") << "" << network << QList<int>{warning};
        QTest::newRow("moved, local") << "moved" << local << QList<int>{info};
        QTest::newRow("moved, network") << "moved" << network << QList<int>{info, warning};
    }

    void dataFolderWarnings()
    {
        QFETCH(QString, note);
        QFETCH(int, kind);
        QFETCH(QList<int>, icons);
        ScriptedPrompter prompter;
        DataFolderChoice choice;
        choice.dir = "/mnt/studio/data";
        choice.note = note;
        warnAboutDataFolder(prompter, choice, FileSystemKind(kind));
        QCOMPARE(prompter.asked().size(), icons.size());
        for (int i = 0; i < icons.size(); ++i)
            QCOMPARE(int(prompter.asked().at(i).icon), icons.at(i));
        if (kind == int(FileSystemKind::Network))
            QVERIFY(prompter.asked().last().text.contains(choice.dir));
    }

    // A second start on the folder hands over and the first window comes
    // out of the tray; a start on another folder runs on its own.
    void secondStartBringsTheRunningWindowForward()
    {
        test::MainWindowFixture f;
        MainWindow& w = f.start();
        SingleInstance first(f.data.dir());
        QCOMPARE(first.start(), SingleInstance::Result::First);
        connect(&first, &SingleInstance::activationRequested, &w, &MainWindow::bringToFront);
        w.tray().setTrayAvailableOverride(true);
        w.tray().sendToTray();
        QVERIFY(w.tray().isInTray());

        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        SingleInstance second(f.data.dir() + "/.");
        QCOMPARE(second.start(), SingleInstance::Result::HandedOver);
        QVERIFY(asked.wait(5000));
        QVERIFY(!w.tray().isInTray());
        QVERIFY(!w.isMinimized());
        QVERIFY(w.isVisible());

        test::TempDataFolder other;
        SingleInstance elsewhere(other.folder().dir());
        QCOMPARE(elsewhere.start(), SingleInstance::Result::First);
        QCOMPARE(asked.size(), 1);
    }

    // The session's end: the grid's typing is stored and the lyrics window
    // asks its question as at an exit; without questions its text is stored.
    void sessionEndKeepsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("mayAsk");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("lyricsStored");
        QTest::newRow("kept by No") << true << int(QMessageBox::No) << false << false;
        QTest::newRow("Yes drops the lyrics") << true << int(QMessageBox::Yes) << true << false;
        QTest::newRow("no questions allowed") << false << 0 << true << true;
    }

    void sessionEndKeepsWhatWasTyped()
    {
        QFETCH(bool, mayAsk);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        QFETCH(bool, lyricsStored);
        test::MainWindowFixture f;
        MainWindow& w = f.start();
        f.createAndLoad("Words");
        w.menus().action("lyrics")->trigger();
        QPointer<LyricsWindow> lyrics = f.topLevel<LyricsWindow>();
        QVERIFY(lyrics);
        QTest::keyClicks(lyrics->editor()->textEdit(), "late verse");
        // Typed into the grid, the box never left.
        f.box(3)->setText("bass DI");
        if (answer)
            f.prompter.answer(QMessageBox::StandardButton(answer));

        QCOMPARE(w.commitSessionData(mayAsk), ends);
        QCOMPARE(f.songs.trackRow("Words", 1).value(2), QString("bass DI"));
        QCOMPARE(f.prompter.asked().size(), mayAsk ? 1 : 0);
        QCOMPARE(f.songs.song("Words")->value("lyrics").toString().contains("late verse"),
                 lyricsStored);
        QCOMPARE(f.settings.contains("MainLeft"), ends);
        if (lyrics)
            lyrics->closeDiscarding();
    }

    // The icon is drawn for every size it is shown at: on a screen at twice
    // the density (QT_SCALE_FACTOR=2 in the high-DPI run) the 64-pixel
    // drawing stands in for 32 points, never a 32-pixel one blown up.
    void appIconIsSharpAtTheScreensDensity()
    {
        const QIcon icon = appIcon();
        QVERIFY(!icon.isNull());
        QWidget window;
        window.setWindowIcon(icon);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const qreal dpr = window.devicePixelRatioF();
        if (qEnvironmentVariable("QT_SCALE_FACTOR") == "2")
            QCOMPARE(dpr, 2.0);
        for (int points : {16, 32, 64, 128}) {
            const QPixmap shown = window.windowIcon().pixmap(QSize(points, points), dpr);
            const int pixels = qRound(points * dpr);
            QCOMPARE(shown.size(), QSize(pixels, pixels));
            QImage drawn(QString(":/icons/%1.png").arg(pixels));
            QVERIFY2(!drawn.isNull(), qPrintable(QString::number(pixels)));
            drawn.setDevicePixelRatio(dpr);
            QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
};

QTEST_MAIN(TestStartupChecks)
#include "tst_startupchecks.moc"
