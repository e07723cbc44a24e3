// Data assets of one kind by id, in the order they were authored (file name order, then the
// order inside each file).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sf {

template <typename T> class AssetList {
public:
    struct Entry {
        std::string id;
        T value;
    };

    /// The asset with that id, or nullptr.
    const T* Find(std::string_view id) const {
        for (const Entry& e : _entries)
            if (e.id == id) return &e.value;
        return nullptr;
    }
    bool Contains(std::string_view id) const { return Find(id) != nullptr; }
    void Add(std::string id, T value) { _entries.push_back({std::move(id), std::move(value)}); }
    const std::vector<Entry>& entries() const { return _entries; }
    int size() const { return static_cast<int>(_entries.size()); }

private:
    std::vector<Entry> _entries;
};

}  // namespace sf
