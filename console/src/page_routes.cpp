#include "pages.h"
#include "paths.h"
#include "secrets.h"
#include "sessions.h"

namespace harlune::console {

namespace {

constexpr std::string_view kSessionCookie = "harlune_session";
constexpr std::string_view kAppCookie = "harlune_app";

// Inside the app, the first page after a sign-in names the console's session for a moment, as
// the connect page does, then puts its own address and title back: the app follows whoever
// signed in. Each move changes the title, which is how the app hears of a move without a load.
constexpr std::string_view kNameSessionScript = R"JS(
(function () {
  var data = document.getElementById('session-name').dataset;
  var inApp = document.documentElement.getAttribute('data-app') === 'desktop' &&
    document.cookie.split(';').some(function (c) { return c.trim() === 'harlune_app=desktop'; });
  if (!inApp) { return; }
  var here = location.pathname + location.search + location.hash;
  var title = document.title;
  history.replaceState(null, '', data.mark);
  document.title = data.title;
  setTimeout(function () {
    // A page that moved its address meanwhile keeps where it went.
    if (location.pathname === data.mark) {
      history.replaceState(null, '', here);
      document.title = title;
    }
  }, 1000);
})();
)JS";
// The app's language: `app_lang` in a query, kept. The person's own choice in the console:
// `console_lang`, kept. A browser's (or the app's) Accept-Language counts below the person's
// choice and above an app's word kept from before, so that a change of the app's language shows
// at the next page even when the pane opens no page of the app's.
constexpr std::string_view kLangCookie = "app_lang";
constexpr std::string_view kChosenLangCookie = "console_lang";
constexpr long long kLangCookieAge = 365LL * 24 * 60 * 60;

std::optional<Lang> asked_lang(const Request& request, std::string_view key,
                               std::vector<std::string>& cookies) {
    Lang lang = Lang::En;
    if (const auto asked = request.query_value(key); asked && lang_word(*asked, lang)) {
        cookies.push_back(set_cookie(key, lang_code(lang), "/console", kLangCookieAge, false));
        return lang;
    }
    return std::nullopt;
}

std::optional<Lang> kept_lang(const Request& request, std::string_view key) {
    Lang lang = Lang::En;
    if (const auto kept = request.cookie(key); kept && lang_word(*kept, lang)) {
        return lang;
    }
    return std::nullopt;
}

Lang visit_lang(const Request& request, std::vector<std::string>& cookies) {
    if (const auto app = asked_lang(request, kLangCookie, cookies)) {
        return *app;
    }
    if (const auto chosen = asked_lang(request, kChosenLangCookie, cookies)) {
        return *chosen;
    }
    if (const auto chosen = kept_lang(request, kChosenLangCookie)) {
        return *chosen;
    }
    if (const auto accepted = accepted_lang(request.header("accept-language"))) {
        return *accepted;
    }
    return kept_lang(request, kLangCookie).value_or(Lang::En);
}

void find_session(Visit& visit) {
    const auto cookie = visit.request.cookie(kSessionCookie);
    if (!cookie) {
        return;
    }
    ConsoleState& state = visit.console.state();
    const auto person_id = state.sessions.person(*cookie, visit.console.now());
    if (!person_id) {
        return;
    }
    visit.person = state.person(*person_id);
    visit.org = visit.person != nullptr ? state.org(visit.person->org_id) : nullptr;
}

// The password of an e-mail nobody has is still checked against something, so that a wrong
// e-mail takes as long as a wrong password.
bool signs_in(Person* person, std::string_view password) {
    static const PasswordHash nobody = hash_password("no account has this password");
    const bool matches = password_matches(person ? person->password : nobody, password);
    return person != nullptr && matches;
}

std::string next_of(const Visit& visit) {
    const auto next = visit.request.method == "POST" ? visit.request.form_value("next")
                                                     : visit.request.query_value("next");
    const auto safe = next ? console_next(*next) : std::nullopt;
    return safe.value_or("");
}

Response sign_in_form(Visit& visit, int status, std::string_view email, bool wrong) {
    const std::string next = next_of(visit);
    std::string main = "<h1>" + escape(visit.t("Sign in to Harlune")) + "</h1>";
    if (wrong) {
        main += "<p class=\"problem\" role=\"alert\" id=\"sign-in-problem\">" +
                escape(visit.t("Wrong e-mail or password.")) + "</p>";
    }
    main += "<form method=\"post\" action=\"/console/login\">"
            "<input type=\"hidden\" name=\"next\" value=\"" +
            escape(next) + "\"><label>" + escape(visit.t("E-mail")) +
            " <input type=\"email\" name=\"email\" id=\"email\" autocomplete=\"username\" "
            "required value=\"" +
            escape(email) + "\"></label><label>" + escape(visit.t("Password")) +
            " <input type=\"password\" name=\"password\" id=\"password\" "
            "autocomplete=\"current-password\" required></label>"
            "<button type=\"submit\" id=\"sign-in\">" +
            escape(visit.t("Sign in")) + "</button></form><p>" +
            console_link("/forgot-password", visit.t("Forgot your password")) + " · " +
            console_link("/signup", visit.t("Create an account")) + "</p>";
    return page(visit, status, visit.t("Sign in"), main);
}

Response login(Visit& visit) {
    if (visit.request.method == "GET") {
        if (visit.signed_in()) {
            return go(visit, next_of(visit));
        }
        return sign_in_form(visit, 200, "", false);
    }
    const std::string email = visit.request.form_value("email").value_or("");
    const std::string password = visit.request.form_value("password").value_or("");
    ConsoleState& state = visit.console.state();
    Person* person = state.person_by_email(email);
    if (!signs_in(person, password)) {
        return sign_in_form(visit, 401, email, true);
    }
    // A fresh id at every sign-in: a session id known before it is never the signed-in one.
    if (const auto old = visit.request.cookie(kSessionCookie)) {
        state.sessions.end(*old);
    }
    const std::string cookie = state.sessions.open(person->id, visit.console.now());
    visit.cookies.push_back(set_cookie(kSessionCookie, cookie, "/console", kSessionLifetime, true));
    return go(visit, next_of(visit));
}

Response sign_out(Visit& visit) {
    if (const auto cookie = visit.request.cookie(kSessionCookie)) {
        visit.console.state().sessions.end(*cookie);
    }
    visit.cookies.push_back(set_cookie(kSessionCookie, "", "/console", 0, true));
    const std::string next = next_of(visit);
    return go(visit, next.empty() ? "/login" : "/login?next=" + url_encode(next));
}

Response sign_in_first(Visit& visit) {
    std::string here = visit.path.empty() ? "/" : visit.path;
    if (!visit.request.query.empty()) {
        here += "?" + visit.request.query;
    }
    return go(visit, "/login?next=" + url_encode(here));
}

// A form posted from another site is refused: the session cookie is SameSite=Lax already, and
// the origin says where the form came from.
bool same_origin_post(const Visit& visit) {
    if (visit.request.method != "POST") {
        return true;
    }
    const std::string origin = visit.request.header("origin");
    const std::string port = std::to_string(visit.console.port());
    return origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port;
}

Response not_found(Visit& visit) {
    return page(visit, 404, visit.t("Page not found"),
                "<h1>" + escape(visit.t("Page not found")) + "</h1><p>" +
                    escape(visit.t("This console has no such page.")) + "</p><p>" +
                    console_link("", visit.t("Back to the home")) + "</p>");
}

} // namespace

bool names_session(const Visit& visit) {
    // Every page inside the app names it, not only the first after a sign-in: a page whose script
    // never ran (the pane moved on before) must not leave the window without the session.
    return visit.signed_in() && visit.request.cookie(kAppCookie) == "desktop";
}

Response page(Visit& visit, int status, const std::string& title, std::string_view main,
              std::string_view script) {
    Frame frame{visit.lang, title, visit.signed_in() ? visit.person : nullptr,
                visit.signed_in() ? visit.org : nullptr};
    std::string body(main);
    std::string_view scripts = script;
    // A page with a script of its own (the connect page) names the session itself.
    if (script.empty() && names_session(visit)) {
        body += "<span id=\"session-name\" hidden data-mark=\"" +
                escape("/console" + session_mark(*visit.person, *visit.org)) + "\" data-title=\"" +
                escape(visit.t("Harlune console session") + " · Harlune") + "\"></span>";
        scripts = kNameSessionScript;
    }
    Response response = html_response(status, document(frame, body, scripts));
    for (const std::string& cookie : visit.cookies) {
        response.headers.emplace_back("Set-Cookie", cookie);
    }
    return response;
}

Response go(Visit& visit, std::string_view console_path) {
    Response response = redirect("/console" + std::string(console_path));
    for (const std::string& cookie : visit.cookies) {
        response.headers.emplace_back("Set-Cookie", cookie);
    }
    return response;
}

Response console_route(Console& console, const Request& request, std::string_view path) {
    Visit visit{console, request, std::string(path), Lang::En, nullptr, nullptr, {}};
    visit.lang = visit_lang(request, visit.cookies);
    find_session(visit);
    if (request.method != "GET" && request.method != "POST") {
        return html_response(405, "<!doctype html><title>Not allowed</title><p>Pages answer GET "
                                  "and forms POST only.</p>");
    }
    if (!same_origin_post(visit)) {
        return html_response(403, "<!doctype html><title>Refused</title><p>A form from another "
                                  "site is not accepted here.</p>");
    }
    if (path == "/login") {
        return login(visit);
    }
    if (path == "/sign-in") {
        return go(visit, request.query.empty() ? "/login" : "/login?" + request.query);
    }
    if (path == "/account/sign-out") {
        return sign_out(visit);
    }
    for (const auto route : {signed_out_route, links_route}) {
        if (auto answer = route(visit)) {
            return std::move(*answer);
        }
    }
    if (!visit.signed_in()) {
        if (path == "/account/this-computer/token") {
            return error_response(401, "sign in first");
        }
        return sign_in_first(visit);
    }
    for (const auto route : {connect_route, control_route, computers_route, own_route}) {
        if (auto answer = route(visit)) {
            return std::move(*answer);
        }
    }
    return not_found(visit);
}

} // namespace harlune::console
