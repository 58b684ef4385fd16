#include "http.h"

#include <QByteArray>

namespace harlune::console {

namespace {

std::string_view trim(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::string decode_component(std::string_view text) {
    QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    bytes.replace('+', ' ');
    return QByteArray::fromPercentEncoding(bytes).toStdString();
}

} // namespace

std::string Request::header(const std::string& lower_name) const {
    const auto found = headers.find(lower_name);
    return found == headers.end() ? std::string() : found->second;
}

std::optional<std::string> Request::query_value(std::string_view key) const {
    return form_field(query, key);
}

std::optional<std::string> Request::form_value(std::string_view key) const {
    return form_field(body, key);
}

std::optional<std::string> Request::cookie(std::string_view name) const {
    const std::string all = header("cookie");
    std::string_view rest = all;
    while (!rest.empty()) {
        const auto end = rest.find(';');
        const std::string_view pair = trim(rest.substr(0, end));
        const auto equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
            return std::string(pair.substr(equals + 1));
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return std::nullopt;
}

std::string Request::bearer() const {
    constexpr std::string_view kScheme = "Bearer ";
    const std::string value = header("authorization");
    if (value.size() <= kScheme.size() || value.compare(0, kScheme.size(), kScheme) != 0) {
        return {};
    }
    return std::string(trim(std::string_view(value).substr(kScheme.size())));
}

std::optional<std::string> form_field(std::string_view encoded, std::string_view key) {
    std::string_view rest = encoded;
    while (!rest.empty()) {
        const auto end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        const auto equals = pair.find('=');
        const std::string name = decode_component(pair.substr(0, equals));
        if (name == key) {
            return equals == std::string_view::npos ? std::string()
                                                    : decode_component(pair.substr(equals + 1));
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return std::nullopt;
}

std::string url_encode(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()))
        .toPercentEncoding()
        .toStdString();
}

Response json_response(int status, const nlohmann::json& body) {
    return {status, "application/json", body.dump(), {}};
}

Response error_response(int status, std::string_view text) {
    return json_response(status, {{"error", text}});
}

Response html_response(int status, std::string body) {
    return {status, "text/html; charset=utf-8", std::move(body), {}};
}

Response redirect(std::string location) {
    Response response{303, "text/plain; charset=utf-8", "See " + location, {}};
    response.headers.emplace_back("Location", std::move(location));
    return response;
}

std::string set_cookie(std::string_view name, std::string_view value, std::string_view path,
                       long long max_age, bool http_only) {
    std::string cookie = std::string(name) + "=" + std::string(value) +
                         "; Path=" + std::string(path) + "; Max-Age=" + std::to_string(max_age) +
                         "; SameSite=Lax";
    if (http_only) {
        cookie += "; HttpOnly";
    }
    return cookie;
}

} // namespace harlune::console
