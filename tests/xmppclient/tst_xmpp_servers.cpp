#include "support/TestEnv.h"
class TestXmppServers : public QObject {
    Q_OBJECT
};
MJ_TEST_MAIN(TestXmppServers)
#include "tst_xmpp_servers.moc"
