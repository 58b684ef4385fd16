#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace harlune {

// A key that appeared more than once in one object: the object's place as a JSON pointer
// ("" for the top, "/data/capture" further in) and the key.
struct RepeatedKey {
    std::string object;
    std::string key;

    friend bool operator==(const RepeatedKey&, const RepeatedKey&) = default;
};

// The keys a document repeated, and where. The places are a tree holding only the containers on
// the way to a repeat, each naming its own key or index once, so what is kept grows with the
// document and never with its depth times its size. Places are asked about with JSON pointers
// and compared segment by segment; they are written out only on request.
class RepeatedKeys {
public:
    struct Entry {
        std::size_t object; // the place of the object that repeated the key
        std::string key;
    };

    bool empty() const { return entries_.empty(); }
    // In the order the reader met them.
    const std::vector<Entry>& entries() const { return entries_; }

    // Whether the entry's object is the value at `pointer`.
    bool object_is(const Entry& entry, std::string_view pointer) const;
    // Whether the entry's object is the value at `pointer` or lies inside it.
    bool object_within(const Entry& entry, std::string_view pointer) const;
    // Whether the object at `pointer` repeated one of `keys`.
    bool in(std::string_view pointer, std::initializer_list<std::string_view> keys) const;

    // The repeats inside the value at `pointer`, with places relative to it.
    RepeatedKeys inside(std::string_view pointer) const;

    // Every repeat with its object's place written out.
    std::vector<RepeatedKey> written_out() const;

    // For the reader: a place under `parent` (none for the document's own value), named by an
    // object's key or an array's index, and a repeat of `key` in the object at `place`.
    static constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);
    std::size_t add_place(std::size_t parent, std::string key);
    std::size_t add_place(std::size_t parent, std::size_t index);
    void add(std::size_t place, std::string key);

private:
    struct Place {
        std::size_t parent;
        std::uint32_t depth; // how many containers lie above it
        std::size_t first;   // its ancestor one level below the top (itself at that level)
        bool is_index;
        std::size_t index;
        std::string key;
    };

    std::size_t push_place(std::size_t parent, bool is_index, std::size_t index, std::string key);
    // The place's ancestor `depth` levels below the top, or none when it is not that deep.
    std::size_t ancestor_at(std::size_t place, std::size_t depth) const;
    bool path_is(std::size_t place, const std::vector<std::string>& segments) const;
    std::string pointer_of(std::size_t place) const;

    std::vector<Place> places_;
    std::vector<Entry> entries_;
};

} // namespace harlune
