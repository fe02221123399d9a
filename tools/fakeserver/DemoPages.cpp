/*
 * Builds the demo's web pages as complete HTML documents that share one stylesheet, one header,
 * one footer and one script, and hands them to a WebHost by path. The script calls the client's
 * script object when the page runs inside the client, and does nothing elsewhere. demoPageUrl maps
 * the page kind and sub-page hint that the client sends to an address under a base.
 * demoAccountPages lists the account sub-pages whose hints that mapping understands. The
 * hand-history page starts empty; serveHandHistory serves it again with rows, under the same path.
 */
#include "fakeserver/DemoPages.h"

#include "fakeserver/WebHost.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace fakeserver {

namespace {

// WebPageRequest values, as the client sends them.
enum Kind {
    // The numbers are the values the client sends; 3, 4 and 13 have no page here, so demoPageUrl
    // returns an empty address for them.
    PostRegistration = 0,
    Account = 1,
    FullRegistration = 2,
    Support = 5,
    Help = 6,
    RulesClassic = 7,
    RulesInternational = 8,
    RulesRiichi = 9,
    Terms = 10,
    ResetPassword = 11,
    LobbySide = 12,
    RulesHongKong = 14,
};

const char* const style = R"(
body { margin: 0; font-family: "DejaVu Sans", "Noto Sans CJK JP", sans-serif; background: #f3eee2; color: #2b2a27; }
header { background: #1f5e4a; color: #fff; padding: 12px 24px; display: flex; align-items: baseline; gap: 12px; }
header .mark { font-size: 21px; font-weight: bold; letter-spacing: 1px; }
header .site { opacity: .8; font-size: 13px; }
header .bridge { margin-left: auto; font-size: 12px; opacity: .85; }
main { max-width: 760px; margin: 20px auto; padding: 0 24px; }
h1 { font-size: 24px; color: #1f5e4a; margin: 0 0 10px; }
h2 { font-size: 17px; margin: 0 0 8px; }
nav { margin: 0 0 12px; }
nav a { margin-right: 16px; color: #1f5e4a; font-weight: bold; text-decoration: none; }
nav a.here { border-bottom: 2px solid #c8553d; }
.note { background: #fff7d1; border: 1px solid #e0ca72; border-radius: 6px; padding: 10px 14px; margin: 12px 0; font-size: 14px; }
.card { background: #fff; border-radius: 8px; box-shadow: 0 1px 3px rgba(0,0,0,.15); padding: 14px 20px; margin: 12px 0; }
.amount { font-size: 30px; font-weight: bold; color: #1f5e4a; }
button { font-family: inherit; background: #1f5e4a; color: #fff; border: 0; border-radius: 5px; padding: 8px 16px; font-size: 14px; margin: 4px 8px 4px 0; cursor: pointer; }
button.quiet { background: #8a8272; }
table { border-collapse: collapse; width: 100%; font-size: 14px; }
td, th { padding: 6px 8px; border-bottom: 1px solid #e5dfd2; text-align: left; }
dt { font-weight: bold; margin-top: 10px; }
dd { margin: 4px 0 0 0; }
footer { font-size: 12px; color: #7a746a; text-align: center; margin: 24px 0; }
body.side header, body.side footer { display: none; }
body.side main { margin: 10px auto; padding: 0 10px; }
/* The lobby's side panel is a fixed box: the page fits it and never scrolls. A scroll bar
   would narrow the text to more lines, and these could then keep it there. */
body.side { overflow: hidden; }
body.side .card { margin: 0; }
)";

// Calls of the client's script object; outside the client they do nothing.
const char* const script = R"(
function callClient(name) {
    if (window.client && typeof window.client[name] === "function") {
        // Exactly the arguments given: a call with one too many does not reach the client.
        window.client[name].apply(window.client, Array.prototype.slice.call(arguments, 1));
        return true;
    }
    return false;
}
function toLobby() { callClient("displayTab", "lobby"); callClient("close"); }
function toTournaments() { callClient("displayTab", "tournament"); callClient("close"); }
function openLink(link) { callClient("launchBrowser", link); }
document.getElementById("bridge").textContent = window.client ? "In the client" : "Outside the client";
)";

// Title, body and class go in unescaped; every caller passes fixed text except historyPage, which
// escapes its rows first. The script comes last, so the "bridge" span in the header already exists
// when the script looks it up. The "side" class switches on the stylesheet's rules for the lobby
// panel.
QByteArray page(const char* title, const QByteArray& body, const char* bodyClass = "")
{
    QByteArray html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>";
    html += title;
    html += " - Mahjong demo</title><style>";
    html += style;
    html += "</style></head><body class=\"";
    html += bodyClass;
    html += "\"><header><span class=\"mark\">Mahjong demo</span><span class=\"site\">the local demo service</span>"
            "<span class=\"bridge\" id=\"bridge\"></span></header><main>";
    html += body;
    html += "</main><footer>A page of the local demo server: no real accounts, no real money.</footer><script>";
    html += script;
    html += "</script></body></html>\n";
    return html;
}

// The entry whose name equals here gets the "here" class, so accountNav("history") underlines Hand
// history; any other value marks no entry.
QByteArray accountNav(const char* here)
{
    const std::pair<const char*, const char*> entries[]
        = { { "deposit", "Deposit" }, { "withdraw", "Withdraw" }, { "history", "Hand history" } };
    QByteArray nav = "<nav>";
    for (const auto& [name, title] : entries) {
        nav += QByteArray("<a href=\"/account/") + name + ".html\""
            + (qstrcmp(name, here) == 0 ? " class=\"here\"" : "") + ">" + title + "</a>";
    }
    return nav + "</nav>";
}

const char* const backButtons = "<p><button onclick=\"toLobby()\">Back to the lobby</button>"
                                "<button class=\"quiet\" onclick=\"openLink('client://support')\">Support</button></p>";

// One path for pages() and serveHandHistory, so the rows replace the empty page at the address
// that demoPageUrl gives for the "HH" hint.
const QByteArray historyPath = "/account/history.html";

// Row texts come from the games, so they are HTML-escaped before they go into the table.
QByteArray escaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped().toUtf8();
}

QByteArray historyPage(const std::vector<HandHistoryRow>& hands)
{
    QByteArray rows;
    for (const HandHistoryRow& h : hands)
        rows += "<tr><td>" + escaped(h.table) + "</td><td>" + escaped(h.ruleset) + "</td><td>" + escaped(h.result)
            + "</td></tr>";
    // With no hands, the single placeholder row spans all three columns.
    if (hands.empty())
        rows = "<tr><td colspan=\"3\">No hands recorded yet.</td></tr>";
    return page("Hand history",
        "<h1>Hand history</h1>" + accountNav("history")
            + "<div class=\"card\"><h2>Recent hands</h2><p>The demo server keeps no history between runs.</p>"
              "<table><tr><th>Table</th><th>Ruleset</th><th>Result</th></tr>"
            + rows + "</table></div>" + backButtons);
}

// Builds the whole set afresh on each call; the keys are the paths the host serves.
std::map<QByteArray, QByteArray> pages()
{
    std::map<QByteArray, QByteArray> p;
    p["/account/deposit.html"] = page("Cashier",
        "<h1>Cashier</h1>" + accountNav("deposit")
            + "<div class=\"note\">The demo account plays with demo dollars: it starts with $2,500.00, buy-ins and "
              "tournament fees come off that balance and prizes go onto it.</div>"
              "<div class=\"card\"><h2>Deposit</h2><p>Nothing to pay here: the demo needs no deposit and "
              "takes no real money.</p>"
              "<table><tr><th>Method</th><th>Fee</th><th>Time</th></tr>"
              "<tr><td>Demo dollars</td><td>none</td><td>at once</td></tr></table></div>"
            + backButtons);
    p["/account/withdraw.html"] = page("Withdraw",
        "<h1>Withdraw</h1>" + accountNav("withdraw")
            + "<div class=\"note\">Demo dollars stay in the demo: there is nothing to withdraw.</div>"
              "<div class=\"card\"><h2>Your winnings</h2><p>What you win at the tables and in tournaments shows in "
              "the balance at the top of the lobby.</p></div>"
            + backButtons);
    // Starts with no rows until serveHandHistory serves it again.
    p[historyPath] = historyPage({});
    p["/support.html"] = page("Support",
        "<h1>Support</h1><div class=\"card\"><dl>"
        "<dt>How do I sit down at a table?</dt><dd>Pick a table with a free seat in the lobby and press Join; bots "
        "take the other seats.</dd>"
        "<dt>How do I play in a tournament?</dt><dd>Open the Tournaments tab, choose an open tournament and "
        "register. You are seated when it starts.</dd>"
        "<dt>Someone to talk to?</dt><dd>Mei, the demo's manager, answers in the chat.</dd>"
        "</dl></div><p><button onclick=\"toLobby()\">Back to the lobby</button>"
        "<button class=\"quiet\" onclick=\"openLink('client://my-account/hand_history')\">Hand history</button>"
        "<button class=\"quiet\" onclick=\"location.href='/rules.html'\">Rules</button></p>");
    p["/rules.html"] = page("Rules",
        "<h1>Rules</h1><p>Every table plays one of these rulesets; the lobby shows which.</p>"
        "<div class=\"card\" id=\"classic\"><h2>Classic</h2><p>Four players, 144 tiles with flowers and seasons. "
        "Hands score points, doubled for each special set.</p></div>"
        "<div class=\"card\" id=\"international\"><h2>International</h2><p>The official competition rules: a "
        "winning hand needs at least eight points from the long list of scoring elements.</p></div>"
        "<div class=\"card\" id=\"riichi\"><h2>Riichi</h2><p>Japanese rules with riichi, dora and furiten; the "
        "three-player tables play without the characters two to eight.</p></div>"
        "<div class=\"card\" id=\"hongkong\"><h2>Hong Kong</h2><p>Quick hands scored in faan; the table's chart "
        "says what each count pays.</p></div>"
        "<p><button onclick=\"toLobby()\">Back to the lobby</button></p>");
    p["/terms.html"] = page("Terms",
        "<h1>Terms of the demo</h1><div class=\"card\"><p>The demo server runs on your own machine for trying the "
        "client. It stores nothing once it stops, checks no password and handles no money.</p></div>"
        "<p><button onclick=\"callClient('close')\">Close</button></p>");
    p["/register.html"] = page("Registration",
        "<h1>Registration</h1><div class=\"card\"><p>The demo needs no account: log in under any name with any "
        "password.</p></div><p><button onclick=\"callClient('close')\">Close</button></p>");
    p["/reset-password.html"] = page("Reset password",
        "<h1>Reset password</h1><div class=\"card\"><p>The demo server checks no password, so there is none to "
        "reset: log in with any.</p></div><p><button onclick=\"callClient('close')\">Close</button></p>");
    p["/welcome-aboard.html"] = page("Welcome",
        "<h1>Welcome aboard</h1><div class=\"card\"><p>Your demo account starts with $2,500.00. Find a table in the "
        "lobby or register for a freeroll.</p></div><p><button onclick=\"toLobby()\">To the lobby</button>"
        "<button class=\"quiet\" onclick=\"toTournaments()\">Tournaments</button></p>");
    // The one page with the "side" class: no header, footer or back buttons, so it fits the
    // lobby's fixed panel.
    p["/side.html"] = page("Tonight",
        "<div class=\"card\"><h2>Freerolls all evening</h2><p>A quick freeroll opens whenever none is about to "
        "start.</p><button onclick=\"callClient('displayTab', 'tournament')\">See tournaments</button></div>",
        "side");
    return p;
}

}

void serveDemoPages(WebHost& host)
{
    // Every page is served as UTF-8 HTML, matching the charset declared in the page head.
    for (const auto& [path, html] : pages())
        host.serve(path, html, "text/html; charset=utf-8");
}

void serveHandHistory(WebHost& host, const std::vector<HandHistoryRow>& hands)
{
    host.serve(historyPath, historyPage(hands), "text/html; charset=utf-8");
}

// Example: with base B and RulesRiichi, the address is B + "/rules.html?_Target=internal#riichi",
// with the fragment after the query. The account pages and the side page get no internal target,
// and any unlisted kind gets an empty string.
std::string demoPageUrl(const std::string& base, int kind, const std::string& subPageHint)
{
    // The service's pages open in the client's own browser window, where they reach the client.
    const std::string internal = "?_Target=internal";
    switch (kind) {
    case PostRegistration:
        return base + "/welcome-aboard.html" + internal;
    case Account:
        // "TFM" and "HH" choose their pages; any other hint, including "TTM" and an empty one,
        // opens the deposit page.
        if (subPageHint == "TFM")
            return base + "/account/withdraw.html";
        if (subPageHint == "HH")
            return base + "/account/history.html";
        return base + "/account/deposit.html";
    case FullRegistration:
        return base + "/register.html" + internal;
    case Support:
        return base + "/support.html" + internal;
    case Help:
        return base + "/rules.html" + internal;
    case RulesClassic:
        return base + "/rules.html" + internal + "#classic";
    case RulesInternational:
        return base + "/rules.html" + internal + "#international";
    case RulesRiichi:
        return base + "/rules.html" + internal + "#riichi";
    case RulesHongKong:
        return base + "/rules.html" + internal + "#hongkong";
    case Terms:
        return base + "/terms.html" + internal;
    case ResetPassword:
        return base + "/reset-password.html" + internal;
    case LobbySide:
        return base + "/side.html";
    default:
        return {};
    }
}

// The hints are the ones the account case of demoPageUrl checks; the lobby sends this list for
// sub-page 1 only when a web base is set.
std::vector<std::pair<std::string, std::string>> demoAccountPages()
{
    return { { "TTM", "Deposit" }, { "TFM", "Withdraw" }, { "HH", "Hand history" } };
}

}
