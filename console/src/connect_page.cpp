#include "organization.h"
#include "pages.h"
#include "paths.h"

namespace harlune::console {

namespace {

constexpr std::string_view kConnectPath = "/account/this-computer";
constexpr std::string_view kTokenPath = "/account/this-computer/token";

// Moves the address in place, without loading: inside the app first to the session mark for a
// moment, then to the one-time token. Each move also changes the title, which is how the app
// hears of a move without a load. Its values come from the data attributes of #connect.
constexpr std::string_view kConnectScript = R"JS(
(function () {
  var node = document.getElementById('connect');
  var data = node.dataset;
  var say = function (text) { document.getElementById('connect-state').textContent = text; };
  var inApp = document.documentElement.getAttribute('data-app') === 'desktop' &&
    document.cookie.split(';').some(function (c) { return c.trim() === 'harlune_app=desktop'; });
  var connect = function () {
    fetch(data.tokenUrl, { method: 'POST', credentials: 'same-origin',
                           headers: { 'Content-Type': 'application/json' }, body: '{}' })
      .then(function (answer) {
        if (!answer.ok) { throw new Error('status ' + answer.status); }
        return answer.json();
      })
      .then(function (minted) {
        history.replaceState(null, '', data.base + minted.path);
        document.title = data.connectingTitle;
        say(data.connectingText);
      })
      .catch(function () { say(data.failedText); });
  };
  if (inApp) {
    history.replaceState(null, '', data.base + data.session);
    document.title = data.sessionTitle;
    setTimeout(connect, 1000);
  } else {
    connect();
  }
})();
)JS";

std::string data(std::string_view name, std::string_view value) {
    return " data-" + std::string(name) + "=\"" + escape(value) + "\"";
}

Response connect_page(Visit& visit) {
    const std::string title = visit.t("Connect this computer");
    const std::string main =
        "<h1>" + escape(title) + "</h1><p>" +
        escape(visit.t("This page connects the Harlune app on this computer to your account.")) +
        "</p><p id=\"connect\" role=\"status\"" + data("base", "/console") +
        data("token-url", "/console" + std::string(kTokenPath)) +
        data("session", session_mark(*visit.person, *visit.org)) +
        data("session-title", visit.t("Harlune console session") + " · Harlune") +
        data("connecting-title", visit.t("Connecting this computer") + " · Harlune") +
        data("connecting-text", visit.t("This computer is being connected.")) +
        data("failed-text", visit.t("The connect link could not be made. Reload this page.")) +
        "><span id=\"connect-state\"></span></p>";
    return page(visit, 200, title, main, kConnectScript);
}

Response mint_token(Visit& visit) {
    Console& console = visit.console;
    const std::string token =
        console.state().secrets.mint(SecretKind::ConnectToken, visit.person->id, visit.org->id,
                                     console.now(), console.lifetimes().connect_token);
    return json_response(
        200, {{"token", token}, {"path", std::string(kConnectPath) + "/connect/" + token}});
}

} // namespace

std::string session_mark(const Person& person, const Organization& org) {
    std::string words;
    for (const std::string& word : session_words(person, org)) {
        words += (words.empty() ? "" : ".") + word;
    }
    return std::string(kConnectPath) + "/session/" + person.id + "/" + org.id + "/" + words;
}

std::optional<Response> connect_route(Visit& visit) {
    if (visit.path == kTokenPath) {
        if (visit.request.method != "POST") {
            return error_response(405, "this call needs POST");
        }
        return mint_token(visit);
    }
    if (below(visit.path, kConnectPath)) {
        return connect_page(visit);
    }
    return std::nullopt;
}

} // namespace harlune::console
