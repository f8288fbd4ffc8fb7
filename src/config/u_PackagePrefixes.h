#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The packages of the switches read so far, found from a variable's name: the
// name belongs to the package whose name and "_" begin it. Package names are
// kept as a tree of their "_"-separated parts, so a name is walked once,
// however many underscores it holds.
class TPackagePrefixes {
public:
    // The package of the switch at place entry of the package list; a later
    // entry of the same package replaces an earlier one.
    void Add(std::string_view package, size_t entry);
    // The latest entry among the packages whose name and "_" begin name; none
    // when no package does.
    std::optional<size_t> LastMatching(std::string_view name) const;

private:
    struct TPart {
        uint32_t Parent;
        std::string_view Text;
        bool operator==(const TPart &other) const = default;
    };
    struct TPartHash {
        size_t operator()(const TPart &part) const;
    };

    std::optional<uint32_t> Child(uint32_t node, std::string_view part) const;

    std::deque<std::string> Names; // what the parts' texts point into
    std::unordered_map<TPart, uint32_t, TPartHash> Children;
    std::vector<std::optional<size_t>> EntryOf{std::nullopt}; // by node; node 0 is the root
};
