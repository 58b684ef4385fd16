#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace harlune::console {

// One request as the console's routes see it, apart from the HTTP server that read it.
struct Request {
    std::string method;
    // The decoded path, e.g. "/console/inbox".
    std::string path;
    // The query as it came, without "?".
    std::string query;
    // Header names in lower case.
    std::map<std::string, std::string> headers;
    std::string body;

    std::string header(const std::string& lower_name) const;
    std::optional<std::string> query_value(std::string_view key) const;
    std::optional<std::string> cookie(std::string_view name) const;
    // The fields of an application/x-www-form-urlencoded body.
    std::optional<std::string> form_value(std::string_view key) const;
    // The token of "Authorization: Bearer <token>", else empty.
    std::string bearer() const;
};

struct Response {
    int status = 200;
    std::string content_type = "text/html; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

Response json_response(int status, const nlohmann::json& body);
Response error_response(int status, std::string_view text);
Response html_response(int status, std::string body);
// 303 See Other to a path on this server.
Response redirect(std::string location);

// Decoded value of `key` in an application/x-www-form-urlencoded text ("+" is a space).
std::optional<std::string> form_field(std::string_view encoded, std::string_view key);
// Percent-encodes a query value.
std::string url_encode(std::string_view text);

// A Set-Cookie value: HttpOnly unless said otherwise, SameSite=Lax, the given path and age
// (0 ends the cookie).
std::string set_cookie(std::string_view name, std::string_view value, std::string_view path,
                       long long max_age, bool http_only);

} // namespace harlune::console
