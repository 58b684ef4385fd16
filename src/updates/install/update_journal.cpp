#include "install/update_journal.h"

#include "json/strict_json.h"
#include "platform/atomic_file.h"

#include <QFile>

#include <algorithm>

namespace harlune {

namespace {

using json = nlohmann::json;

constexpr qint64 kJournalMax = 64 * 1024;

QString text_at(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string()
               ? QString::fromStdString(found->get<std::string>())
               : QString();
}

template <typename T>
T number_at(const json& object, const char* key, T otherwise) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<T>() : otherwise;
}

std::optional<UpdateJournal> decode(const QByteArray& bytes) {
    const auto parsed = parse_strict_json(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const json& object = *parsed;
    UpdateJournal journal;
    journal.to = text_at(object, "to");
    journal.staged = text_at(object, "staged");
    journal.starts =
        static_cast<int>(std::clamp<qint64>(number_at<qint64>(object, "starts", 1), 0, 1000));
    journal.prover = number_at<qint64>(object, "prover", 0);
    const auto confirmed = object.find("confirmed");
    journal.confirmed = confirmed != object.end() && *confirmed == true;
    return journal;
}

} // namespace

std::optional<UpdateJournal> read_journal(const PortableFolder& install) {
    QFile file(journal_path(install));
    if (!file.exists()) {
        return std::nullopt;
    }
    UpdateJournal unreadable;
    unreadable.starts = 1;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kJournalMax) {
        return unreadable;
    }
    return decode(file.readAll()).value_or(unreadable);
}

std::error_code write_journal(const PortableFolder& install, const UpdateJournal& journal) {
    const json object = {{"to", journal.to.toStdString()},
                         {"staged", journal.staged.toStdString()},
                         {"starts", journal.starts},
                         {"prover", journal.prover},
                         {"confirmed", journal.confirmed}};
    return platform::write_file_atomically(
        journal_path(install),
        QByteArray::fromStdString(object.dump(-1, ' ', false, json::error_handler_t::replace)));
}

bool remove_journal(const PortableFolder& install) {
    return QFile::remove(journal_path(install)) || !QFile::exists(journal_path(install));
}

} // namespace harlune
