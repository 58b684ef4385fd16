#include "json/repeated_keys.h"

#include <algorithm>

namespace harlune {

namespace {

// The unescaped segments of a JSON pointer: "" has none, "/a~1b" has one, "a/b".
std::vector<std::string> segments_of(std::string_view pointer) {
    std::vector<std::string> segments;
    while (!pointer.empty()) {
        pointer.remove_prefix(1); // the "/" before each segment
        const std::size_t end = std::min(pointer.find('/'), pointer.size());
        std::string segment;
        for (std::size_t i = 0; i < end; ++i) {
            if (pointer[i] == '~' && i + 1 < end &&
                (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
                segment += pointer[i + 1] == '0' ? '~' : '/';
                ++i;
            } else {
                segment += pointer[i];
            }
        }
        segments.push_back(std::move(segment));
        pointer.remove_prefix(end);
    }
    return segments;
}

void append_escaped(std::string& pointer, const std::string& segment) {
    for (char c : segment) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
}

} // namespace

std::size_t RepeatedKeys::add_place(std::size_t parent, std::string key) {
    return push_place(parent, false, 0, std::move(key));
}

std::size_t RepeatedKeys::add_place(std::size_t parent, std::size_t index) {
    return push_place(parent, true, index, std::string());
}

std::size_t RepeatedKeys::push_place(std::size_t parent, bool is_index, std::size_t index,
                                     std::string key) {
    const std::size_t place = places_.size();
    if (parent == kNoPlace) {
        places_.push_back({parent, 0, kNoPlace, is_index, index, std::move(key)});
    } else {
        const Place& above = places_[parent];
        const std::size_t first = above.depth == 0 ? place : above.first;
        places_.push_back({parent, above.depth + 1, first, is_index, index, std::move(key)});
    }
    return place;
}

void RepeatedKeys::add(std::size_t place, std::string key) {
    entries_.push_back({place, std::move(key)});
}

std::size_t RepeatedKeys::ancestor_at(std::size_t place, std::size_t depth) const {
    if (places_[place].depth < depth) {
        return kNoPlace;
    }
    if (depth == 1) {
        return places_[place].first;
    }
    while (places_[place].depth > depth) {
        place = places_[place].parent;
    }
    return place;
}

bool RepeatedKeys::path_is(std::size_t place, const std::vector<std::string>& segments) const {
    if (places_[place].depth != segments.size()) {
        return false;
    }
    for (std::size_t k = segments.size(); k > 0; --k) {
        const Place& here = places_[place];
        const bool same = here.is_index ? segments[k - 1] == std::to_string(here.index)
                                        : segments[k - 1] == here.key;
        if (!same) {
            return false;
        }
        place = here.parent;
    }
    return true;
}

std::string RepeatedKeys::pointer_of(std::size_t place) const {
    std::vector<std::size_t> chain;
    for (; places_[place].depth > 0; place = places_[place].parent) {
        chain.push_back(place);
    }
    std::string pointer;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Place& here = places_[*it];
        pointer += '/';
        append_escaped(pointer, here.is_index ? std::to_string(here.index) : here.key);
    }
    return pointer;
}

bool RepeatedKeys::object_is(const Entry& entry, std::string_view pointer) const {
    return path_is(entry.object, segments_of(pointer));
}

bool RepeatedKeys::object_within(const Entry& entry, std::string_view pointer) const {
    const std::vector<std::string> segments = segments_of(pointer);
    const std::size_t base = ancestor_at(entry.object, segments.size());
    return base != kNoPlace && path_is(base, segments);
}

bool RepeatedKeys::in(std::string_view pointer,
                      std::initializer_list<std::string_view> keys) const {
    const std::vector<std::string> segments = segments_of(pointer);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return std::find(keys.begin(), keys.end(), entry.key) != keys.end() &&
               path_is(entry.object, segments);
    });
}

RepeatedKeys RepeatedKeys::inside(std::string_view pointer) const {
    const std::vector<std::string> segments = segments_of(pointer);
    RepeatedKeys inner;
    // Each place is looked at once: copied the first time a repeat below it needs it (the place
    // at `pointer` becoming the top), or marked as lying outside.
    std::vector<std::size_t> copied(places_.size(), kNoPlace);
    std::vector<bool> outside(places_.size(), false);
    for (const Entry& entry : entries_) {
        std::vector<std::size_t> chain;
        std::size_t place = entry.object;
        bool found = false;
        while (true) {
            if (copied[place] != kNoPlace) {
                found = true;
                break;
            }
            if (outside[place] || places_[place].depth < segments.size()) {
                break;
            }
            chain.push_back(place);
            if (places_[place].depth == segments.size()) {
                found = path_is(place, segments);
                break;
            }
            place = places_[place].parent;
        }
        if (!found) {
            for (std::size_t passed : chain) {
                outside[passed] = true;
            }
            continue;
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Place& here = places_[*it];
            const std::size_t parent =
                here.depth == segments.size() ? kNoPlace : copied[here.parent];
            copied[*it] = here.is_index ? inner.add_place(parent, here.index)
                                        : inner.add_place(parent, here.key);
        }
        inner.add(copied[entry.object], entry.key);
    }
    return inner;
}

std::vector<RepeatedKey> RepeatedKeys::written_out() const {
    std::vector<RepeatedKey> written;
    written.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        written.push_back({pointer_of(entry.object), entry.key});
    }
    return written;
}

} // namespace harlune
