/*
 * Connects a page's scripts to the client over a web channel in two halves. attach() gives the
 * page a channel with a ScriptChannelObject registered as "client". It also installs a script,
 * built from the bootstrap template, that runs at the creation of each main-frame document and
 * defines a frozen window.client in trusted documents, queuing calls until the channel connects.
 * Each call crossing the channel is checked by ScriptChannelObject against the page's current
 * address and then handed to a JavascriptInterface slot, which re-emits it as the matching
 * on-signal. A new host is signalled to open documents and written into a reinstalled script for
 * later ones.
 */
#include "web/JavascriptInterface.h"

#include "web/ScriptChannelObject.h"
#include "web/TrustedOrigins.h"
#include "web/WebLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// The name under which the script is found again, so reinstalling replaces the old copy instead of
// adding another.
const QString scriptName = QStringLiteral("mj-client-object");

QString channelLibrary()
{
    // Read once per process; a missing resource is logged and its empty result is cached too, so
    // it is not retried.
    static const QString source = [] {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCCritical(lcWeb) << "qwebchannel.js is missing from the web channel library";
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return source;
}

void removeScript(QWebEnginePage* page)
{
    QWebEngineScriptCollection& scripts = page->scripts();
    // Removes every script of that name, so a page keeps at most the one installed next.
    for (const QWebEngineScript& old : scripts.find(scriptName))
        scripts.remove(old);
}

QString jsonString(const QString& text)
{
    // A one-element array is the simplest way to get a correctly quoted script string.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    // toJson gives the array with its brackets; cutting the first and last character leaves the
    // quoted, escaped string, e.g. a"b becomes ["a\"b"] and then "a\"b".
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Runs in every new document of the main frame before the page's own scripts. Strangers get
// nothing; trusted documents get a frozen "client" whose properties read at once and whose
// calls wait for the channel.
const char bootstrap[] = R"JS((function () {
    "use strict";
    var isTrusted = @TRUSTED@;
    if (window !== window.top || !isTrusted(window.location))
        return;
    var host = @HOST@;
    var remote = null;
    var pending = [];
    function whenReady(action) {
        if (remote)
            action(remote);
        else
            pending.push(action);
    }
    function forward(name) {
        return function () {
            var args = Array.prototype.slice.call(arguments);
            whenReady(function (object) { object[name].apply(object, args); });
        };
    }
    var client = {};
    ["displayTab", "joinTable", "launchBrowser", "displayTournament", "close"].forEach(function (name) {
        Object.defineProperty(client, name, { value: forward(name), enumerable: true });
    });
    // Read-only: an assignment is ignored, also in strict-mode pages.
    Object.defineProperty(client, "isDebug", { get: function () { return false; }, set: function () {}, enumerable: true });
    Object.defineProperty(client, "mahjongHost", { get: function () { return host; }, set: function () {}, enumerable: true });
    Object.defineProperty(client, "closeEvent", {
        value: Object.freeze({
            connect: function (callback) { whenReady(function (object) { object.closeEvent.connect(callback); }); },
            disconnect: function (callback) { whenReady(function (object) { object.closeEvent.disconnect(callback); }); }
        }),
        enumerable: true
    });
    Object.freeze(client);
    Object.defineProperty(window, "client", { value: client, enumerable: true });

    var QWebChannel = (function () {
        var module;
@CHANNEL@
        return QWebChannel;
    })();
    if (typeof qt === "undefined" || !qt.webChannelTransport) {
        console.warn("client: no channel to the application");
        return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
        remote = channel.objects.client;
        host = remote.mahjongHost;
        remote.mahjongHostChanged.connect(function () { host = remote.mahjongHost; });
        var queued = pending;
        pending = [];
        queued.forEach(function (action) { action(remote); });
    });
})();
)JS";

}

JavascriptInterface::JavascriptInterface(QObject* parent)
    : QObject(parent)
{
}

JavascriptInterface::~JavascriptInterface() = default;

void JavascriptInterface::setMahjongHost(const QString& host)
{
    // An unchanged host neither signals nor rebuilds the script.
    if (host == m_mahjongHost)
        return;
    m_mahjongHost = host;
    emit mahjongHostChanged();
    // Without a page the value simply waits; attach() builds the script with it.
    if (m_page)
        installScript();
}

void JavascriptInterface::attach(QWebEnginePage* page)
{
    // A null page, or the page already attached, changes nothing.
    if (!page || page == m_page)
        return;
    // Switching pages takes the script off the old page and deletes the old channel object, so
    // calls from the old page no longer reach this interface.
    if (m_page)
        removeScript(m_page);
    delete m_channelObject;
    m_page = page;
    // Both belong to the page, so the page never talks to a destroyed channel.
    auto* channel = new QWebChannel(page);
    m_channelObject = new ScriptChannelObject(this, page);
    m_channelObject->setParent(channel);
    channel->registerObject(QStringLiteral("client"), m_channelObject);
    // Main world, the same world the script is injected into, so the script finds
    // qt.webChannelTransport there.
    page->setWebChannel(channel, QWebEngineScript::MainWorld);
    installScript();
}

QString JavascriptInterface::injectedScript() const
{
    QString source = QString::fromUtf8(bootstrap);
    // The trusted-origins function, the host as a quoted literal and the channel library are
    // pasted in; the library lands inside a function scope, so the page gets no global
    // QWebChannel.
    source.replace(QLatin1String("@TRUSTED@"), trustedOrigins().scriptFunction());
    source.replace(QLatin1String("@HOST@"), jsonString(m_mahjongHost));
    source.replace(QLatin1String("@CHANNEL@"), channelLibrary());
    return source;
}

void JavascriptInterface::installScript()
{
    removeScript(m_page);
    QWebEngineScript script;
    script.setName(scriptName);
    // At document creation, so client exists before any page script runs; subframes are left out,
    // matching the script's own top-window test.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(injectedScript());
    m_page->scripts().insert(script);
}

// These five slots only re-emit; the trust check happens earlier, in ScriptChannelObject.
void JavascriptInterface::displayTab(const QString& tab)
{
    emit onDisplayTab(tab);
}

void JavascriptInterface::joinTable(const QString& adress)
{
    emit onJoinTable(adress);
}

void JavascriptInterface::launchBrowser(const QString& adress)
{
    emit onLaunchBrowser(adress);
}

void JavascriptInterface::displayTournament(qint32 persistentId)
{
    emit onDisplayTournament(persistentId);
}

void JavascriptInterface::close()
{
    emit onClose();
}

ScriptChannelObject::ScriptChannelObject(JavascriptInterface* target, QWebEnginePage* page)
    : m_target(target)
    , m_page(page)
{
    // Forwarded so that scripts connected through the channel hear host changes and the window's
    // close event.
    connect(target, &JavascriptInterface::mahjongHostChanged, this, &ScriptChannelObject::mahjongHostChanged);
    connect(target, &JavascriptInterface::closeEvent, this, &ScriptChannelObject::closeEvent);
}

QString ScriptChannelObject::mahjongHost() const
{
    // Empty when there is no target.
    return m_target ? m_target->mahjongHost() : QString();
}

bool ScriptChannelObject::callerTrusted(const char* call) const
{
    // Without a target or a page the call is dropped.
    if (!m_target || !m_page)
        return false;
    // The script only ever runs in trusted documents, but the channel itself is there for
    // whatever document the page shows now.
    if (trustedOrigins().isTrusted(m_page->url()))
        return true;
    qCWarning(lcWeb).noquote() << "ignored client." + QLatin1String(call) << "from" << m_page->url().toString();
    return false;
}

// Every call below runs only after callerTrusted; a refused call is logged and does nothing else.
void ScriptChannelObject::displayTab(const QString& tab)
{
    if (callerTrusted("displayTab"))
        m_target->displayTab(tab);
}

void ScriptChannelObject::joinTable(const QString& adress)
{
    if (callerTrusted("joinTable"))
        m_target->joinTable(adress);
}

void ScriptChannelObject::launchBrowser(const QString& adress)
{
    if (callerTrusted("launchBrowser"))
        m_target->launchBrowser(adress);
}

void ScriptChannelObject::displayTournament(qint32 persistentId)
{
    if (callerTrusted("displayTournament"))
        m_target->displayTournament(persistentId);
}

void ScriptChannelObject::close()
{
    if (callerTrusted("close"))
        m_target->close();
}
