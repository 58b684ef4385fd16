#include "lang/native_strings.h"

#include <array>
#include <string_view>

namespace harlune {

namespace {

struct NativeString {
    std::u16string_view key;
    std::u16string_view en;
    std::u16string_view fr;
};

constexpr std::array<NativeString, 29> kTable{{
    {u"agent_down", u"Harlune stopped on this computer. Open it to restart.",
     u"Harlune s'est arrêté sur cet ordinateur. Ouvrez-le pour le redémarrer."},
    {u"connecting", u"Connecting…", u"Connexion…"},
    {u"not_connected", u"Not connected yet", u"Pas encore connecté"},
    {u"offline", u"Offline: Harlune cannot be reached", u"Hors ligne : Harlune est injoignable"},
    {u"off", u"Capture is off", u"La capture est désactivée"},
    {u"teach", u"Teach mode is on", u"Le mode apprentissage est actif"},
    {u"paused", u"Capture is paused", u"La capture est en pause"},
    {u"snoozed", u"Capture is paused for now", u"La capture est en pause pour l'instant"},
    {u"recording", u"Recording work activity", u"Enregistre l'activité de travail"},
    {u"not_set_up", u"Connected · capture is not set up",
     u"Connecté · la capture n'est pas configurée"},
    {u"open_app", u"Open Harlune", u"Ouvrir Harlune"},
    {u"ask", u"Ask Harlune", u"Demander à Harlune"},
    {u"open_dashboard", u"Open dashboard", u"Ouvrir le tableau de bord"},
    {u"pause", u"Pause watching", u"Mettre l'observation en pause"},
    {u"snooze", u"Pause for 1 hour", u"Pause d'une heure"},
    {u"resume", u"Resume watching", u"Reprendre l'observation"},
    {u"sign_out", u"Sign out…", u"Se déconnecter…"},
    {u"quit", u"Quit Harlune", u"Quitter Harlune"},
    {u"needs_you_one", u"1 thing needs you", u"1 élément vous attend"},
    {u"needs_you_many", u"{n} things need you", u"{n} éléments vous attendent"},
    {u"needs_you_body", u"Open the dashboard to see what is waiting.",
     u"Ouvrez le tableau de bord pour voir ce qui vous attend."},
    {u"codes_title", u"A sign-in code is needed", u"Un code de connexion est requis"},
    {u"codes_body",
     u"An AI employee is waiting for a sign-in code. Have your phone in hand, then open Sign-in "
     u"codes.",
     u"Un employé IA attend un code de connexion. Ayez votre téléphone en main, puis ouvrez Codes "
     u"de connexion."},
    {u"approval_title", u"An approval is waiting", u"Une approbation vous attend"},
    {u"approval_body", u"An AI employee asks before it acts. Open Harlune to say yes or no.",
     u"Un employé IA demande avant d'agir. Ouvrez Harlune pour dire oui ou non."},
    {u"task_done_one", u"A task is done", u"Une tâche est terminée"},
    {u"task_done_many", u"{n} tasks are done", u"{n} tâches sont terminées"},
    {u"task_done_body", u"Your AI team finished work. Open Harlune to see it.",
     u"Votre équipe IA a terminé du travail. Ouvrez Harlune pour le voir."},
    {u"window_failed",
     u"This window stopped working. Quit Harlune from the tray and start it again.",
     u"Cette fenêtre ne fonctionne plus. Quittez Harlune depuis la barre d'état et relancez-le."},
}};

QString to_qstring(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

} // namespace

QString native_text(QStringView key, Lang lang) {
    for (const NativeString& entry : kTable) {
        if (key == QStringView(entry.key)) {
            return to_qstring(lang == Lang::Fr ? entry.fr : entry.en);
        }
    }
    return {};
}

QString fill_count(const QString& text, std::uint64_t count) {
    QString filled = text;
    return filled.replace(QStringLiteral("{n}"), QString::number(count));
}

std::optional<QString> needs_line(std::uint64_t count, Lang lang) {
    if (count == 0) {
        return std::nullopt;
    }
    if (count == 1) {
        return native_text(u"needs_you_one", lang);
    }
    return fill_count(native_text(u"needs_you_many", lang), count);
}

QString needs_you_title(Lang lang) {
    return lang == Lang::Fr ? QStringLiteral("Harlune a besoin de vous")
                            : QStringLiteral("Harlune needs you");
}

QString join_needs_body(const QString& first, const QString& second) {
    return first + QStringLiteral(". ") + second;
}

} // namespace harlune
