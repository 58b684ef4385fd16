#include "html.h"

#include "places.h"

namespace harlune::console {

namespace {

// The window's own tokens, type and buttons, light and dark, so that the demo's window and its
// pane read as one application, as they will with the real console.
constexpr std::string_view kLightTokens =
    "color-scheme:light;--paper:#fbfbfa;--card:#fff;--ink:#150b27;--ink-2:#4b4559;"
    "--muted:#605a6e;--line:rgb(21 11 39/8%);--line-2:rgb(21 11 39/16%);--blue:#5156d9;"
    "--blue-2:#4549c9;--on-blue:#fff;--tint:#f1edf5;--ok:#12713e;--bad:#c0352b";
constexpr std::string_view kDarkTokens =
    "color-scheme:dark;--paper:#150b27;--card:#1f1236;--ink:#f6f3fc;--ink-2:#d6d0e6;"
    "--muted:#b9b3cc;--line:rgb(189 202 242/16%);--line-2:rgb(189 202 242/28%);--blue:#8a8ef0;"
    "--blue-2:#a3a6f4;--on-blue:#150b27;--tint:#2b1b49;--ok:#5fd39a;--bad:#ff8a80";
// Inside the app the root's data-scheme (the app's light or dark) wins over the engine's own
// preference, which keeps the scheme the engine started with. Inside the app's pane (data-app)
// the app's sidebar and account menu stand for the console's header and navigation.
constexpr std::string_view kAppRules =
    ":root[data-app=desktop] body>header,:root[data-app=desktop] body>nav{display:none}"
    ":root[data-app=desktop] main:not(.alone){margin:0 auto}";
constexpr std::string_view kRules =
    "body{font:15px/1.5 -apple-system,BlinkMacSystemFont,'Segoe UI',system-ui,sans-serif;"
    "margin:0;color:var(--ink);background:var(--paper)}"
    "a{color:var(--blue)}h1{font-size:20px;line-height:1.25}"
    "header{display:flex;gap:1em;align-items:center;padding:.6em 1em;background:var(--card);"
    "border-bottom:1px solid var(--line)}"
    "header .who{flex:1;color:var(--ink-2)}"
    "nav{float:left;width:14em;padding:1em}nav h2{font-size:12px;color:var(--muted)}"
    "nav ul{list-style:none;padding:0;margin:0 0 1em}nav li{margin:.2em 0}"
    "main{margin-left:16em;padding:1em 2em;max-width:48em}"
    "main.alone{margin:2em auto;max-width:28em;padding:16px;background:var(--card);"
    "border:1px solid var(--line);border-radius:16px}"
    "form{margin:1em 0}label{display:block;margin:.5em 0;font-size:13px;font-weight:600;"
    "color:var(--ink-2)}"
    "input:not([type=checkbox]):not([type=radio]):not([type=submit]),select,textarea{"
    "box-sizing:border-box;width:100%;padding:10px 12px;font:inherit;color:var(--ink);"
    "background:var(--paper);border:1px solid var(--line-2);border-radius:10px}"
    "button,input[type=submit]{padding:9px 14px;font:inherit;font-weight:600;color:var(--on-blue);"
    "background:var(--blue);border:1px solid var(--blue);border-radius:999px;cursor:pointer}"
    "button:hover,input[type=submit]:hover{background:var(--blue-2)}"
    ":focus-visible{outline:2px solid var(--blue);outline-offset:2px}"
    "fieldset{margin:1em 0;border:1px solid var(--line);border-radius:10px}"
    ".result{background:var(--tint);padding:10px 12px;border-radius:10px;color:var(--ok)}"
    ".problem{background:var(--tint);padding:10px 12px;border-radius:10px;color:var(--bad);"
    "font-weight:600}code{font-size:1.1em}";

const std::string& style() {
    static const std::string sheet =
        ":root{" + std::string(kLightTokens) +
        "}@media (prefers-color-scheme:dark){:root:not([data-scheme=light]){" +
        std::string(kDarkTokens) + "}}:root[data-scheme=dark]{" + std::string(kDarkTokens) + "}" +
        std::string(kAppRules) + std::string(kRules);
    return sheet;
}

std::string navigation(const Frame& frame) {
    std::string nav = "<nav>";
    bool open_list = false;
    Group last = Group::Main;
    for (const Place& head : places()) {
        const Place* target = head.heads ? landing(*frame.person, *frame.org, head) : nullptr;
        if (target == nullptr) {
            continue;
        }
        if (!open_list || head.group != last) {
            if (open_list) {
                nav += "</ul>";
            }
            const std::string heading = group_heading(head.group, frame.lang);
            if (!heading.empty()) {
                nav += "<h2>" + escape(heading) + "</h2>";
            }
            nav += "<ul>";
            open_list = true;
            last = head.group;
        }
        nav += "<li>" + console_link(target->path, label(head, frame.lang)) + "</li>";
    }
    if (open_list) {
        nav += "</ul>";
    }
    nav += "</nav>";
    return nav;
}

std::string header(const Frame& frame) {
    std::string head = "<header><strong>" + escape(tr(frame.lang, "Harlune console")) +
                       "</strong><span class=\"who\">";
    if (frame.person != nullptr && frame.org != nullptr) {
        head += escape(tr(frame.lang, "Signed in as {person}, {org}",
                          {{"person", frame.person->name}, {"org", frame.org->name}}));
    }
    head += "</span><span>" + escape(tr(frame.lang, "Language")) +
            ": <a href=\"?console_lang=en\" lang=\"en\">English</a> · "
            "<a href=\"?console_lang=fr\" lang=\"fr\">Français</a></span>";
    if (frame.person != nullptr) {
        head += console_link("/account/sign-out", tr(frame.lang, "Sign out"));
    }
    head += "</header>";
    return head;
}

} // namespace

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string console_href(std::string_view path) {
    return "href=\"" + escape("/console" + std::string(path)) + "\"";
}

std::string console_link(std::string_view path, std::string_view text) {
    return "<a " + console_href(path) + ">" + escape(text) + "</a>";
}

std::string document(const Frame& frame, std::string_view main, std::string_view script) {
    const bool signed_in = frame.person != nullptr && frame.org != nullptr;
    std::string page = "<!doctype html>\n<html lang=\"";
    page += frame.lang == Lang::Fr ? "fr-CA" : "en";
    page += "\"><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
            "<title>" +
            escape(frame.title) + " · Harlune</title><style>" + style() + "</style></head><body>" +
            header(frame);
    if (signed_in) {
        page += navigation(frame);
    }
    page += signed_in ? "<main>" : "<main class=\"alone\">";
    page += main;
    page += "</main>";
    if (!script.empty()) {
        page += "<script>" + std::string(script) + "</script>";
    }
    page += "</body></html>\n";
    return page;
}

} // namespace harlune::console
