// The player database's pictures: vCards through a fake chat link, one request per player
// at a time, photo hashes in presence, the own upload and the default pictures.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "server/ConnectionManager.h"
#include "support/FakeXmppAccountLink.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <limits>
#include <memory>

using LinkStep = std::function<void(FakeXmppAccountLink&)>;

namespace {

constexpr qint32 ownId = 5;

// A 32-bit ARGB image in a single colour; tests check the centre pixel to show the colour survives
// scaling.
QImage filled(int width, int height, QColor colour = Qt::darkGreen)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A database on an unconnected game link and a chat link whose session is up or not.
struct Pictures {
    ConnectionManager cm { false };
    FakeXmppAccountLink xmpp;
    PlayerDb db { &cm, &xmpp };
    QSignalSpy updates { &db, &PlayerDb::playerPictureUpdate };

    // The flag is set before any test step, so the database sees the chat session as down from the
    // start when false is passed.
    explicit Pictures(bool sessionUp = true) { xmpp.sessionEstablished = sessionUp; }

    // The JIDs vCards were requested for, in the order they were sent.
    QStringList requests() const { return xmpp.vCardRequests; }
    // Player pid with a photo of the given hash in the cache; records cleared.
    void cache(qint32 pid, const QByteArray& hash, QSize size = QSize(40, 40))
    {
        // An answer the database never asked for is still cached, so presence tests can seed
        // players without first asking for them.
        xmpp.answerVCard(jid(pid), filled(size.width(), size.height()), hash);
        // Clearing the records and the spy means later counts cover only the test's own steps.
        xmpp.clearRecords();
        updates.clear();
    }
    // Bare JID form "<pid>@chat.test", without a resource.
    static QString jid(qint32 pid) { return QStringLiteral("%1@chat.test").arg(pid); }
};

}

class TestPlayerDbPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playerIdFromJid_data();
    void playerIdFromJid();
    void vCardPhotoFitsTheLabel_data();
    void vCardPhotoFitsTheLabel();
    void vCardPhotoScaledSmoothly();
    void photoLessVCardStoresDefaultWithEmptyHash();
    void oneRequestPerPlayerInFlight_data();
    void oneRequestPerPlayerInFlight();
    void ownVCardSetsPhotoHash_data();
    void ownVCardSetsPhotoHash();
    void presence_data();
    void presence();
    void nonPlayerJidsIgnored_data();
    void nonPlayerJidsIgnored();
    void uploadRefused_data();
    void uploadRefused();
    void uploadAccepted();
    void setPlayer();
    void defaultPictures_data();
    void defaultPictures();
    void withoutChat();
    void picturesForTheGameTables();
};

void TestPlayerDbPictures::initTestCase()
{
    // Makes the "resources:/avatar-default-*.png" files loadable for defaultPictures.
    registerResourceBundles();
    setupSearchPaths({});
}

void TestPlayerDbPictures::playerIdFromJid_data()
{
    QTest::addColumn<QString>("jid");
    QTest::addColumn<qint32>("pid");
    // Only a node of plain decimal digits in 1..2147483647, before the '@', names a player; the
    // resource is ignored. Zero, signs, spaces, hex, 2147483648 and an '@' found only after the
    // '/' all give -1.
    QTest::addRow("bare") << "42@chat.test" << 42;
    QTest::addRow("with resource") << "42@chat.test/desk" << 42;
    QTest::addRow("largest id") << "2147483647@chat.test" << std::numeric_limits<qint32>::max();
    QTest::addRow("room") << "lobby@conference.chat.test" << -1;
    QTest::addRow("occupant named like a player") << "lobby@conference.chat.test/42" << -1;
    QTest::addRow("server") << "chat.test" << -1;
    QTest::addRow("resource holds the @") << "chat.test/42@x" << -1;
    QTest::addRow("empty node") << "@chat.test" << -1;
    QTest::addRow("zero") << "0@chat.test" << -1;
    QTest::addRow("negative") << "-5@chat.test" << -1;
    QTest::addRow("plus sign") << "+5@chat.test" << -1;
    QTest::addRow("space") << " 5@chat.test" << -1;
    QTest::addRow("too large") << "2147483648@chat.test" << -1;
    QTest::addRow("hex") << "0x10@chat.test" << -1;
    QTest::addRow("empty") << "" << -1;
}

void TestPlayerDbPictures::playerIdFromJid()
{
    QFETCH(QString, jid);
    QFETCH(qint32, pid);
    QCOMPARE(::playerIdFromJid(jid), pid);
}

void TestPlayerDbPictures::vCardPhotoFitsTheLabel_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("stored");
    // Photos are scaled to fit 64×64 with the aspect kept and are never enlarged: 128×32 halves to
    // 64×16; 32×200 scales by 0.32 to 10.24×64, stored as 10×64; 65×64 becomes 64×63.
    QTest::addRow("wide") << QSize(128, 32) << QSize(64, 16);
    QTest::addRow("tall") << QSize(32, 200) << QSize(10, 64);
    QTest::addRow("small stays") << QSize(40, 40) << QSize(40, 40);
    QTest::addRow("exact fit stays") << QSize(64, 64) << QSize(64, 64);
    QTest::addRow("one side too long") << QSize(65, 64) << QSize(64, 63);
}

void TestPlayerDbPictures::vCardPhotoFitsTheLabel()
{
    QFETCH(QSize, photo);
    QFETCH(QSize, stored);
    Pictures p;
    // Asking with the default allowed gives a 64×64 default picture straight away and sends one
    // vCard request.
    QCOMPARE(p.db.picture(12).size(), QSize(64, 64)); // the default meanwhile
    QCOMPARE(p.requests(), QStringList { QStringLiteral("12@chat.test") });

    p.xmpp.answerVCard(QStringLiteral("12@chat.test"), filled(photo.width(), photo.height()), "h12");
    QCOMPARE(p.updates.count(), 1);
    QCOMPARE(p.updates.first().at(0).toInt(), 12);
    // false asks for the cached picture only, so the answer must already be stored.
    const QPixmap picture = p.db.picture(12, false);
    QCOMPARE(picture.size(), stored);
    QCOMPARE(picture.toImage().pixelColor(stored.width() / 2, stored.height() / 2), QColor(Qt::darkGreen));
    QCOMPARE(p.requests().size(), 1); // cached now
}

void TestPlayerDbPictures::vCardPhotoScaledSmoothly()
{
    // Alternating black and white columns: smooth halving gives grey, a plain pick gives
    // black or white.
    QImage stripes(128, 32, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x) {
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    Pictures p;
    p.xmpp.answerVCard(QStringLiteral("12@chat.test"), stripes, "h");
    const QColor middle = p.db.picture(12, false).toImage().pixelColor(32, 8);
    // Averaging each black and white column pair gives a mid grey near 128; any red value outside
    // 60..195 means a pixel was picked rather than blended.
    QVERIFY2(middle.red() > 60 && middle.red() < 195, qPrintable(middle.name()));
}

void TestPlayerDbPictures::photoLessVCardStoresDefaultWithEmptyHash()
{
    Pictures p;
    p.db.picture(12);
    // A null image counts as no photo, and the hash passed with it is not kept.
    p.xmpp.answerVCard(QStringLiteral("12@chat.test"), QImage(), "ignored");
    QCOMPARE(p.updates.count(), 1);
    QCOMPARE(p.updates.first().at(0).toInt(), 12);
    // Stored: the default even when no default is wanted, and no new request.
    QCOMPARE(p.db.picture(12, false).toImage(), PlayerDb::defaultPicture(12).toImage());
    QCOMPARE(p.requests().size(), 1);

    // The hash kept is empty: a presence without a photo changes nothing, one with a photo
    // (even the hash the vCard carried) asks again.
    p.xmpp.sendPresence(QStringLiteral("12@chat.test"), QByteArray());
    QCOMPARE(p.requests().size(), 1);
    p.xmpp.sendPresence(QStringLiteral("12@chat.test"), "ignored");
    QCOMPARE(p.requests().size(), 2);
}

// end finishes the pending request in one of three ways. askAgain matters only for the answered
// case: its new hash triggers a request by itself, so the two picture calls add none. In the other
// cases nothing is cached, so the picture calls make the second request.
void TestPlayerDbPictures::oneRequestPerPlayerInFlight_data()
{
    QTest::addColumn<LinkStep>("end");
    QTest::addColumn<LinkStep>("askAgain");
    const LinkStep picture = [](FakeXmppAccountLink&) {};
    QTest::addRow("answered") << LinkStep([](FakeXmppAccountLink& l) {
        l.answerVCard(QStringLiteral("12@chat.test"), filled(8, 8), "old");
    }) << LinkStep([](FakeXmppAccountLink& l) { l.sendPresence(QStringLiteral("12@chat.test"), "new"); });
    QTest::addRow("refused") << LinkStep([](FakeXmppAccountLink& l) {
        l.answerVCardError(QStringLiteral("12@chat.test"));
    }) << picture;
    QTest::addRow("session ended") << LinkStep([](FakeXmppAccountLink& l) {
        l.disconnectSession();
        l.connectSession();
    }) << picture;
}

void TestPlayerDbPictures::oneRequestPerPlayerInFlight()
{
    QFETCH(LinkStep, end);
    QFETCH(LinkStep, askAgain);
    Pictures p;
    // Three calls for 12 send one request, while 13 gets its own.
    for (int i = 0; i < 3; ++i)
        p.db.picture(12);
    p.db.picture(13);
    QCOMPARE(p.requests(), QStringList({ QStringLiteral("12@chat.test"), QStringLiteral("13@chat.test") }));
    QVERIFY(p.db.isPictureRequestPending(12));

    end(p.xmpp);
    QVERIFY(!p.db.isPictureRequestPending(12));
    askAgain(p.xmpp);
    p.db.picture(12);
    p.db.picture(12);
    QCOMPARE(p.requests().count(QStringLiteral("12@chat.test")), 2);
}

void TestPlayerDbPictures::ownVCardSetsPhotoHash_data()
{
    QTest::addColumn<qint32>("pid");
    QTest::addColumn<bool>("withPhoto");
    QTest::addColumn<QList<QByteArray>>("announced");
    QTest::addRow("own photo") << ownId << true << QList<QByteArray> { "h5" };
    // A photo-less own vCard still announces a hash, an empty one; another player's vCard
    // announces nothing.
    QTest::addRow("own vCard without photo") << ownId << false << QList<QByteArray> { QByteArray() };
    QTest::addRow("another player") << 6 << true << QList<QByteArray> {};
}

void TestPlayerDbPictures::ownVCardSetsPhotoHash()
{
    QFETCH(qint32, pid);
    QFETCH(bool, withPhoto);
    QFETCH(QList<QByteArray>, announced);
    Pictures p;
    p.db.setPlayer(ownId, QStringLiteral("Me"));
    // With the session up, setPlayer asks for the own vCard at once.
    QCOMPARE(p.requests(), QStringList { QStringLiteral("5@chat.test") });
    p.xmpp.answerVCard(Pictures::jid(pid), withPhoto ? filled(70, 70) : QImage(), "h5");
    QCOMPARE(p.xmpp.photoHashes, announced);
    QCOMPARE(p.updates.count(), 1);
    QCOMPARE(p.updates.first().at(0).toInt(), pid);
}

void TestPlayerDbPictures::presence_data()
{
    QTest::addColumn<QString>("jid");
    QTest::addColumn<bool>("hasHash");
    QTest::addColumn<QByteArray>("hash");
    QTest::addColumn<QStringList>("requests");
    const QStringList none;
    // Player 7 is cached with hash "h7". A different or empty hash with a photo element asks for
    // the bare JID; a missing element, the own player and uncached player 8 ask for nothing.
    QTest::addRow("same hash") << "7@chat.test/desk" << true << QByteArray("h7") << none;
    QTest::addRow("new hash") << "7@chat.test/desk" << true << QByteArray("h8") << QStringList { "7@chat.test" };
    QTest::addRow("hash dropped") << "7@chat.test" << true << QByteArray() << QStringList { "7@chat.test" };
    QTest::addRow("no photo element") << "7@chat.test" << false << QByteArray() << none;
    QTest::addRow("own player") << "5@chat.test" << true << QByteArray("other") << none;
    QTest::addRow("player not cached") << "8@chat.test" << true << QByteArray("h8") << none;
}

void TestPlayerDbPictures::presence()
{
    QFETCH(QString, jid);
    QFETCH(bool, hasHash);
    QFETCH(QByteArray, hash);
    QFETCH(QStringList, requests);
    Pictures p;
    p.db.setPlayer(ownId, QStringLiteral("Me"));
    p.cache(ownId, "h5");
    p.cache(7, "h7", QSize(30, 30));

    // The fake's presence signal is emitted directly with the flag for whether a photo element was
    // present.
    emit p.xmpp.presence(jid, hasHash, hash);
    QCOMPARE(p.requests(), requests);
    // The cached picture stays until the new vCard arrives.
    QCOMPARE(p.db.picture(7, false).size(), QSize(30, 30));
    QCOMPARE(p.updates.count(), 0);
}

void TestPlayerDbPictures::nonPlayerJidsIgnored_data()
{
    QTest::addColumn<QString>("jid");
    QTest::addRow("room") << "lobby@conference.chat.test";
    QTest::addRow("server") << "chat.test";
    QTest::addRow("player zero") << "0@chat.test";
}

void TestPlayerDbPictures::nonPlayerJidsIgnored()
{
    QFETCH(QString, jid);
    Pictures p;
    p.db.setPlayer(ownId, QStringLiteral("Me"));
    p.xmpp.clearRecords();
    p.updates.clear();

    // Answers, errors and presences for JIDs that name no player are all dropped.
    p.xmpp.answerVCard(jid, filled(10, 10), "room");
    p.xmpp.answerVCardError(jid);
    p.xmpp.sendPresence(jid, "room");
    QCOMPARE(p.updates.count(), 0);
    QVERIFY(p.xmpp.photoHashes.isEmpty());
    QVERIFY(p.requests().isEmpty());
    QCOMPARE(p.db.screennameForJid(jid), QString());
    // Nothing was cached under player 0 either.
    QVERIFY(p.db.picture(0, false).isNull());
}

void TestPlayerDbPictures::uploadRefused_data()
{
    QTest::addColumn<bool>("sessionUp");
    QTest::addColumn<bool>("nullPhoto");
    QTest::addColumn<bool>("uploadError");
    // No session and a null photo fail at once without an upload; a server refusal fails only once
    // answerUpload(false) arrives.
    QTest::addRow("no session") << false << false << false;
    QTest::addRow("no photo") << true << true << false;
    QTest::addRow("server refuses") << true << false << true;
}

void TestPlayerDbPictures::uploadRefused()
{
    QFETCH(bool, sessionUp);
    QFETCH(bool, nullPhoto);
    QFETCH(bool, uploadError);
    Pictures p(sessionUp);
    p.db.setPlayer(ownId, QStringLiteral("Me"));
    p.xmpp.clearRecords();
    QSignalSpy ok(&p.db, &PlayerDb::changePictureOk);
    QSignalSpy failed(&p.db, &PlayerDb::changePictureFailed);

    p.db.setPicture(nullPhoto ? QImage() : filled(64, 64));
    QCOMPARE(p.xmpp.uploads.size(), uploadError ? 1 : 0);
    if (uploadError)
        p.xmpp.answerUpload(false);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(ok.count(), 0);
    // No failure path asks for the own vCard again; the login request was cleared above.
    QVERIFY(p.requests().isEmpty());
}

void TestPlayerDbPictures::uploadAccepted()
{
    Pictures p;
    p.db.setPlayer(ownId, QStringLiteral("Me"));
    QSignalSpy failed(&p.db, &PlayerDb::changePictureFailed);
    QStringList requestsAtOk;
    connect(&p.db, &PlayerDb::changePictureOk, &p.db, [&] { requestsAtOk = p.requests(); });

    const QImage photo = filled(64, 64, Qt::red);
    p.db.setPicture(photo);
    QCOMPARE(p.xmpp.uploads, QList<QImage> { photo });
    // The own vCard asked for at login has not come back yet: the fresh one is asked for anyway.
    p.xmpp.answerUpload(true);
    // When changePictureOk fires, the own vCard has been requested a second time while the first
    // is still unanswered, which sets aside the one-request-per-player rule for this refresh.
    QCOMPARE(requestsAtOk, QStringList(2, QStringLiteral("5@chat.test")));
    QCOMPARE(failed.count(), 0);
}

void TestPlayerDbPictures::setPlayer()
{
    Pictures p(false);
    QSignalSpy names(&p.db, &PlayerDb::playerNameUpdate);
    QCOMPARE(p.db.ownPlayerId(), -1);
    p.db.setPlayer(ownId, QStringLiteral("Me"));
    QCOMPARE(p.db.ownPlayerId(), ownId);
    QCOMPARE(p.db.playerIdText(), QStringLiteral("5"));
    QCOMPARE(p.db.ownScreenname(), QStringLiteral("Me"));
    // No chat yet: the default picture now, the own vCard once the session is up.
    QCOMPARE(p.updates.count(), 1);
    QVERIFY(p.requests().isEmpty());
    p.xmpp.connectSession();
    QCOMPARE(p.requests(), QStringList { QStringLiteral("5@chat.test") });

    // The same player again: the name only.
    p.db.setPlayer(ownId, QStringLiteral("Me again"));
    // Two name updates, one for each setPlayer call, but the same player brings no new picture
    // update or vCard request.
    QCOMPARE(names.count(), 2);
    QCOMPARE(names.last(), QVariantList({ ownId, QStringLiteral("Me again") }));
    QCOMPARE(p.db.ownScreenname(), QStringLiteral("Me again"));
    QCOMPARE(p.updates.count(), 1);
    QCOMPARE(p.requests().size(), 1);
    // The JID is built from the player id and the chat link's domain.
    QCOMPARE(p.db.jidForPlayer(9), QStringLiteral("9@chat.test"));
}

void TestPlayerDbPictures::defaultPictures_data()
{
    QTest::addColumn<qint32>("pid");
    QTest::addColumn<QString>("file");
    QTest::addRow("0") << 0 << "resources:/avatar-default-1.png";
    QTest::addRow("8") << 8 << "resources:/avatar-default-yellow.png";
    QTest::addRow("9") << 9 << "resources:/avatar-default-1.png";
    QTest::addRow("10") << 10 << "resources:/avatar-default-2.png";
    QTest::addRow("15") << 15 << "resources:/avatar-default-purple.png";
    // The quint32 cast turns -1 into 4294967295, which picks its own file; 0 and 9 share a file.
    QTest::addRow("-1 read unsigned") << -1 << "resources:/avatar-default-brown.png";
    QTest::addRow("lowest read unsigned") << std::numeric_limits<qint32>::min() << "resources:/avatar-default-blue.png";
}

void TestPlayerDbPictures::defaultPictures()
{
    QFETCH(qint32, pid);
    QFETCH(QString, file);
    QCOMPARE(PlayerDb::defaultPictureFile(quint32(pid)), file);
    const QImage expected(file);
    QCOMPARE(expected.size(), QSize(64, 64));

    Pictures p(false);
    // The default comes from the file, converted to the pixmap's format only for the comparison,
    // while nothing is cached and no session means no request.
    QCOMPARE(p.db.picture(pid).toImage(), expected.convertToFormat(p.db.picture(pid).toImage().format()));
    QVERIFY(p.db.picture(pid, false).isNull());
    QVERIFY(p.requests().isEmpty());
}

void TestPlayerDbPictures::withoutChat()
{
    ConnectionManager cm(false);
    // With no chat link, setPlayer still announces the default picture, and an upload fails inside
    // the call.
    PlayerDb db(&cm, nullptr);
    QSignalSpy failed(&db, &PlayerDb::changePictureFailed);
    QSignalSpy updates(&db, &PlayerDb::playerPictureUpdate);
    db.setPlayer(ownId, QStringLiteral("Me"));
    QCOMPARE(updates.count(), 1);
    QCOMPARE(db.picture(12).toImage(), PlayerDb::defaultPicture(12).toImage());
    QVERIFY(db.picture(12, false).isNull());
    db.setPicture(filled(64, 64));
    QCOMPARE(failed.count(), 1);
    // Without a link there is no domain, so the JID ends at the '@'.
    QCOMPARE(db.jidForPlayer(12), QStringLiteral("12@"));
}

// The game tables reach the database only through its picture interface: a vCard's photo
// reaches them, and the connection ends with the receiver.
void TestPlayerDbPictures::picturesForTheGameTables()
{
    Pictures p;
    // The database is used through its PlayerPictures interface only, as the game tables see it.
    PlayerPictures& pictures = p.db;
    std::vector<qint32> updated;
    auto receiver = std::make_unique<QObject>();
    // The connection is tied to the receiver's lifetime.
    pictures.connectPictureUpdates(receiver.get(), [&](qint32 pid) { updated.push_back(pid); });
    p.xmpp.answerVCard(Pictures::jid(21), filled(40, 40), QByteArrayLiteral("h21"));
    QCOMPARE(updated, std::vector<qint32> { 21 });
    QCOMPARE(pictures.picture(21, false).toImage(), p.db.picture(21, false).toImage());
    QVERIFY(!pictures.picture(21, false).isNull());
    // Destroying the receiver ends the connection, so player 22's update is not delivered.
    receiver.reset();
    p.xmpp.answerVCard(Pictures::jid(22), filled(40, 40), QByteArrayLiteral("h22"));
    QCOMPARE(updated, std::vector<qint32> { 21 });
}

MJ_TEST_MAIN(TestPlayerDbPictures)
#include "tst_playerdb_pictures.moc"
