#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace harlune::console {

enum class Lang { En, Fr };

// "en" or "fr"; anything else is none.
bool lang_word(std::string_view word, Lang& lang);
std::string_view lang_code(Lang lang);
// The most wanted language of an Accept-Language header that the console speaks (English or
// French, any region); none when it names neither, or does not read.
std::optional<Lang> accepted_lang(std::string_view header);

// The page text in the language: the English text is the key; a text without French stays
// English.
std::string tr(Lang lang, std::string_view english);
// tr() with each {name} replaced by its value (values are plain text, escaped when drawn).
std::string tr(Lang lang, std::string_view english,
               const std::vector<std::pair<std::string_view, std::string>>& values);

} // namespace harlune::console
