// The player database's pictures over the real XMPP client: an avatar set by one player
// reaches another through Prosody, and requests the client cannot send end in the error
// signals instead of exceptions.

#include "account/PlayerDb.h"
#include "app/Identity.h"
#include "chat/XMPPClientAccountLink.h"
#include "server/ConnectionManager.h"
#include "support/TestCa.h"
#include "support/TestEnv.h"
#include "support/XmppServers.h"
#include "xmpp/XMPPClient.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using mjtest::XmppTestServer;

namespace {

const QString password = QStringLiteral("secret-2");

// One player's session objects as the main window makes them.
struct Player {
    Player(qint32 pid, const QString& name) { db.setPlayer(pid, name); }

    void connectTo(const XmppTestServer& server, const mjtest::TestCa& ca, qint32 pid)
    {
        client.setCaCertificates({ ca.caCertificate });
        client.setCredentials(QString::number(pid), password);
        client.connectToHost(server.domain(), server.port(), XMPPClient::TlsRequired);
    }

    bool up() const
    {
        return QTest::qWaitFor([this] { return client.state() == XMPPClient::ConnectedState; }, 10000);
    }

    XMPPClient client;
    XMPPClientAccountLink link { &client };
    ConnectionManager cm { false };
    PlayerDb db { &cm, &link };
};

QImage picture()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(qRgb(30, 60, 90));
    image.setPixel(1, 0, qRgb(250, 250, 0));
    return image;
}

}

class TestChatAccountLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutSession();
    void avatarBetweenPlayers();

private:
    mjtest::TestCa m_ca;
};

void TestChatAccountLink::initTestCase()
{
    // The stock pictures of players without a photo.
    registerResourceBundles();
    setupSearchPaths({});
    QCOMPARE(m_ca.create(QDir::temp().filePath(QStringLiteral("chat-accountlink-ca"))), QString());
}

void TestChatAccountLink::withoutSession()
{
    XMPPClient client;
    XMPPClientAccountLink link(&client);
    QSignalSpy vCardErrors(&link, &XmppAccountLink::vCardReceivedError);
    QSignalSpy uploadErrors(&link, &XmppAccountLink::uploadVCardError);
    QVERIFY(!link.isSessionEstablished());
    QCOMPARE(link.domain(), QString());
    QTest::ignoreMessage(QtWarningMsg, R"(vCard of "7@localhost" not requested: not connected)");
    link.requestVCard(QStringLiteral("7@localhost"));
    QCOMPARE(vCardErrors.size(), 1);
    QCOMPARE(vCardErrors.first().at(0).toString(), QStringLiteral("7@localhost"));
    QTest::ignoreMessage(QtWarningMsg, "vCard not uploaded: not connected");
    link.uploadVCard(picture());
    QCOMPARE(uploadErrors.size(), 1);
    link.setPhotoHash(QByteArray::fromHex("abcd"));
    QCOMPARE(client.photoHash(), QByteArray::fromHex("abcd"));
}

void TestChatAccountLink::avatarBetweenPlayers()
{
    const QString missing = XmppTestServer::missingProgram(XmppTestServer::Prosody);
    if (!missing.isEmpty())
        MJ_SKIP_UNINSTALLED(missing);
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("chat-link-XXXXXX")));
    QVERIFY(dir.isValid());
    XmppTestServer server(XmppTestServer::Prosody);
    const QString problem
        = server.start(dir.path(), m_ca, { { QStringLiteral("41"), password }, { QStringLiteral("42"), password } });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Accounts without a vCard read as players without a photo, not as failures.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Download vCard error|default avatar missing")));
    Player alice(41, QStringLiteral("alice"));
    Player bob(42, QStringLiteral("bob"));
    QSignalSpy changed(&alice.db, &PlayerDb::changePictureOk);
    QSignalSpy failed(&alice.db, &PlayerDb::changePictureFailed);
    QSignalSpy bobUpdates(&bob.db, &PlayerDb::playerPictureUpdate);
    alice.connectTo(server, m_ca, 41);
    bob.connectTo(server, m_ca, 42);
    QVERIFY(alice.up());
    QVERIFY(bob.up());
    QCOMPARE(alice.link.domain(), QStringLiteral("localhost"));
    // Each asked for its own vCard on connecting; wait until those answers are in.
    QTRY_VERIFY_WITH_TIMEOUT(!alice.db.isPictureRequestPending(41) && !bob.db.isPictureRequestPending(42), 10000);
    // Bob has none: his own picture is the default one, and asking again fetches nothing.
    QCOMPARE(bob.db.picture(42, false).toImage(), PlayerDb::defaultPicture(42).toImage());
    QVERIFY(!bob.db.isPictureRequestPending(42));

    alice.db.setPicture(picture());
    QTRY_COMPARE_WITH_TIMEOUT(changed.size() + failed.size(), 1, 10000);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(alice.client.photoHash().size(), 20);

    // Bob has no picture of Alice yet: asking gives the default and fetches hers.
    QVERIFY(bob.db.picture(41, false).isNull());
    QVERIFY(bob.db.isPictureRequestPending(41));
    QTRY_VERIFY_WITH_TIMEOUT(!bob.db.isPictureRequestPending(41), 10000);
    QVERIFY(bobUpdates.contains(QVariantList { 41 }));
    const QImage shown = bob.db.picture(41, false).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, picture());
    QCOMPARE(alice.client.state(), int(XMPPClient::ConnectedState));
    QCOMPARE(bob.client.state(), int(XMPPClient::ConnectedState));
}

MJ_TEST_MAIN(TestChatAccountLink)
#include "tst_chat_accountlink.moc"
