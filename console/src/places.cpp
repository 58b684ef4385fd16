#include "places.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>

namespace harlune::console {

namespace {

using json = nlohmann::json;

// Where qt_add_resources (console/CMakeLists.txt) packs the window's navigation data.
constexpr auto kNavigationResource = ":/harlune-console/console-nav.json";

// The console's own pages that its navigation does not list; the window opens them from its own
// buttons. The account's settings and the person's answer to the notice sit under the account
// (open to everyone); the onboarding form is the audit period's.
struct OwnPage {
    std::string_view path;
    std::string_view en;
};
constexpr std::array kOwnAccountPages{OwnPage{"/settings", "Account settings"},
                                      OwnPage{"/privacy", "Privacy"}};
constexpr OwnPage kOnboarding{"/onboarding", "Onboarding"};
// The account's pages are not a group of the navigation; the console heads them itself.
constexpr std::string_view kAccountHeading = "Account";

struct Heading {
    std::string en;
    std::string fr;
};

struct Navigation {
    std::vector<Place> places;
    std::map<Group, Heading> headings;
    std::vector<std::string> member_pages;
    std::vector<std::string> viewer_pages;
    std::vector<std::string> approver_admin_pages;
};

Group group_of(const std::string& id) {
    if (id == "main") {
        return Group::Main;
    }
    if (id == "company") {
        return Group::Company;
    }
    if (id == "bottom") {
        return Group::Bottom;
    }
    throw std::runtime_error("unknown group \"" + id + "\"");
}

// The navigation's places in the order the console's sidebar lists them. A place's views and
// pages follow it, each path once: a view that is the place itself, or a page that is another
// place ("My setup" under Home is Settings), is that place's and is not listed again.
class Reader {
public:
    explicit Reader(const json& data) : data_(data), french_(data.at("fr")) {
        for (const json& group : data.at("groups")) {
            for (const json& place : group.at("places")) {
                heads_.insert(place.at("path").get<std::string>());
            }
        }
        for (const json& place : data.at("platform").at("places")) {
            heads_.insert(place.at("path").get<std::string>());
        }
        heads_.insert(data.at("hq").at("path").get<std::string>());
        for (const json& place : data.at("account")) {
            heads_.insert(place.at("path").get<std::string>());
        }
    }

    Navigation read() {
        for (const json& group : data_.at("groups")) {
            const Group id = group_of(group.at("id").get<std::string>());
            if (group.contains("label")) {
                head_group(id, group.at("label").get<std::string>());
            }
            for (const json& place : group.at("places")) {
                add_place(place, id);
            }
        }
        const json& platform = data_.at("platform");
        head_group(Group::Platform, platform.at("label").get<std::string>());
        for (const json& place : platform.at("places")) {
            add_place(place, Group::Platform);
        }
        add_place(data_.at("hq"), Group::Operator);
        head_group(Group::Account, std::string(kAccountHeading));
        const auto account_path = data_.at("accountPath").get<std::string>();
        for (const json& place : data_.at("account")) {
            add_place(place, Group::Account);
            if (place.at("path").get<std::string>() == account_path) {
                for (const OwnPage& own : kOwnAccountPages) {
                    add_own(own, Group::Account, false);
                }
            }
        }
        add_own(kOnboarding, Group::Audit, true);
        nav_.member_pages = data_.at("memberPages").get<std::vector<std::string>>();
        nav_.viewer_pages = data_.at("viewerPages").get<std::vector<std::string>>();
        nav_.approver_admin_pages = data_.at("approverAdminPages").get<std::vector<std::string>>();
        return std::move(nav_);
    }

private:
    // The console's own French for a label; a label without it stays English.
    std::string french(const std::string& en) const {
        const auto found = french_.find(en);
        return found == french_.end() ? en : found->get<std::string>();
    }

    void head_group(Group group, const std::string& en) { nav_.headings[group] = {en, french(en)}; }

    void add(const json& entry, Group group, bool heads) {
        auto path = entry.at("path").get<std::string>();
        if (!heads && (heads_.contains(path) || listed_.contains(path))) {
            return;
        }
        const auto en = entry.at("label").get<std::string>();
        listed_.insert(path);
        nav_.places.push_back({std::move(path), en, french(en), group, heads});
    }

    void add_place(const json& place, Group group) {
        add(place, group, true);
        for (const char* kind : {"views", "pages"}) {
            if (place.contains(kind)) {
                for (const json& entry : place.at(kind)) {
                    add(entry, group, false);
                }
            }
        }
    }

    // The console's own pages take their French from the console's own texts.
    void add_own(const OwnPage& own, Group group, bool heads) {
        listed_.insert(std::string(own.path));
        nav_.places.push_back(
            {std::string(own.path), std::string(own.en), tr(Lang::Fr, own.en), group, heads});
    }

    const json& data_;
    const json& french_;
    std::set<std::string, std::less<>> heads_;
    std::set<std::string, std::less<>> listed_;
    Navigation nav_;
};

Navigation read_navigation() {
    QFile file(QString::fromLatin1(kNavigationResource));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the navigation data (ui/src/console-nav.json) is not packed "
                                 "into the program");
    }
    const QByteArray bytes = file.readAll();
    try {
        const json data = json::parse(bytes.constData(), bytes.constData() + bytes.size());
        return Reader(data).read();
    } catch (const std::exception& failure) {
        throw std::runtime_error("the navigation data (ui/src/console-nav.json) does not read: " +
                                 std::string(failure.what()));
    }
}

const Navigation& navigation() {
    static const Navigation nav = read_navigation();
    return nav;
}

bool holds(const std::vector<std::string>& list, std::string_view path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

bool is_admin_page(std::string_view path) {
    return path == "/admin" || path.starts_with("/admin/");
}

bool role_opens(const Person& person, std::string_view path) {
    if (is_admin(person)) {
        return true;
    }
    const Navigation& nav = navigation();
    if (has_role(person, "approver") &&
        (!is_admin_page(path) || holds(nav.approver_admin_pages, path))) {
        return true;
    }
    return (has_role(person, "member") && holds(nav.member_pages, path)) ||
           (has_role(person, "viewer") && holds(nav.viewer_pages, path));
}

} // namespace

const std::vector<Place>& places() {
    return navigation().places;
}

const Place* place(std::string_view path) {
    const auto& list = places();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [path](const Place& entry) { return entry.path == path; });
    return found == list.end() ? nullptr : &*found;
}

std::string label(const Place& entry, Lang lang) {
    return lang == Lang::Fr ? entry.fr : entry.en;
}

std::vector<const Place*> pages_of(const Place& head) {
    const auto& list = places();
    std::vector<const Place*> pages;
    auto at = std::find_if(list.begin(), list.end(),
                           [&head](const Place& entry) { return &entry == &head; });
    if (at == list.end() || !head.heads) {
        return pages;
    }
    for (++at; at != list.end() && !at->heads; ++at) {
        pages.push_back(&*at);
    }
    return pages;
}

std::string group_heading(Group group, Lang lang) {
    const auto& headings = navigation().headings;
    const auto found = headings.find(group);
    if (found == headings.end()) {
        return {};
    }
    return lang == Lang::Fr ? found->second.fr : found->second.en;
}

Access access(const Person& person, const Organization& org, std::string_view path) {
    const Place* entry = place(path);
    if (entry == nullptr) {
        return Access::NotFound;
    }
    switch (entry->group) {
    case Group::Account:
        return Access::Open;
    case Group::Platform:
        return person.staff ? Access::Open : Access::RoleClosed;
    case Group::Operator:
        return org.hq ? Access::Open : Access::RoleClosed;
    case Group::Audit:
        return Access::Open;
    case Group::Main:
    case Group::Company:
    case Group::Bottom:
        break;
    }
    if (org.locked) {
        return path == "/admin/people" && is_admin(person) ? Access::Open : Access::AuditClosed;
    }
    return role_opens(person, path) ? Access::Open : Access::RoleClosed;
}

const Place* landing(const Person& person, const Organization& org, const Place& head) {
    if (access(person, org, head.path) == Access::Open) {
        return &head;
    }
    // Admin shows only to whom may open one of its admin pages, not for one page under it.
    const bool admin_only = head.path == "/admin";
    for (const Place* entry : pages_of(head)) {
        if ((!admin_only || is_admin_page(entry->path)) &&
            access(person, org, entry->path) == Access::Open) {
            return entry;
        }
    }
    return nullptr;
}

} // namespace harlune::console
