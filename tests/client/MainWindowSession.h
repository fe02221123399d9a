#pragma once

// The main window against the demo server in process: the services the window reaches through
// accessors, the server, a chat side of the test's choosing (XmppChat, NoChat, FakeLinkChat)
// and the window for "alice". Set the server up (its responder, its clock), then start().

#include "account/ServerTime.h"
#include "base/Installed.h"
#include "client/LobbyMusic.h"
#include "client/MainWindow.h"
#include "client/MainWindowSeams.h"
#include "fakeserver/DemoServer.h"
#include "support/FakeXmppAccountLink.h"

#include <QString>

#include <memory>

namespace mjtest {

// "alice" at the demo server on this machine, with the given chat side and a 1280 x 1024 screen.
std::unique_ptr<MainWindow> makeDemoMainWindow(quint16 port, ChatSeam* chat);

// Through the login form as a user does: true once the lobby's six tabs show.
bool logInThroughForm(MainWindow& window, const QString& password);

// The chat side as a link the test drives: no XMPP connection, the session up or down when the
// test says so.
class FakeLinkChat final : public ChatSeam {
public:
    XmppAccountLink* accountLink() override { return &link; }
    void startXmpp(const XmppStart&) override { }
    FakeXmppAccountLink link;
};

template <typename Chat> struct MainWindowSession {
    explicit MainWindowSession(const fakeserver::DemoServerOptions& options)
        : demo(options)
    {
    }

    void start()
    {
        started = demo.start();
        window = makeDemoMainWindow(demo.port(), &chat);
    }

    bool logIn(const QString& password = QStringLiteral("secret")) { return logInThroughForm(*window, password); }

    ServerTime serverTime;
    const mj::Installation<ServerTime> installedTime { &serverTime };
    LobbyMusic::Installation musicSwitch { [](bool) {} };
    fakeserver::DemoServer demo;
    // Declared before the window, which keeps a pointer to it.
    Chat chat;
    bool started = false;
    std::unique_ptr<MainWindow> window;
};

}
