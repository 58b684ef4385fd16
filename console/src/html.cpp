#include "html.h"

#include "places.h"

namespace harlune::console {

namespace {

constexpr std::string_view kStyle =
    "body{font-family:system-ui,sans-serif;margin:0;color:#1d2433}"
    "header{display:flex;gap:1em;align-items:center;padding:.6em 1em;background:#eef1f6}"
    "header .who{flex:1}"
    "nav{float:left;width:14em;padding:1em}nav h2{font-size:.8em;text-transform:uppercase}"
    "nav ul{list-style:none;padding:0;margin:0 0 1em}nav li{margin:.2em 0}"
    "main{margin-left:16em;padding:1em 2em;max-width:48em}"
    "main.alone{margin:2em auto}"
    "form{margin:1em 0}label{display:block;margin:.5em 0}"
    "fieldset{margin:1em 0}.result{background:#e8f6e8;padding:.6em}"
    ".problem{background:#fbe9e9;padding:.6em}code{font-size:1.1em}";

// Where a place leads this person: its own page when they may open it, else the first of its
// pages they may open (a member's Work is their tasks); none hides the place.
const Place* landing(const Frame& frame, const Place& head) {
    if (access(*frame.person, *frame.org, head.path) == Access::Open) {
        return &head;
    }
    for (const Place* entry : pages_of(head)) {
        if (access(*frame.person, *frame.org, entry->path) == Access::Open) {
            return entry;
        }
    }
    return nullptr;
}

std::string navigation(const Frame& frame) {
    std::string nav = "<nav>";
    bool open_list = false;
    Group last = Group::Main;
    for (const Place& head : places()) {
        const Place* target = head.heads ? landing(frame, head) : nullptr;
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
            ": <a href=\"?app_lang=en\" lang=\"en\">English</a> · "
            "<a href=\"?app_lang=fr\" lang=\"fr\">Français</a></span>";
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
            escape(frame.title) + " · Harlune</title><style>" + std::string(kStyle) +
            "</style></head><body>" + header(frame);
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
