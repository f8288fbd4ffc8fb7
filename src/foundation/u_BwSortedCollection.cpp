#include "u_BwSortedCollection.h"

#include "u_BwDebug.h"
#include "u_BwQuicksort.h"

const char *TBwSortedCollection::ClassName() const
{
    return "TBwSortedCollection";
}

TBwKey TBwSortedCollection::KeyOf(TBwObject *item)
{
    return item;
}

bool TBwSortedCollection::Search(TBwKey key, int32_t &index)
{
    const auto compareAt = [](const void *data, const void *searched, int32_t place) {
        auto *self = static_cast<TBwSortedCollection *>(const_cast<void *>(data));
        return self->Compare(searched, self->KeyOf(self->At(place)));
    };
    return BinarySearch(0, Count() - 1, compareAt, this, key, Duplicates, index);
}

int32_t TBwSortedCollection::Insert(TBwObject *item)
{
    int32_t index = 0;
    if (!Search(KeyOf(item), index) || Duplicates)
        AtInsert(index, item);
    return index;
}

int32_t TBwSortedCollection::IndexOf(TBwObject *item)
{
    int32_t index = 0;
    if (!Search(KeyOf(item), index))
        return -1;
    if (!Duplicates)
        return index;
    while (index < Count() && At(index) != item)
        ++index;
    return index < Count() ? index : -1;
}

void TBwSortedCollection::Dump(TDumpWriter &writer, TItemDumper dumper)
{
    writer.OpenObjectFor(writer.NextName, this);
    writer.SetNextName("inherited");
    TBwCollection::Dump(writer, dumper);
    writer.WriteValue("fDuplicates", Duplicates ? "true" : "false");
    writer.CloseObject();
}
