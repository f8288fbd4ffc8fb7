#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TBwSortedCollection;
class TConfigFile;

// The file records of a set, ordered by name without regard to case.
class TFileColl {
public:
    TFileColl();
    ~TFileColl();
    TFileColl(const TFileColl &) = delete;
    TFileColl &operator=(const TFileColl &) = delete;

    int32_t Count() const;
    TConfigFile *At(int32_t place) const;
    TConfigFile *Add(const std::string &fileName);
    TConfigFile *Find(std::string_view fileName) const;

private:
    std::unique_ptr<TBwSortedCollection> FItems;
};
