#pragma once

#include "state.h"
#include "texts.h"

#include <string>
#include <string_view>
#include <vector>

namespace harlune::console {

enum class Group { Main, Company, Bottom, Platform, Operator, Account, Audit };

// A page of the console. A place heads the pages that follow it in the list.
struct Place {
    std::string path;
    std::string en;
    std::string fr;
    Group group;
    bool heads;
};

// Every page of the console, each path once: its navigation, read from the data file that the
// window's sidebar is drawn from (ui/src/console-nav.json, packed into the program), then its own
// pages that the navigation does not list. The first call reads the data; a file that is missing
// or of the wrong shape throws std::runtime_error naming what is wrong.
const std::vector<Place>& places();
const Place* place(std::string_view path);
std::string label(const Place& place, Lang lang);
// The pages a place heads (not itself).
std::vector<const Place*> pages_of(const Place& place);
// The heading of a group in the console's sidebar; empty for a group without one.
std::string group_heading(Group group, Lang lang);

enum class Access { Open, NotFound, RoleClosed, AuditClosed };

// The console's own rule for who opens a page: the person's own pages for everyone, the
// operator's pages for platform staff and the operator's organization, during an audit period
// only onboarding and inviting people (owner, admin), otherwise the role cut.
Access access(const Person& person, const Organization& org, std::string_view path);

// Where a place leads this person: its own page when they may open it, else the first of its
// pages they may open (a member's Work is their tasks), as the window's sidebar leads; none when
// they may open none of them.
const Place* landing(const Person& person, const Organization& org, const Place& head);

} // namespace harlune::console
