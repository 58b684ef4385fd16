#pragma once

#include "state.h"
#include "texts.h"

#include <string>
#include <string_view>
#include <vector>

namespace harlune::console {

enum class Group { Main, Company, Bottom, Platform, Operator, Account, Audit };

// A page of the console's navigation. A place heads the pages that follow it in the list.
struct Place {
    std::string_view path;
    std::string_view en;
    std::string_view fr;
    Group group;
    bool heads;
};

const std::vector<Place>& places();
const Place* place(std::string_view path);
std::string label(const Place& place, Lang lang);
// The pages a place heads (not itself).
std::vector<const Place*> pages_of(const Place& place);

enum class Access { Open, NotFound, RoleClosed, AuditClosed };

// The console's own rule for who opens a page: the person's own pages for everyone, the
// operator's pages for platform staff and the operator's organization, during an audit period
// only onboarding and inviting people (owner, admin), otherwise the role cut.
Access access(const Person& person, const Organization& org, std::string_view path);

} // namespace harlune::console
