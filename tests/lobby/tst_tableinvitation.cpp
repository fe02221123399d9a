// The invitation to a table: the sentence that describes the table, the three answers,
// when the dialog asks for attention and closes itself, names shown as typed, and a
// change of language.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "base/Utils.h"
#include "domain/LobbyValues.h"
#include "lobby/TableInvitationDialog.h"
#include "server/ConnectionManager.h"
#include "support/FakeXmppAccountLink.h"
#include "support/TestEnv.h"
#include "support/WidgetDriver.h"
#include "ui/ULabel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <memory>

namespace {

// Fixture::open passes this id as the inviter's, and the readiness updates for 7 concern this
// player.
constexpr qint32 inviter = 7;
constexpr qint32 otherPlayer = 8;

// Table 321 with ruleset 0 and game type 0; the sentence reads this as a free Classic single hand
// game, with the seat count filled in.
TableInfo freeTable(int seats = 4)
{
    TableInfo table;
    table.id = 321;
    table.ruleset = 0;
    table.capacity = TableCapacity(seats, 1, 0);
    table.gameType = 0;
    return table;
}

// Amounts are in cents, and the sentence shows stake plus fee: moneyTable(1000, 500) reads $15,
// and moneyTable(1050, 0) reads $10.50.
TableInfo moneyTable(int stake, int reserved)
{
    TableInfo table = freeTable();
    table.ruleset = 1;
    table.gameType = 2;
    table.windRounds = 2;
    table.value.settlement = 2;
    table.value.stake = stake;
    table.value.fee = reserved;
    table.value.players = 4;
    return table;
}

// Falls back to a solid image when the id has no default picture, so the vCard answer always
// carries a non-null photo.
QImage avatarImage()
{
    QImage image = PlayerDb::defaultPicture(inviter).toImage();
    if (image.isNull()) {
        image = QImage(PlayerDb::PictureSize, PlayerDb::PictureSize, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
    }
    return image;
}

// A player database without a game server (names come in as the connection manager
// learns them) and a chat link whose vCards the test answers; attention requests recorded.
struct Fixture {
    ConnectionManager cm { false };
    FakeXmppAccountLink link;
    PlayerDb db { &cm, &link };
    QWidget window;
    // One entry per attention request, holding the milliseconds the dialog asked for.
    QList<int> alerts;

    Fixture()
    {
        link.sessionEstablished = true;
        window.resize(800, 600);
        window.show();
        // The handler is static and captures this. It checks that the request comes from a dialog
        // inside this fixture's window and records the time.
        TableInvitationDialog::setAttentionHandler([this](QWidget* widget, int ms) {
            QCOMPARE(widget->window(), &window);
            alerts << ms;
        });
    }
    // Resets the static handler, so no later dialog calls into a fixture that no longer exists.
    ~Fixture() { TableInvitationDialog::setAttentionHandler({}); }

    TableInvitationDialog* open(const TableInfo& table, const QString& ownName = QStringLiteral("Ann"))
    {
        // Every dialog is a child of the fixture's window. Tests either delete it themselves or
        // let it close and delete itself.
        auto* dialog = new TableInvitationDialog(&db, table, inviter, ownName, &window);
        dialog->showAndRaise(true);
        return dialog;
    }

    void knowName(qint32 pid, const QString& name) { cm.setPlayerName(pid, name); }
    void knowPicture(qint32 pid)
    {
        // Answers the inviter's vCard request with a photo and a fixed hash; calling it again
        // sends the same picture again, which the dialog counts as an update.
        link.answerVCard(QStringLiteral("%1@chat.test").arg(pid), avatarImage(), QByteArrayLiteral("hash"));
    }
};

// Logs the name of a missing child, so a failing check says which widget was not found.
template <class T> T* child(QWidget* dialog, const char* name)
{
    auto* widget = dialog->findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}

QString infoText(QWidget* dialog)
{
    return child<QLabel>(dialog, "info")->text();
}

}

class TestTableInvitation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sentence_data();
    void sentence();
    void form();
    void answers_data();
    void answers();
    void readiness_data();
    void readiness();
    void updateRestartsCloseTimer();
    void closeTimerClosesSilently();
    void namesArePlainText();
    void languageChange();
    void pictures_data();
    void pictures();
};

void TestTableInvitation::initTestCase()
{
    registerResourceBundles();
    setupSearchPaths({});
}

void TestTableInvitation::sentence_data()
{
    QTest::addColumn<TableInfo>("table");
    QTest::addColumn<QString>("expected");

    QTest::addRow("free four seats") << freeTable()
                                     << "Would you like to play a free 4-player Classic single hand game?";
    QTest::addRow("free three seats") << freeTable(3)
                                      << "Would you like to play a free 3-player Classic single hand game?";
    // 1000 stake plus 500 reserved is shown as one amount, formatMoney(1500).
    QTest::addRow("stake and reserve") << moneyTable(
        1000, 500) << QStringLiteral("Would you like to play a %1 4-player MCR full game game?").arg(formatMoney(1500));
    QTest::addRow("cents") << moneyTable(1050, 0) << "Would you like to play a $10.50 4-player MCR full game game?";
    TableInfo eastOnly = moneyTable(200, 0);
    eastOnly.windRounds = 1;
    // With one wind round the MCR game reads east only instead of full game.
    QTest::addRow("one wind round") << eastOnly << "Would you like to play a $2 4-player MCR east only game?";
    TableInfo tournament = freeTable();
    tournament.gameType = 1;
    tournament.ruleset = 3;
    QTest::addRow("tournament") << tournament
                                << "Would you like to play a free 4-player Japanese Riichi tournament game?";
    // Place bonuses that cover the stake leave nothing to lose.
    TableInfo covered = moneyTable(1000, 0);
    covered.value.settlement = 3;
    covered.value.setPlaceBonuses({ 0, 1000, 1000, 1000 });
    QTest::addRow("nothing to lose") << covered << "Would you like to play a free 4-player MCR full game game?";
}

void TestTableInvitation::sentence()
{
    QFETCH(TableInfo, table);
    QFETCH(QString, expected);

    Fixture f;
    QPointer<TableInvitationDialog> dialog = f.open(table);
    QCOMPARE(infoText(dialog), expected);
    // No double spaces, so parts of the sentence that a table leaves out leave no gaps.
    QVERIFY(!infoText(dialog).contains(QStringLiteral("  ")));
    delete dialog;
}

void TestTableInvitation::form()
{
    Fixture f;
    std::unique_ptr<TableInvitationDialog> dialog(f.open(freeTable()));
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->closeButton()->isVisible());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Table invitation"));
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Table invitation"));
    // The greeting uses the own name passed to open, which defaults to Ann.
    QCOMPARE(child<QLabel>(dialog.get(), "greeting")->text(), QStringLiteral("Hi Ann"));
    auto* yes = child<QPushButton>(dialog.get(), "yesButton");
    auto* watch = child<QPushButton>(dialog.get(), "watchButton");
    auto* no = child<QPushButton>(dialog.get(), "noButton");
    QCOMPARE(yes->text(), QStringLiteral("Yes"));
    QVERIFY(yes->isDefault());
    QCOMPARE(watch->text(), QStringLiteral("Watch"));
    QCOMPARE(watch->shortcut(), QKeySequence(QStringLiteral("Alt+W")));
    QCOMPARE(no->text(), QStringLiteral("No"));
    QCOMPARE(child<QLabel>(dialog.get(), "avatarLabel")->size(), QSize(64, 64));
    for (const char* name : { "infoContainer", "buttonContainer" })
        QVERIFY2(child<QFrame>(dialog.get(), name), name);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
}

void TestTableInvitation::answers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");

    // Yes and Watch report table 321 while the dialog is still visible; No and the close button
    // report nothing.
    QTest::addRow("yes") << "yesButton" << QStringList { "accepted 321 while visible" };
    QTest::addRow("watch") << "watchButton" << QStringList { "watch 321 while visible" };
    QTest::addRow("no") << "noButton" << QStringList {};
    QTest::addRow("close button") << "closeButton" << QStringList {};
}

void TestTableInvitation::answers()
{
    QFETCH(QString, action);
    QFETCH(QStringList, expected);

    Fixture f;
    QPointer<TableInvitationDialog> dialog = f.open(freeTable());
    QStringList answers;
    connect(dialog, &TableInvitationDialog::accepted, this, [&](qint32 id) {
        answers << QStringLiteral("accepted %1 while %2").arg(id).arg(dialog->isVisible() ? "visible" : "hidden");
    });
    connect(dialog, &TableInvitationDialog::watch, this, [&](qint32 id) {
        answers << QStringLiteral("watch %1 while %2").arg(id).arg(dialog->isVisible() ? "visible" : "hidden");
    });
    auto* button = dialog->findChild<QAbstractButton*>(action);
    QVERIFY(button);
    QVERIFY(mjtest::click(button));
    QCOMPARE(answers, expected);
    // Every answer hides the dialog. QTRY_VERIFY waits because it is deleted only after the click
    // returns.
    QVERIFY(!dialog->isVisible());
    QTRY_VERIFY(dialog.isNull());
}

void TestTableInvitation::readiness_data()
{
    // The dialog is ready only once both the inviter's name and picture are known. Each update for
    // the inviter while ready asks for attention again; updates for player 8 are ignored.
    QTest::addColumn<bool>("nameBefore");
    QTest::addColumn<bool>("pictureBefore");
    QTest::addColumn<QStringList>("updates");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("alerts");

    QTest::addRow("both known at once") << true << true << QStringList {} << true << 1;
    QTest::addRow("nothing known") << false << false << QStringList {} << false << 0;
    QTest::addRow("name only") << true << false << QStringList {} << false << 0;
    QTest::addRow("picture only") << false << true << QStringList {} << false << 0;
    QTest::addRow("picture arrives") << true << false << QStringList { "picture 7" } << true << 1;
    QTest::addRow("name arrives") << false << true << QStringList { "name 7" } << true << 1;
    QTest::addRow("both arrive") << false << false << QStringList { "name 7", "picture 7" } << true << 1;
    QTest::addRow("other players ignored") << false << false << QStringList { "name 8", "picture 8" } << false << 0;
    // Traced: both known at open gives one alert; picture 7 and name 7 each give another, and name
    // 8 none, so 3 in all.
    QTest::addRow("each later update restarts")
        << true << true << QStringList { "picture 7", "name 7", "name 8" } << true << 3;
}

void TestTableInvitation::readiness()
{
    QFETCH(bool, nameBefore);
    QFETCH(bool, pictureBefore);
    QFETCH(QStringList, updates);
    QFETCH(bool, ready);
    QFETCH(int, alerts);

    Fixture f;
    if (nameBefore)
        f.knowName(inviter, QStringLiteral("Mei"));
    if (pictureBefore) {
        // Confirms the picture is not cached beforehand, so the answer below is what puts it
        // there.
        QCOMPARE(f.db.picture(inviter, false), QPixmap());
        f.knowPicture(inviter);
    }
    QPointer<TableInvitationDialog> dialog = f.open(freeTable());
    // Visible and answerable however much is known.
    QVERIFY(dialog->isVisible());
    for (const QString& update : updates) {
        // The word after the space is the player id, e.g. 7 from "name 7".
        const qint32 pid = update.section(QLatin1Char(' '), 1).toInt();
        if (update.startsWith(QLatin1String("name")))
            f.knowName(pid, QStringLiteral("Name %1 %2").arg(pid).arg(f.alerts.size()));
        else
            f.knowPicture(pid);
    }
    auto* timer = dialog->findChild<QTimer*>(QStringLiteral("closeTimer"));
    QVERIFY(timer);
    QCOMPARE(dialog->isReady(), ready);
    QCOMPARE(timer->isActive(), ready);
    // alerts requests, each for AttentionMs; when the dialog is not ready there are none.
    QCOMPARE(f.alerts, QList<int>(alerts, TableInvitationDialog::AttentionMs));
    if (ready) {
        QVERIFY(timer->isSingleShot());
        // 300000 ms is five minutes, and most of it is still left.
        QCOMPARE(timer->interval(), 300000);
        QVERIFY(timer->remainingTime() > 290000);
        QVERIFY(!child<QLabel>(dialog, "avatarLabel")->pixmap().isNull());
        QVERIFY(!child<ULabel>(dialog, "screenNameLabel")->fullText().isEmpty());
    }
    delete dialog;
}

void TestTableInvitation::updateRestartsCloseTimer()
{
    Fixture f;
    f.knowName(inviter, QStringLiteral("Mei"));
    f.knowPicture(inviter);
    QPointer<TableInvitationDialog> dialog = f.open(freeTable());
    auto* timer = dialog->findChild<QTimer*>(QStringLiteral("closeTimer"));
    QVERIFY(timer && timer->isActive());
    // Four minutes on, one is left.
    timer->start(60000);
    f.knowPicture(inviter);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), TableInvitationDialog::CloseAfterMs);
    QVERIFY2(timer->remainingTime() > 290000, qPrintable(QString::number(timer->remainingTime())));
    // Two alerts: one when the dialog became ready at open, one for the new picture.
    QCOMPARE(f.alerts.size(), 2);
    // The picture update shows the default picture when the vCard had none.
    timer->start(60000);
    // An empty photo counts as an update as well: it restarts the timer and shows the id's default
    // picture.
    f.link.answerVCard(QStringLiteral("7@chat.test"), QImage(), QByteArray());
    QVERIFY(timer->remainingTime() > 290000);
    QCOMPARE(child<QLabel>(dialog, "avatarLabel")->pixmap().toImage(), PlayerDb::defaultPicture(inviter).toImage());
    delete dialog;
}

void TestTableInvitation::closeTimerClosesSilently()
{
    Fixture f;
    f.knowName(inviter, QStringLiteral("Mei"));
    f.knowPicture(inviter);
    QPointer<TableInvitationDialog> dialog = f.open(freeTable());
    QSignalSpy accepted(dialog.data(), &TableInvitationDialog::accepted);
    QSignalSpy watch(dialog.data(), &TableInvitationDialog::watch);
    auto* timer = dialog->findChild<QTimer*>(QStringLiteral("closeTimer"));
    QVERIFY(timer && timer->isActive());
    // Stopped and then fired by hand, so the close path runs without waiting five minutes.
    timer->stop();
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QTRY_VERIFY(dialog.isNull());
    // Closing on timeout sends neither accepted nor watch.
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(watch.count(), 0);
}

void TestTableInvitation::namesArePlainText()
{
    Fixture f;
    const QString markupName = QStringLiteral("<b>x</b>");
    f.knowName(inviter, markupName);
    QPointer<TableInvitationDialog> dialog = f.open(freeTable(), QStringLiteral("<i>me</i> & you"));
    auto* name = child<ULabel>(dialog, "screenNameLabel");
    auto* greeting = child<QLabel>(dialog, "greeting");
    QCOMPARE(name->fullText(), markupName);
    // Plain-text format shows the markup as typed instead of bold text.
    QCOMPARE(name->textFormat(), Qt::PlainText);
    // The own name goes into the greeting as typed, angle brackets and ampersand included.
    QCOMPARE(greeting->text(), QStringLiteral("Hi <i>me</i> & you"));
    QCOMPARE(greeting->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>(dialog, "info")->textFormat(), Qt::PlainText);
    // A later name goes the same way.
    f.knowName(inviter, QStringLiteral("<a href=\"x:y\">z</a>"));
    QCOMPARE(name->fullText(), QStringLiteral("<a href=\"x:y\">z</a>"));
    QCOMPARE(name->textFormat(), Qt::PlainText);
    delete dialog;
}

void TestTableInvitation::languageChange()
{
    Fixture f;
    QPointer<TableInvitationDialog> free = f.open(freeTable());
    // Two dialogs, so the new language is checked for both a free and a money sentence.
    QPointer<TableInvitationDialog> money = f.open(moneyTable(1000, 500));
    QTranslator japanese;
    QVERIFY(japanese.load(QStringLiteral(":/default/translations/mahjong_ja.qm")));
    QVERIFY(QCoreApplication::installTranslator(&japanese));
    // The change reaches the windows as a posted event.
    QTRY_COMPARE(free->titleLabel()->text(), QStringLiteral("卓への招待"));
    QCOMPARE(child<QPushButton>(free, "yesButton")->text(), QStringLiteral("はい"));
    QCOMPARE(child<QPushButton>(free, "watchButton")->text(), QStringLiteral("観戦"));
    QCOMPARE(child<QPushButton>(free, "noButton")->text(), QStringLiteral("いいえ"));
    // The Alt+W shortcut survives the change of language.
    QCOMPARE(child<QPushButton>(free, "watchButton")->shortcut(), QKeySequence(QStringLiteral("Alt+W")));
    QCOMPARE(infoText(free), QStringLiteral("クラシックの4人用一局（無料）に参加しますか？"));
    // The money sentence keeps the amount of stake plus fee, 1000 + 500 cents, as $15.
    QCOMPARE(infoText(money), QStringLiteral("$15でMCRの4人用全荘に参加しますか？"));
    QCOMPARE(child<QLabel>(free, "greeting")->text(), QStringLiteral("こんにちは、Annさん"));

    QVERIFY(QCoreApplication::removeTranslator(&japanese));
    // Removing the translator brings back the English texts in the same way.
    QTRY_COMPARE(free->titleLabel()->text(), QStringLiteral("Table invitation"));
    QCOMPARE(child<QPushButton>(free, "yesButton")->text(), QStringLiteral("Yes"));
    QCOMPARE(infoText(money), QStringLiteral("Would you like to play a $15 4-player MCR full game game?"));
    delete free;
    delete money;
}

void TestTableInvitation::pictures_data()
{
    QTest::addColumn<TableInfo>("table");
    QTest::addColumn<QString>("inviterName");
    QTest::addColumn<QString>("language");

    QTest::addRow("free") << freeTable() << "Mei"
                          << "";
    // A long screen name and the Japanese texts are the cases most likely to overflow the layout.
    QTest::addRow("money") << moneyTable(1000, 500) << "A rather long screen name of a player"
                           << "";
    QTest::addRow("money-ja") << moneyTable(1000, 500) << "Mei"
                              << "ja";
}

void TestTableInvitation::pictures()
{
    QFETCH(TableInfo, table);
    QFETCH(QString, inviterName);
    QFETCH(QString, language);

    QTranslator translator;
    if (!language.isEmpty()) {
        QVERIFY(translator.load(QStringLiteral(":/default/translations/mahjong_%1.qm").arg(language)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    // The stylesheet is set before the dialog is built, so it is measured with the styled fonts
    // and margins, and it is cleared at the end so later tests are not affected.
    qApp->setStyleSheet(Utils::readFile(QStringLiteral("resources:/defaultui.css")));
    Fixture f;
    f.knowName(inviter, inviterName);
    f.knowPicture(inviter);
    QPointer<TableInvitationDialog> dialog = f.open(table);
    QVERIFY(dialog->isVisible());
    // The whole dialog lies inside its parent, and every text fits.
    QVERIFY(f.window.rect().contains(dialog->geometry()));
    auto* info = child<QLabel>(dialog, "info");
    // The wrapped info text needs no more height than the label has, so no line is cut off.
    QVERIFY(info->heightForWidth(info->width()) <= info->height());
    QVERIFY(!mjtest::grab(dialog).isEmpty());
    qApp->setStyleSheet(QString());
    QCoreApplication::removeTranslator(&translator);
    delete dialog;
}

MJ_TEST_MAIN(TestTableInvitation)
#include "tst_tableinvitation.moc"
