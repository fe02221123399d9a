// Shared by the client's local pages. Inside the client the object "client" exists before
// any page script runs; in an ordinary browser a stand-in that only says what it would do
// takes its place, so the pages can be tried out anywhere.
(function () {
    "use strict";

    function whenReady(action) {
        if (document.readyState === "loading")
            document.addEventListener("DOMContentLoaded", action);
        else
            action();
    }

    if (typeof window.client === "undefined") {
        var say = function (call) {
            return function (argument) {
                window.alert("client." + call + "(" + (argument === undefined ? "" : JSON.stringify(argument)) + ")");
            };
        };
        window.client = {
            isDebug: true,
            mahjongHost: "",
            displayTab: say("displayTab"),
            joinTable: say("joinTable"),
            launchBrowser: say("launchBrowser"),
            displayTournament: say("displayTournament"),
            close: say("close")
        };
        whenReady(function () { document.body.classList.add("browser"); });
    }

    if (!window.client.isDebug) {
        document.addEventListener("contextmenu", function (event) { event.preventDefault(); });
    }

    // Buttons say what they do in data attributes: data-tab switches a tab of the main
    // window, data-table sits down at a table of that lobby address, data-link opens a link.
    function wire(attribute, call) {
        var elements = document.querySelectorAll("[" + attribute + "]");
        Array.prototype.forEach.call(elements, function (element) {
            element.addEventListener("click", function (event) {
                event.preventDefault();
                call(element.getAttribute(attribute));
            });
        });
    }

    whenReady(function () {
        wire("data-tab", function (tab) { window.client.displayTab(tab); });
        wire("data-table", function (address) { window.client.joinTable(address); });
        wire("data-link", function (link) { window.client.launchBrowser(link); });
    });
})();
