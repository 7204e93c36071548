#include "common/appstate.h"
#include "common/scriptedprompter.h"
#include "options/optionsdialog.h"
#include "songs/songstore.h"
#include "store/settings.h"
#include "tempdatafolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace quillon;

namespace {
struct Fixture {
    test::TempDataFolder tmp;
    DataFolder data{tmp.folder()};
    Settings settings{tmp.settingsFile()};
    SongStore songs{data};
    ScriptedPrompter prompter;
    AppState state{data, settings, songs, prompter};
};

const QStringList kKeys = {"OpenRecentSong", "RecentSong",    "ShowWelcomeScreen", "ShowTipScreen",
                           "ShowMinimized",  "ShowDeviceBar", "ShowSidebar"};

// Every key as stored text, "<absent>" for a missing one.
QStringList snapshot(const Settings& s)
{
    QStringList values;
    for (const QString& key : kKeys)
        values << (s.contains(key) ? s.text(key) : QStringLiteral("<absent>"));
    return values;
}

QList<bool> checks(const OptionsDialog& d)
{
    QList<bool> on;
    for (int i = 0; i < OptionsDialog::kBoxCount; ++i)
        on << d.checkBox(OptionsDialog::Box(i))->isChecked();
    return on;
}

void typeSize(OptionsDialog& d, const QString& text)
{
    // Typing over the selected text; an emptied box would turn to "6" at once.
    QLineEdit* edit = d.fontSizes()->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}
} // namespace

class TestOptionsDialog final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void absentKeysShowTheirDefaults()
    {
        Fixture f;
        OptionsDialog d(f.state);
        QCOMPARE(d.windowTitle(), QString("Settings"));
        QCOMPARE(checks(d), (QList<bool>{false, true, true, true, false, false}));
        QCOMPARE(d.checkBox(OptionsDialog::StartMinimized)->text(),
                 QString("Start minimized (sent to Tray)"));
        QCOMPARE(d.okButton()->toolTip(), QString("Save current settings"));
        QCOMPARE(d.cancelButton()->toolTip(), QString("Close without saving"));
    }

    void storedKeysAreShown()
    {
        Fixture f;
        const QStringList stored = {"1", "x", "0", "0", "0", "1", "1"};
        for (int i = 0; i < kKeys.size(); ++i)
            f.settings.setText(kKeys.at(i), stored.at(i));
        OptionsDialog d(f.state);
        QCOMPARE(checks(d), (QList<bool>{true, false, false, false, true, true}));
    }

    void okWithNoSongStoresTheSentinel()
    {
        Fixture f;
        f.settings.setText("RecentSong", "Old Song");
        OptionsDialog d(f.state);
        d.show();
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        Settings reread(f.tmp.settingsFile());
        QCOMPARE(snapshot(reread), QStringList({"0", "No Song loaded", "1", "1", "1", "0", "0"}));
    }

    void okStoresTheBoxesAndTheCurrentSong()
    {
        Fixture f;
        f.state.currentSong = "Blue Monday";
        OptionsDialog d(f.state);
        d.checkBox(OptionsDialog::RecentSong)->setChecked(true);
        d.checkBox(OptionsDialog::ShowTip)->setChecked(false);
        d.checkBox(OptionsDialog::ShowDeviceBar)->setChecked(true);
        d.okButton()->click();
        Settings reread(f.tmp.settingsFile());
        QCOMPARE(snapshot(reread), QStringList({"1", "Blue Monday", "0", "0", "1", "1", "0"}));
    }

    void cancelAfterChangesStoresNothing_data()
    {
        QTest::addColumn<bool>("preset");
        QTest::newRow("absent keys") << false;
        QTest::newRow("stored keys") << true;
    }

    void cancelAfterChangesStoresNothing()
    {
        QFETCH(bool, preset);
        Fixture f;
        if (preset) {
            const QStringList stored = {"0", "Song A", "1", "0", "1", "0", "1"};
            for (int i = 0; i < kKeys.size(); ++i)
                f.settings.setText(kKeys.at(i), stored.at(i));
        }
        const QStringList before = snapshot(f.settings);
        f.state.currentSong = "Another Song";
        OptionsDialog d(f.state);
        for (int i = 0; i < OptionsDialog::kBoxCount; ++i)
            d.checkBox(OptionsDialog::Box(i))->toggle();
        typeSize(d, "12");
        d.colorsButton()->click();
        d.show();
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(snapshot(f.settings), before);
        Settings reread(f.tmp.settingsFile());
        QCOMPARE(snapshot(reread), before);
    }

    void recentSongAndWelcomeExcludeEachOther()
    {
        Fixture f;
        OptionsDialog d(f.state);
        d.show();
        QCheckBox* recent = d.checkBox(OptionsDialog::RecentSong);
        QCheckBox* welcome = d.checkBox(OptionsDialog::ShowWelcome);
        QVERIFY(welcome->isChecked());
        QTest::mouseClick(recent, Qt::LeftButton);
        QVERIFY(recent->isChecked());
        QVERIFY(!welcome->isChecked());
        QTest::mouseClick(welcome, Qt::LeftButton);
        QVERIFY(welcome->isChecked());
        QVERIFY(!recent->isChecked());
        // Unchecking leaves the other alone, so both can be off.
        QTest::mouseClick(welcome, Qt::LeftButton);
        QVERIFY(!welcome->isChecked());
        QVERIFY(!recent->isChecked());
        // The other boxes are independent.
        QTest::mouseClick(recent, Qt::LeftButton);
        QVERIFY(d.checkBox(OptionsDialog::ShowTip)->isChecked());
        QVERIFY(d.checkBox(OptionsDialog::StartMinimized)->isChecked());
    }

    void sizeBoxOffersSixToEighteen()
    {
        Fixture f;
        OptionsDialog d(f.state);
        QCOMPARE(d.fontSizes()->count(), 13);
        QCOMPARE(d.fontSizes()->itemText(0), QString("6"));
        QCOMPARE(d.fontSizes()->itemText(12), QString("18"));
        QCOMPARE(d.fontSizes()->currentText(), QString("6"));
        QVERIFY(d.fontNames()->count() > 0);
    }

    void typingTooLargeASizeGoesBackToSix()
    {
        Fixture f;
        OptionsDialog d(f.state);
        d.show();
        typeSize(d, "12");
        QCOMPARE(d.sample(0)->font().pointSize(), 12);
        QCOMPARE(d.sample(1)->font().pointSize(), 12);
        typeSize(d, "24");
        QCOMPARE(d.fontSizes()->currentText(), QString("6"));
        QCOMPARE(d.sample(0)->font().pointSize(), 6);
        QCOMPARE(d.sample(1)->font().pointSize(), 6);
        // An emptied box takes the first entry too.
        QLineEdit* edit = d.fontSizes()->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(d.fontSizes()->currentText(), QString("6"));
        // Only the leading digits count; something that is no size changes nothing.
        typeSize(d, "9pt");
        QCOMPARE(d.sample(0)->font().pointSize(), 9);
        typeSize(d, "x");
        QCOMPARE(d.sample(0)->font().pointSize(), 9);
    }

    void choosingFontAndSizeChangesTheSamples()
    {
        Fixture f;
        OptionsDialog d(f.state);
        QFont bold = d.sample(0)->font();
        bold.setBold(true);
        d.sample(0)->setFont(bold);
        const int last = d.fontNames()->count() - 1;
        d.fontNames()->setCurrentIndex(last);
        QCOMPARE(d.sample(0)->font().family(), d.fontNames()->itemText(last));
        QCOMPARE(d.sample(1)->font().family(), d.fontNames()->itemText(last));
        QVERIFY(!d.sample(0)->font().bold());
        d.show();
        d.fontSizes()->activated(4); // "10"
        QCOMPARE(d.sample(0)->font().pointSize(), 10);
    }

    // The catalogue's place is stored without a password, and only when
    // the address can be used; an empty typed text chooses the data folder.
    void catalogueServerIsStoredWithoutItsPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("told");
        const QString old = "postgresql://old@elsewhere/studio";
        QTest::newRow("password in the URI")
            << "postgresql://quillon:secret@db.example:5432/studio?sslmode=require"
            << "postgresql://quillon@db.example:5432/studio?sslmode=require"
            << "~/.pgpass";
        QTest::newRow("password parameter")
            << "postgresql://quillon@db.example/studio?password=secret"
            << "postgresql://quillon@db.example/studio"
            << "PGPASSWORD";
        QTest::newRow("another server") << "postgresql://quillon@db.example/studio"
                                        << "postgresql://quillon@db.example/studio"
                                        << "next start";
        QTest::newRow("data folder") << ""
                                     << "<absent>"
                                     << "in the data folder";
        QTest::newRow("malformed") << "postgresql://u:secret@[db" << old << "cannot be used";
        QTest::newRow("a folder") << "/srv/studio" << old << "postgresql://user@host";
    }

    void catalogueServerIsStoredWithoutItsPassword()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, told);
        Fixture f;
        f.settings.setText("CatalogueServer", "postgresql://old@elsewhere/studio");
        OptionsDialog d(f.state);
        d.show();
        QVERIFY(d.catalogueOnServer()->isChecked() && d.serverAddress()->isEnabled());
        (typed.isEmpty() ? d.catalogueInFolder() : d.catalogueOnServer())->click();
        QCOMPARE(d.serverAddress()->isEnabled(), !typed.isEmpty());
        d.serverAddress()->setText(typed);
        d.okButton()->click();
        const bool refused = stored.contains("old@");
        QCOMPARE(d.isVisible(), refused); // a refused address keeps the dialog open
        Settings reread(f.tmp.settingsFile());
        QCOMPARE(reread.contains("CatalogueServer") ? reread.catalogueServer() : "<absent>",
                 stored);
        QCOMPARE(reread.contains("ShowSidebar"), !refused);
        QFile file(f.tmp.settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly) && !file.readAll().contains("secret"));
        QCOMPARE(f.prompter.asked().size(), 1);
        const QString text = f.prompter.asked().first().text;
        QVERIFY2(text.contains(told) && !text.contains("secret"), qPrintable(text));
    }

    void pageButtonsSwitchPagesAndCaption()
    {
        Fixture f;
        OptionsDialog d(f.state);
        QCOMPARE(d.colorsButton()->text(), QString("&C&olors ..."));
        d.colorsButton()->click();
        QCOMPARE(d.pages()->currentIndex(), 1);
        QCOMPARE(d.windowTitle(), QString("Set Colors"));
        d.foreSwatch(2)->click();
        d.backSwatch(5)->click();
        QCOMPARE(d.sample(0)->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
        QCOMPARE(d.sample(1)->palette().color(QPalette::Window), QColor(0xff, 0xff, 0xc0));
        d.fontsButton()->click();
        QCOMPARE(d.pages()->currentIndex(), 0);
        QCOMPARE(d.windowTitle(), QString("Set Fonts"));
        // Fonts and colours are never stored.
        d.okButton()->click();
        Settings reread(f.tmp.settingsFile());
        QSettings raw(f.tmp.settingsFile(), QSettings::IniFormat);
        QCOMPARE(raw.allKeys().size(), kKeys.size());
    }
};

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
