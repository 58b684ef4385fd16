#include "places.h"

#include <algorithm>
#include <array>

namespace harlune::console {

namespace {

using namespace std::string_view_literals;

constexpr std::array kMemberPages{""sv,
                                  "/account"sv,
                                  "/account/security"sv,
                                  "/activity"sv,
                                  "/brain"sv,
                                  "/brain/mine"sv,
                                  "/calendar"sv,
                                  "/chat"sv,
                                  "/computers/mine"sv,
                                  "/connect-ai"sv,
                                  "/connect-apps"sv,
                                  "/hr"sv,
                                  "/hr/check-ins"sv,
                                  "/hr/handbook"sv,
                                  "/inbox"sv,
                                  "/meetings"sv,
                                  "/memory"sv,
                                  "/my-data"sv,
                                  "/roles"sv,
                                  "/routines"sv,
                                  "/scorecard"sv,
                                  "/settings/ai-work"sv,
                                  "/settings/phone"sv,
                                  "/setup"sv,
                                  "/support"sv,
                                  "/tasks"sv,
                                  "/tasks/projects"sv,
                                  "/team"sv,
                                  "/work-products"sv};

constexpr std::array kViewerPages{""sv,
                                  "/account"sv,
                                  "/account/security"sv,
                                  "/activity"sv,
                                  "/admin/audit"sv,
                                  "/admin/limits"sv,
                                  "/admin/privacy"sv,
                                  "/approvals"sv,
                                  "/brain"sv,
                                  "/brain/mine"sv,
                                  "/calendar"sv,
                                  "/connect-ai"sv,
                                  "/connect-apps"sv,
                                  "/hr"sv,
                                  "/hr/check-ins"sv,
                                  "/hr/handbook"sv,
                                  "/inbox"sv,
                                  "/meetings"sv,
                                  "/memory"sv,
                                  "/my-data"sv,
                                  "/org"sv,
                                  "/process"sv,
                                  "/reports"sv,
                                  "/routines"sv,
                                  "/scorecard"sv,
                                  "/settings/activity"sv,
                                  "/settings/ai-work"sv,
                                  "/settings/phone"sv,
                                  "/setup"sv,
                                  "/support"sv,
                                  "/tasks"sv,
                                  "/tasks/projects"sv,
                                  "/work"sv,
                                  "/work-products"sv,
                                  "/work/queue"sv};

constexpr std::array kApproverAdminPages{"/admin/audit"sv, "/admin/legal"sv, "/admin/limits"sv,
                                         "/admin/privacy"sv, "/admin/rules"sv};

template <std::size_t N>
bool holds(const std::array<std::string_view, N>& list, std::string_view path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

bool is_admin_page(std::string_view path) {
    return path == "/admin" || path.starts_with("/admin/");
}

bool role_opens(const Person& person, std::string_view path) {
    if (is_admin(person)) {
        return true;
    }
    if (has_role(person, "approver") &&
        (!is_admin_page(path) || holds(kApproverAdminPages, path))) {
        return true;
    }
    return (has_role(person, "member") && holds(kMemberPages, path)) ||
           (has_role(person, "viewer") && holds(kViewerPages, path));
}

} // namespace

const std::vector<Place>& places() {
    static const std::vector<Place> list{
        {"", "Home", "Accueil", Group::Main, true},
        {"/overview", "Overview", "Vue d’ensemble", Group::Main, false},
        {"/chat", "Chats", "Conversations", Group::Main, false},
        {"/inbox", "Needs you", "Vous attend", Group::Main, false},
        {"/approvals", "Approvals", "Approbations", Group::Main, false},
        {"/sign-in-requests", "Sign-in requests", "Demandes de connexion", Group::Main, false},
        {"/sign-in-codes", "Sign-in codes", "Codes de connexion", Group::Main, false},
        {"/work", "Work", "Travail", Group::Main, true},
        {"/tasks", "Tasks", "Tâches", Group::Main, false},
        {"/tasks/projects", "Projects", "Projets", Group::Main, false},
        {"/work-products", "Documents", "Documents", Group::Main, false},
        {"/calendar", "Calendar", "Calendrier", Group::Main, true},
        {"/meetings", "Meetings", "Rencontres", Group::Main, false},
        {"/meetings/new", "Plan a meeting", "Planifier une rencontre", Group::Main, false},
        {"/team", "Team", "Équipe", Group::Main, true},
        {"/reports", "Performance", "Performance", Group::Main, false},
        {"/org", "Org chart", "Organigramme", Group::Main, false},
        {"/templates", "Hire", "Embaucher", Group::Main, false},
        {"/routines", "Scheduled work", "Travail planifié", Group::Main, false},
        {"/skills", "Skills", "Compétences", Group::Main, false},
        {"/evals", "Quality", "Qualité", Group::Main, false},
        {"/roles", "Learning a job", "Apprend un métier", Group::Main, false},
        {"/threads", "Team threads", "Fils d’équipe", Group::Main, false},
        {"/workstation", "Live screens", "Écrans en direct", Group::Main, false},
        {"/datasets", "Describe the job", "Décrire le poste", Group::Main, false},
        {"/apps-built", "Apps the AI team built", "Applications construites par l'équipe IA",
         Group::Main, false},
        {"/scorecard", "Weekly numbers", "Chiffres de la semaine", Group::Main, false},
        {"/brain", "Brain", "Mémoire", Group::Main, true},
        {"/brain/mine", "My brain", "Ma mémoire", Group::Main, false},
        {"/my-data", "My recorded data", "Mes données enregistrées", Group::Main, false},
        {"/hr/handbook", "Handbook", "Guide de l’employé", Group::Main, false},
        {"/memory", "Notes", "Notes", Group::Main, false},
        {"/work-index", "Work index", "Index du travail", Group::Main, false},
        {"/setup", "Settings", "Paramètres", Group::Company, true},
        {"/connect-apps", "Apps", "Applications", Group::Company, false},
        {"/connect-apps/passwords", "Passwords", "Mots de passe", Group::Company, false},
        {"/mailboxes", "Mailboxes", "Boîtes courriel", Group::Company, false},
        {"/connect-ai", "AI assistants", "Assistants d’IA", Group::Company, false},
        {"/tools", "Custom tools", "Outils personnalisés", Group::Company, false},
        {"/support", "Help and support", "Aide et soutien", Group::Company, false},
        {"/admin/people", "People", "Ressources humaines", Group::Company, true},
        {"/hr", "Time off", "Congés", Group::Company, false},
        {"/hr/check-ins", "Check-ins", "Suivis", Group::Company, false},
        {"/hr/onboarding", "Onboarding", "Arrivées et départs", Group::Company, false},
        {"/computers", "Computers", "Ordinateurs", Group::Company, false},
        {"/hr/people", "HR rules", "Règles RH", Group::Company, false},
        {"/admin", "Admin", "Admin", Group::Bottom, true},
        {"/admin/rules", "Rules", "Règles", Group::Bottom, false},
        {"/admin/limits", "Limits and alerts", "Limites et alertes", Group::Bottom, false},
        {"/models", "AI models", "Modèles d’IA", Group::Bottom, false},
        {"/admin/billing", "Billing", "Facturation", Group::Bottom, false},
        {"/admin/security", "Security", "Sécurité", Group::Bottom, false},
        {"/admin/privacy", "Privacy and consent", "Confidentialité et consentement", Group::Bottom,
         false},
        {"/admin/legal", "Legal and your data", "Légal et vos données", Group::Bottom, false},
        {"/settings/activity", "Activity log", "Journal d’activité", Group::Bottom, false},
        {"/settings/ai-work", "Where AI work runs", "Où s’exécute le travail de l’IA",
         Group::Bottom, false},
        {"/work/queue", "Work queue", "File de travail", Group::Bottom, false},
        {"/admin/review", "Company review", "Revue de l’entreprise", Group::Bottom, false},
        {"/audit", "Audit", "Audit", Group::Bottom, false},
        {"/audit-report", "Audit report", "Rapport d’audit", Group::Bottom, false},
        {"/discover", "Findings", "Constats", Group::Bottom, false},
        {"/process", "Process mining", "Exploration des processus", Group::Bottom, false},
        {"/restructure", "Restructure", "Restructurer", Group::Bottom, false},
        {"/admin/review/reads", "What an AI employee reads", "Ce que lit un employé IA",
         Group::Bottom, false},
        {"/platform", "Platform", "Plateforme", Group::Platform, true},
        {"/platform/orgs", "Organizations", "Organisations", Group::Platform, true},
        {"/platform/meetings", "Results meetings", "Rencontres de résultats", Group::Platform,
         true},
        {"/admin/incidents", "Incident register", "Registre des incidents", Group::Platform, true},
        {"/system", "System", "Système", Group::Platform, true},
        {"/traces", "Run traces", "Traces d’exécution", Group::Platform, true},
        {"/admin/support", "Support requests", "Demandes au service à la clientèle",
         Group::Platform, true},
        {"/admin/requests", "Requests and forms", "Demandes et formulaires", Group::Platform, true},
        {"/hq", "Connections needed", "Connexions requises", Group::Operator, true},
        {"/account", "Account", "Compte", Group::Account, true},
        {"/account/security", "Sign-in and security", "Sign-in and security", Group::Account,
         false},
        {"/settings/phone", "Calls", "Calls", Group::Account, false},
        {"/computers/mine", "My computer", "Mon ordinateur", Group::Account, false},
        {"/settings", "Account settings", "Paramètres du compte", Group::Account, false},
        {"/privacy", "Privacy", "Confidentialité", Group::Account, false},
        {"/activity", "My activity", "Mon activité", Group::Account, true},
        {"/onboarding", "Onboarding", "Démarrage", Group::Audit, true},
    };
    return list;
}

const Place* place(std::string_view path) {
    const auto& list = places();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [path](const Place& entry) { return entry.path == path; });
    return found == list.end() ? nullptr : &*found;
}

std::string label(const Place& entry, Lang lang) {
    return std::string(lang == Lang::Fr ? entry.fr : entry.en);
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

} // namespace harlune::console
