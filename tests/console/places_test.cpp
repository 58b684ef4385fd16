// The console and the window's sidebar read one navigation data file: every place the window can
// open is a console page, and each role opens what its list gives it.
#include "support/case_name.h"
#include "support/console_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

const std::string kData = HARLUNE_CONSOLE_NAV_DATA;

json navigation() {
    std::ifstream file(kData);
    if (!file) {
        ADD_FAILURE() << "cannot read " << kData;
        return json::object();
    }
    return json::parse(file);
}

void collect(const json& place, std::vector<std::string>& paths) {
    paths.push_back(place.at("path").get<std::string>());
    for (const char* kind : {"views", "pages"}) {
        if (place.contains(kind)) {
            for (const json& entry : place.at(kind)) {
                collect(entry, paths);
            }
        }
    }
}

// Every path of the data: the groups, the operator's, a member's own computer, the account's.
std::vector<std::string> every_path(const json& data) {
    std::vector<std::string> paths;
    for (const json& group : data.at("groups")) {
        for (const json& place : group.at("places")) {
            collect(place, paths);
        }
    }
    for (const json& place : data.at("platform").at("places")) {
        collect(place, paths);
    }
    collect(data.at("hq"), paths);
    collect(data.at("myComputer"), paths);
    for (const json& place : data.at("account")) {
        collect(place, paths);
    }
    return paths;
}

bool holds(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST(Navigation, EveryPlaceOfTheDataIsAConsolePage) {
    const std::vector<std::string> paths = every_path(navigation());
    ASSERT_GT(paths.size(), 50U);
    ConsoleServer server;
    // An owner in the operator's own organization, and platform staff: every place opens.
    Browser staff = signed_in_browser(server, "staff@harlune.test");
    for (const std::string& path : paths) {
        EXPECT_EQ(staff.get("/console" + path).status, 200)
            << "\"" << path << "\" is a place in " << kData << " that the console does not serve";
    }
}

struct RoleCase {
    const char* name;
    std::string email;
    std::string list;
};

class RoleLists : public testing::TestWithParam<RoleCase> {};

// The lists also name pages that no place of the data leads to ("/admin/audit"): the window never
// offers those, so only the places count here.
TEST_P(RoleLists, EveryPlaceOfTheRolesListOpens) {
    const json data = navigation();
    const std::vector<std::string> places = every_path(data);
    ConsoleServer server;
    Browser browser = signed_in_browser(server, GetParam().email);
    for (const json& entry : data.at(GetParam().list)) {
        const auto path = entry.get<std::string>();
        if (holds(places, path)) {
            EXPECT_EQ(browser.get("/console" + path).status, 200)
                << "\"" << path << "\" of " << GetParam().list << " in " << kData;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Roles, RoleLists,
                         testing::Values(RoleCase{"member", "member@maple.test", "memberPages"},
                                         RoleCase{"viewer", "viewer@maple.test", "viewerPages"},
                                         RoleCase{"approver", "approver@maple.test",
                                                  "approverAdminPages"}),
                         case_name<RoleCase>);

// The window's sidebar, as the person's roles cut it, read from the same data: which pages it
// offers, and where each place leads (its own page when offered, else its first offered view or
// page; Admin only when that is an admin page).
class Sidebar {
public:
    Sidebar(const json& data, const std::string& role) : data_(data), role_(role) {}

    bool offers(const std::string& path) const {
        if (role_ == "owner" || role_ == "admin") {
            return true;
        }
        const bool admin_page = path == "/admin" || path.starts_with("/admin/");
        if (role_ == "approver") {
            return !admin_page || listed("approverAdminPages", path);
        }
        return listed(role_ == "member" ? "memberPages" : "viewerPages", path);
    }

    // Where the place leads; empty when the sidebar drops it.
    std::optional<std::string> leads(const json& place) const {
        const auto own = place.at("path").get<std::string>();
        if (offers(own)) {
            return own;
        }
        for (const char* kind : {"views", "pages"}) {
            for (const json& entry : place.value(kind, json::array())) {
                const auto path = entry.at("path").get<std::string>();
                if (offers(path)) {
                    const bool admin_page = path.starts_with("/admin/");
                    return own == "/admin" && !admin_page ? std::nullopt
                                                          : std::optional<std::string>(path);
                }
            }
        }
        return std::nullopt;
    }

private:
    bool listed(const char* list, const std::string& path) const {
        const auto paths = data_.at(list).get<std::vector<std::string>>();
        return holds(paths, path);
    }

    const json& data_;
    std::string role_;
};

class RolePlaces : public testing::TestWithParam<std::string> {};

// Every place and page of the console's groups, for every role: what the sidebar offers opens;
// a place the sidebar leads elsewhere (a member's Work is their tasks) leads there; the rest is
// refused.
TEST_P(RolePlaces, TheConsoleOpensWhatTheSidebarOffers) {
    const std::string role = GetParam();
    const json data = navigation();
    const Sidebar sidebar(data, role);
    ConsoleServer server;
    Browser browser = signed_in_browser(server, role + "@maple.test");
    int walked = 0;
    for (const json& group : data.at("groups")) {
        for (const json& place : group.at("places")) {
            const auto head = place.at("path").get<std::string>();
            const auto leads = sidebar.leads(place);
            const Reply opened = browser.get("/console" + head + "?app_lang=en");
            if (leads == head) {
                EXPECT_EQ(opened.status, 200) << role << " opens the place \"" << head << "\"";
            } else if (leads) {
                EXPECT_EQ(opened.status, 303) << role << " at \"" << head << "\"";
                EXPECT_EQ(opened.header("location"), "/console" + *leads + "?app_lang=en")
                    << role << " at \"" << head << "\"";
            } else {
                EXPECT_EQ(opened.status, 403) << role << " may not open \"" << head << "\"";
            }
            ++walked;
            for (const char* kind : {"views", "pages"}) {
                for (const json& entry : place.value(kind, json::array())) {
                    const auto path = entry.at("path").get<std::string>();
                    if (path == head) {
                        continue;
                    }
                    const int status = browser.get("/console" + path).status;
                    EXPECT_EQ(status, sidebar.offers(path) ? 200 : 403)
                        << role << " at \"" << path << "\" under \"" << head << "\"";
                    ++walked;
                }
            }
        }
    }
    EXPECT_GT(walked, 60);
}

INSTANTIATE_TEST_SUITE_P(Roles, RolePlaces,
                         testing::Values("owner", "admin", "approver", "member", "viewer"));

class OwnPages : public testing::TestWithParam<std::string> {};

// The pages the window opens from its own buttons rather than from the navigation.
TEST_P(OwnPages, OpenForEveryRole) {
    ConsoleServer server;
    Browser browser = signed_in_browser(server, GetParam());
    for (const std::string path : {"/account", "/settings", "/privacy?tab=sharing"}) {
        EXPECT_EQ(browser.get("/console" + path).status, 200) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Accounts, OwnPages,
                         testing::Values("owner@maple.test", "admin@maple.test",
                                         "approver@maple.test", "member@maple.test",
                                         "viewer@maple.test", "member@birch.test"),
                         [](const testing::TestParamInfo<std::string>& given) {
                             std::string name = given.param.substr(0, given.param.find('.'));
                             std::replace(name.begin(), name.end(), '@', '_');
                             return name;
                         });

} // namespace
