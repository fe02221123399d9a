#pragma once

// The demo service's web pages: the account pages (the cashier among them), support, the
// rules, terms, registration and password reset, a welcome for new players and the lobby's
// side panel. A WebHost serves them; the lobby answers each page request with the address
// of its page there.

#include <string>
#include <utility>
#include <vector>

namespace fakeserver {

class WebHost;

// Puts every page on host.
void serveDemoPages(WebHost& host);

// The address of the page of a kind (a WebPageRequest value) and account sub-page hint under
// base ("https://127.0.0.1:<port>"). Empty for the start page and the game guide, which the
// client has of its own, and for kinds without a page.
std::string demoPageUrl(const std::string& base, int kind, const std::string& subPageHint);

// The account pages of the account menu: hint and title.
std::vector<std::pair<std::string, std::string>> demoAccountPages();

// One line of the hand history page.
struct HandHistoryRow {
    std::string table;
    std::string ruleset;
    std::string result;
};

// The hand history page listing these hands, in the order given; served on host in place of
// the one it has.
void serveHandHistory(WebHost& host, const std::vector<HandHistoryRow>& hands);

}
