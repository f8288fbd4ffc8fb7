#include "u_FileColl.h"

#include "u_BwException.h"
#include "u_BwSortedCollection.h"
#include "u_BwStringfunc.h"
#include "u_ConfigFile.h"

namespace {
class TInternalFileColl : public TBwSortedCollection {
public:
    TInternalFileColl() { Delta = 0; }
    const char *ClassName() const override { return "TInternalFileColl"; }
    TBwKey KeyOf(TBwObject *item) override { return &static_cast<TConfigFile *>(item)->FileName; }
    int32_t Compare(TBwKey key1, TBwKey key2) override
    {
        return CompareText(*static_cast<const std::string *>(key1), *static_cast<const std::string *>(key2));
    }
};
} // namespace

TFileColl::TFileColl() : FItems(std::make_unique<TInternalFileColl>())
{}

TFileColl::~TFileColl() = default;

int32_t TFileColl::Count() const
{
    return FItems->Count();
}

TConfigFile *TFileColl::At(int32_t place) const
{
    return static_cast<TConfigFile *>(FItems->At(place));
}

TConfigFile *TFileColl::Add(const std::string &fileName)
{
    BW_ASSERT(Find(fileName) == nullptr);
    auto file = std::make_unique<TConfigFile>(fileName);
    FItems->Insert(file.get());
    return file.release();
}

TConfigFile *TFileColl::Find(std::string_view fileName) const
{
    const std::string key(fileName);
    int32_t place = 0;
    return FItems->Search(&key, place) ? At(place) : nullptr;
}
