#include "pages.h"
#include "paths.h"

#include <array>

namespace harlune::console {

namespace {

// The pages a person sees without a session, each leading to the sign-in.
struct SignedOutPage {
    std::string_view path;
    std::string_view title;
    std::string_view text;
};

constexpr std::array<SignedOutPage, 8> kPages{{
    {"/signup", "Create an account",
     "Accounts are made by your organization. Ask your administrator for an invitation."},
    {"/forgot-password", "Forgot your password",
     "This demo server sends no e-mail and keeps its demo passwords."},
    {"/reset-password", "Choose a new password",
     "This demo server sends no e-mail and keeps its demo passwords."},
    {"/change-password", "Change your password",
     "This demo server sends no e-mail and keeps its demo passwords."},
    {"/verify-email", "Check your e-mail",
     "This demo server sends no e-mail and keeps its demo passwords."},
    {"/mfa-challenge", "Enter the code from your authenticator",
     "This demo server asks for no second step."},
    {"/first-owner", "Set up your organization",
     "Organizations on this demo server are made in advance."},
    {"/use-app", "Use the Harlune app", "Open the Harlune app on your computer to go on."},
}};

Response signed_out(Visit& visit, std::string_view title, std::string_view text,
                    std::string_view more = {}) {
    return page(visit, 200, visit.t(title),
                "<h1>" + escape(visit.t(title)) + "</h1><p>" + escape(visit.t(text)) + "</p>" +
                    std::string(more) + "<p>" + console_link("/login", visit.t("Sign in")) +
                    "</p>");
}

} // namespace

std::optional<Response> signed_out_route(Visit& visit) {
    for (const SignedOutPage& known : kPages) {
        if (below(visit.path, known.path)) {
            return signed_out(visit, known.title, known.text);
        }
    }
    if (below(visit.path, "/join")) {
        // The invitation is used by the app, not by this page: showing it spends nothing.
        const std::string link = visit.console.base() + visit.path;
        return signed_out(
            visit, "You are invited",
            "Open the Harlune app on your computer and paste this link in it, or sign in.",
            "<p><code id=\"invitation\">" + escape(link) + "</code></p>");
    }
    return std::nullopt;
}

} // namespace harlune::console
