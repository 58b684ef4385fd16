#include "texts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace harlune::console {

namespace {

const std::map<std::string_view, std::string_view>& french() {
    static const std::map<std::string_view, std::string_view> words{
        {"Harlune console", "Console Harlune"},
        {"Sign in", "Se connecter"},
        {"Sign in to Harlune", "Connexion à Harlune"},
        {"E-mail", "Courriel"},
        {"Password", "Mot de passe"},
        {"Wrong e-mail or password.", "Courriel ou mot de passe incorrect."},
        {"Sign out", "Se déconnecter"},
        {"Signed in as {person}, {org}", "Connecté en tant que {person}, {org}"},
        {"Language", "Langue"},
        {"Connect this computer", "Connecter cet ordinateur"},
        {"Connecting this computer", "Connexion de cet ordinateur"},
        {"Harlune console session", "Session de la console Harlune"},
        {"This page connects the Harlune app on this computer to your account.",
         "Cette page connecte l’application Harlune de cet ordinateur à votre compte."},
        {"This computer is being connected.", "Cet ordinateur est en cours de connexion."},
        {"The connect link could not be made. Reload this page.",
         "Le lien de connexion n’a pas pu être créé. Rechargez cette page."},
        {"Page not found", "Page introuvable"},
        {"This console has no such page.", "Cette console n’a pas cette page."},
        {"You cannot open this page", "Vous ne pouvez pas ouvrir cette page"},
        {"Your role does not open this page. Ask your administrator.",
         "Votre rôle n’ouvre pas cette page. Demandez à votre administrateur."},
        {"Closed during your company's audit", "Fermé pendant l’audit de votre entreprise"},
        {"During the audit only your account and onboarding open here. The Harlune app shows "
         "the notice and the recording.",
         "Pendant l’audit, seuls votre compte et le démarrage s’ouvrent ici. L’application "
         "Harlune montre l’avis et l’enregistrement."},
        {"Back to the home", "Retour à l’accueil"},
        {"{label} of {org}.", "{label} de {org}."},
        {"Also here:", "Aussi ici :"},
        {"Nothing waits here.", "Rien n’attend ici."},
        {"{n} waiting for you.", "{n} en attente pour vous."},
        {"New conversation", "Nouvelle conversation"},
        {"Ask your AI team anything.", "Demandez n’importe quoi à votre équipe IA."},
        {"Profile", "Profil"},
        {"Name", "Nom"},
        {"Organization", "Organisation"},
        {"Roles", "Rôles"},
        {"Privacy", "Confidentialité"},
        {"Account settings", "Paramètres du compte"},
        {"Your answer to the notice: {a}", "Votre réponse à l’avis : {a}"},
        {"Pause my participation", "Mettre ma participation en pause"},
        {"Withdraw my yes", "Retirer mon accord"},
        {"Onboarding", "Démarrage"},
        {"Accept the data processing agreement", "Accepter l’entente de traitement des données"},
        {"Your website (optional)", "Votre site Web (facultatif)"},
        {"A time for the kick-off meeting (optional)",
         "Un moment pour la rencontre de lancement (facultatif)"},
        {"Send", "Envoyer"},
        {"Sent. Your people now see the notice in the Harlune app.",
         "Envoyé. Vos employés voient maintenant l’avis dans l’application Harlune."},
        {"The agreement is accepted.", "L’entente est acceptée."},
        {"Your owner sets the audit up here.", "Votre propriétaire prépare l’audit ici."},
        {"Accept the agreement to send the form.",
         "Acceptez l’entente pour envoyer le formulaire."},
        {"Computers", "Ordinateurs"},
        {"People", "Personnes"},
        {"Recording", "Enregistrement"},
        {"stopped by an admin", "arrêté par un administrateur"},
        {"allowed", "permis"},
        {"Stop recording", "Arrêter l’enregistrement"},
        {"Allow recording", "Permettre l’enregistrement"},
        {"Remove", "Retirer"},
        {"removed", "retiré"},
        {"connected", "connecté"},
        {"No computer is connected yet.", "Aucun ordinateur n’est encore connecté."},
        {"Create an account", "Créer un compte"},
        {"Accounts are made by your organization. Ask your administrator for an invitation.",
         "Les comptes sont créés par votre organisation. Demandez une invitation à votre "
         "administrateur."},
        {"Forgot your password", "Mot de passe oublié"},
        {"Choose a new password", "Choisir un nouveau mot de passe"},
        {"Change your password", "Changer votre mot de passe"},
        {"This demo server sends no e-mail and keeps its demo passwords.",
         "Ce serveur de démonstration n’envoie aucun courriel et garde ses mots de passe de "
         "démonstration."},
        {"Enter the code from your authenticator", "Entrez le code de votre authentificateur"},
        {"This demo server asks for no second step.",
         "Ce serveur de démonstration ne demande pas de deuxième étape."},
        {"Set up your organization", "Créer votre organisation"},
        {"Organizations on this demo server are made in advance.",
         "Les organisations de ce serveur de démonstration sont créées d’avance."},
        {"Check your e-mail", "Vérifiez vos courriels"},
        {"Use the Harlune app", "Utilisez l’application Harlune"},
        {"Open the Harlune app on your computer to go on.",
         "Ouvrez l’application Harlune sur votre ordinateur pour continuer."},
        {"You are invited", "Vous êtes invité"},
        {"Open the Harlune app on your computer and paste this link in it, or sign in.",
         "Ouvrez l’application Harlune sur votre ordinateur et collez-y ce lien, ou "
         "connectez-vous."},
        {"Demo controls", "Commandes de démonstration"},
    };
    return words;
}

} // namespace

bool lang_word(std::string_view word, Lang& lang) {
    if (word == "en") {
        lang = Lang::En;
        return true;
    }
    if (word == "fr") {
        lang = Lang::Fr;
        return true;
    }
    return false;
}

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The weight of one entry's parameters: 1 without "q=", -1 when it does not read (the entry then
// counts for nothing).
double weight_of(std::string_view parameters) {
    const auto at = parameters.find("q=");
    if (at == std::string_view::npos) {
        return 1;
    }
    const std::string number(trimmed(parameters.substr(at + 2)));
    if (number.empty() || number.size() > 5 ||
        number.find_first_not_of("0123456789.") != std::string::npos) {
        return -1;
    }
    const double weight = std::strtod(number.c_str(), nullptr);
    return weight <= 1 ? weight : -1;
}

} // namespace

std::optional<Lang> accepted_lang(std::string_view header) {
    std::optional<Lang> best;
    double best_weight = 0;
    while (!header.empty()) {
        const auto comma = header.find(',');
        const std::string_view entry = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        const auto semicolon = entry.find(';');
        const std::string_view tag = trimmed(entry.substr(0, semicolon));
        const double weight =
            semicolon == std::string_view::npos ? 1 : weight_of(entry.substr(semicolon + 1));
        std::string primary(tag.substr(0, tag.find('-')));
        std::transform(primary.begin(), primary.end(), primary.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        Lang lang = Lang::En;
        if (weight > best_weight && lang_word(primary, lang)) {
            best = lang;
            best_weight = weight;
        }
    }
    return best;
}

std::string_view lang_code(Lang lang) {
    return lang == Lang::Fr ? "fr" : "en";
}

std::string tr(Lang lang, std::string_view english) {
    if (lang == Lang::Fr) {
        const auto found = french().find(english);
        if (found != french().end()) {
            return std::string(found->second);
        }
    }
    return std::string(english);
}

std::string tr(Lang lang, std::string_view english,
               const std::vector<std::pair<std::string_view, std::string>>& values) {
    // One pass over the template, so that a value holding braces is never filled in again.
    const std::string pattern = tr(lang, english);
    std::string text;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const auto open = pattern.find('{', at);
        const auto close = open == std::string::npos ? open : pattern.find('}', open);
        if (close == std::string::npos) {
            text += pattern.substr(at);
            break;
        }
        const std::string_view name = std::string_view(pattern).substr(open + 1, close - open - 1);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [name](const auto& entry) { return entry.first == name; });
        text += pattern.substr(at, open - at);
        text += value == values.end() ? pattern.substr(open, close - open + 1) : value->second;
        at = close + 1;
    }
    return text;
}

} // namespace harlune::console
