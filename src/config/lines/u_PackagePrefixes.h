#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The packages of the switches read so far, found from a variable's name: the
// name belongs to the package whose name and "_" begin it. Package names are
// kept as a tree of their "_"-separated parts, so a name is walked once,
// however many underscores it holds.
class TPackagePrefixes {
public:
    // The package of the switch at place entry of the package list; a later
    // entry of the same package replaces an earlier one. The package's text
    // must stay where it is for the life of the object: its parts are kept
    // as views into it.
    void Add(std::string_view package, size_t entry);
    // Makes room for that many more packages at once.
    void Reserve(size_t packages);
    // The latest entry among the packages whose name and "_" begin name; none
    // when no package does.
    std::optional<size_t> LastMatching(std::string_view name) const;

private:
    static constexpr uint32_t NoEntry = ~uint32_t(0);

    // A part below its parent in an open addressing table; node 0, the root,
    // is no one's child, so Node 0 marks an empty slot.
    struct TChild {
        uint32_t Parent = 0;
        uint32_t Node = 0;
        std::string_view Part;
    };

    std::optional<uint32_t> Child(uint32_t node, std::string_view part) const;
    uint32_t AddChild(uint32_t parent, std::string_view part);
    void MakeRoom(size_t children);
    void Place(const TChild &child);

    std::vector<TChild> FChildren;
    size_t FChildCount = 0;
    std::vector<uint32_t> FEntryOf{NoEntry}; // by node; the root first
};
