#include "u_BwCollection.h"
#include "u_BwDebug.h"
#include "u_BwException.h"
#include "u_BwSortedCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An item that records its destruction, so ownership can be observed.
class TTracked : public TBwObject {
public:
    TTracked(int key, std::vector<int> *destroyed = nullptr) : Key(key), Destroyed(destroyed) {}
    ~TTracked() override
    {
        if (Destroyed != nullptr)
            Destroyed->push_back(Key);
    }
    const char *ClassName() const override { return "TTracked"; }
    int Key;
    std::vector<int> *Destroyed;
};

class TByKey : public TBwSortedCollection {
public:
    const char *ClassName() const override { return "TByKey"; }
    TBwKey KeyOf(TBwObject *item) override { return &static_cast<TTracked *>(item)->Key; }
    int32_t Compare(TBwKey a, TBwKey b) override { return *static_cast<const int *>(a) - *static_cast<const int *>(b); }
};

int KeyAt(TBwCollection &c, int32_t place)
{
    return static_cast<TTracked *>(c.At(place))->Key;
}

void Fill(TBwCollection &c, std::initializer_list<int> keys, std::vector<int> *destroyed = nullptr)
{
    for (int key : keys)
        c.Insert(new TTracked(key, destroyed));
}

std::string IndexErrorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const ECollectionIndexOutOfRange &e) {
        return e.what();
    }
    return "no error";
}

TEST(TBwCollection, StartsEmptyAndGrowsByDelta)
{
    TBwCollection c;
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Limit(), 0);
    EXPECT_EQ(c.GetDelta(), 1);
    c.Delta = 0;
    EXPECT_EQ(c.GetDelta(), 1);
    Fill(c, {1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(c.GetDelta(), 3);
    c.Delta = 1;
    c.Insert(new TTracked(8));
    EXPECT_EQ(c.Limit(), c.Count());
}

TEST(TBwCollection, IndexChecksNameTheOffendingIndex)
{
    TBwCollection c;
    Fill(c, {10, 20});
    EXPECT_EQ(IndexErrorOf([&] { c.At(-1); }), "Collection index out of range (-1)");
    EXPECT_EQ(IndexErrorOf([&] { c.At(2); }), "Collection index out of range (2)");
    EXPECT_EQ(IndexErrorOf([&] { c.AtInsert(3, nullptr); }), "Collection index out of range (3)");
    EXPECT_EQ(IndexErrorOf([&] { c.AtPut(2, nullptr); }), "Collection index out of range (2)");
    EXPECT_EQ(IndexErrorOf([&] { c.AtDelete(5); }), "Collection index out of range (5)");
    TTracked stranger(99);
    EXPECT_EQ(IndexErrorOf([&] { c.Delete(&stranger); }), "Collection index out of range (-1)");
    EXPECT_EQ(IndexErrorOf([&] { c.Discard(&stranger); }), "Collection index out of range (-1)");
    EXPECT_EQ(IndexErrorOf([&] { c.SetCount(c.Limit() + 1); }), "Collection index out of range (3)");
    EXPECT_EQ(IndexErrorOf([&] { c.SetCount(-1); }), "Collection index out of range (-1)");
    EXPECT_TRUE(c.IsValidIndex(2, 1));
    EXPECT_FALSE(c.IsValidIndex(2, 0));
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(KeyAt(c, 0), 10);
    EXPECT_EQ(KeyAt(c, 1), 20);
}

TEST(TBwCollection, InsertsAndDeletesAtPlaces)
{
    TBwCollection c;
    std::vector<std::string> events;
    c.OnInsert = [&](int32_t i, TBwObject *item) {
        events.push_back("+" + std::to_string(i) + ":" + std::to_string(static_cast<TTracked *>(item)->Key));
    };
    c.OnDelete = [&](int32_t i, TBwObject *item) {
        events.push_back("-" + std::to_string(i) + ":" + std::to_string(static_cast<TTracked *>(item)->Key));
    };
    Fill(c, {1, 3});
    c.AtInsert(1, new TTracked(2));
    c.AtInsert(c.Count(), new TTracked(4));
    ASSERT_EQ(c.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(KeyAt(c, i), i + 1);
    std::unique_ptr<TBwObject> taken(c.AtDelete(0));
    EXPECT_EQ(static_cast<TTracked *>(taken.get())->Key, 1);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Limit(), 4);
    EXPECT_EQ(c.IndexOf(c.At(2)), 2);
    EXPECT_EQ((std::vector<std::string>{"+0:1", "+1:3", "+1:2", "+3:4", "-0:1"}), events);
}

TEST(TBwCollection, OwnershipFollowsTheOperation)
{
    std::vector<int> destroyed;
    {
        TBwCollection c;
        Fill(c, {1, 2, 3, 4, 5}, &destroyed);
        c.AtFree(0);
        EXPECT_EQ(destroyed, std::vector<int>{1});
        TBwObject *two = c.At(0);
        c.Discard(two);
        EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
        std::unique_ptr<TBwObject> three(c.At(0));
        EXPECT_EQ(c.Delete(three.get()), 0);
        EXPECT_EQ(destroyed.size(), 2u);
        std::unique_ptr<TBwObject> four(c.At(0)), five(c.At(1));
        const int32_t limit = c.Limit();
        c.DeleteAll();
        EXPECT_EQ(c.Count(), 0);
        EXPECT_EQ(c.Limit(), limit);
        EXPECT_EQ(destroyed.size(), 2u);
        Fill(c, {6, 7, 8}, &destroyed);
        c.FreeAll();
        EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 8, 7, 6}));
        Fill(c, {9}, &destroyed);
        three.reset();
    }
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 8, 7, 6, 3, 5, 4, 9}));
}

TEST(TBwCollection, SharedItemsAreDestroyedByOneOwnerOnly)
{
    std::vector<int> destroyed;
    TBwCollection owner;
    Fill(owner, {1, 2}, &destroyed);
    {
        TBwCollection view;
        view.AddAll(owner);
        ASSERT_EQ(view.Count(), 2);
        EXPECT_EQ(view.At(1), owner.At(1));
        view.DeleteAll(); // the view gives the shared references back before it goes
    }
    EXPECT_TRUE(destroyed.empty());
    owner.AddAll(owner);
    owner.Assign(owner);
    EXPECT_EQ(owner.Count(), 2);
    EXPECT_TRUE(destroyed.empty());
}

TEST(TBwCollection, SearchesAndVisitsItems)
{
    TBwCollection c;
    EXPECT_EQ(c.FirstThat([](TBwObject *) {
        ADD_FAILURE();
        return true;
    }),
              nullptr);
    EXPECT_EQ(c.LastThat([](TBwObject *) {
        ADD_FAILURE();
        return true;
    }),
              nullptr);
    c.ForEach([](TBwObject *) { ADD_FAILURE(); });
    Fill(c, {1, 2, 3, 4});
    const auto even = [](TBwObject *item) { return static_cast<TTracked *>(item)->Key % 2 == 0; };
    EXPECT_EQ(static_cast<TTracked *>(c.FirstThat(even))->Key, 2);
    EXPECT_EQ(static_cast<TTracked *>(c.LastThat(even))->Key, 4);
    int threshold = 2;
    EXPECT_EQ(static_cast<TTracked *>(c.FirstThatWith([&](TBwObject *item) {
                  return static_cast<TTracked *>(item)->Key > threshold;
              }))->Key,
              3);
    EXPECT_EQ(c.LastThatWith([&](TBwObject *item) { return static_cast<TTracked *>(item)->Key > 9; }), nullptr);
    int sum = 0;
    c.ForEachWith([&](TBwObject *item) { sum += static_cast<TTracked *>(item)->Key; });
    EXPECT_EQ(sum, 10);
}

TEST(TBwCollection, ForEachThatRemovesItemsMeetsTheIndexError)
{
    TBwCollection c;
    Fill(c, {1, 2, 3});
    EXPECT_EQ(IndexErrorOf([&] { c.ForEachWith([&](TBwObject *) { c.AtFree(0); }); }),
              "Collection index out of range (2)");
    EXPECT_EQ(c.Count(), 1);
}

TEST(TBwCollection, HandledErrorsChangeNothing)
{
    TBwCollection c;
    std::vector<std::string> messages;
    c.OnError = [&](int32_t, TBwObject *, const std::string &message, bool &handled) {
        messages.push_back(message);
        handled = true;
    };
    Fill(c, {1});
    EXPECT_EQ(c.At(5), nullptr);
    EXPECT_EQ(c.AtDelete(-1), nullptr);
    TTracked extra(2);
    c.AtInsert(7, &extra);
    c.AtPut(3, &extra);
    c.SetCount(9);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(KeyAt(c, 0), 1);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Collection index out of range (5)", "Collection index out of range (-1)",
                                        "Collection index out of range (7)", "Collection index out of range (3)",
                                        "Collection index out of range (9)"}));
}

TEST(TBwCollection, SetLimitNeverDropsItems)
{
    TBwCollection c;
    Fill(c, {1, 2, 3});
    c.SetLimit(1);
    EXPECT_EQ(c.Limit(), 3);
    c.SetLimit(10);
    EXPECT_EQ(c.Limit(), 10);
    EXPECT_EQ(KeyAt(c, 2), 3);
}

TEST(TBwSortedCollection, KeepsTheFirstOfEqualKeysWithoutDuplicates)
{
    TByKey c;
    Fill(c, {5, 1, 3});
    EXPECT_EQ(KeyAt(c, 0), 1);
    EXPECT_EQ(KeyAt(c, 2), 5);
    TTracked second(3);
    EXPECT_EQ(c.Insert(&second), 1);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_NE(c.At(1), &second);
    // Without duplicates IndexOf answers by key.
    EXPECT_EQ(c.IndexOf(&second), 1);
    TTracked absent(4);
    EXPECT_EQ(c.IndexOf(&absent), -1);
}

TEST(TBwSortedCollection, WithDuplicatesFindsTheFirstOfARun)
{
    TByKey c;
    c.Duplicates = true;
    Fill(c, {2, 7, 7, 7, 9});
    int key = 7;
    int32_t place = -1;
    EXPECT_TRUE(c.Search(&key, place));
    EXPECT_EQ(place, 1);
    auto *front = new TTracked(7);
    EXPECT_EQ(c.Insert(front), 1);
    EXPECT_EQ(c.At(1), front);
    TBwObject *third = c.At(3);
    EXPECT_EQ(c.IndexOf(third), 3);
    TTracked stranger(7);
    EXPECT_EQ(c.IndexOf(&stranger), -1);
}

TEST(TBwSortedCollection, SearchGivesTheInsertionPlace)
{
    TByKey c;
    int key = 4;
    int32_t place = -1;
    EXPECT_FALSE(c.Search(&key, place));
    EXPECT_EQ(place, 0);
    Fill(c, {1, 3, 5});
    EXPECT_FALSE(c.Search(&key, place));
    EXPECT_EQ(place, 2);
    key = 9;
    EXPECT_FALSE(c.Search(&key, place));
    EXPECT_EQ(place, 3);
}

class TRecordingWriter : public TDumpWriter {
public:
    void BeginObject(const std::string &name, const std::string &className) override
    {
        Events.push_back("open " + name + " " + className);
    }
    void EndObject() override { Events.push_back("close"); }
    void WriteValue(const std::string &name, const std::string &value) override
    {
        Events.push_back(name + "=" + value);
    }
    std::vector<std::string> Events;
};

TEST(TBwSortedCollection, DumpsNestedUnderInherited)
{
    TByKey c;
    Fill(c, {1, 2});
    TRecordingWriter writer;
    writer.SetNextName("root");
    c.Dump(writer, [](TDumpWriter &w, int32_t, TBwObject *item) {
        w.OpenObjectFor(w.NextName, item);
        w.CloseObject();
    });
    EXPECT_EQ(writer.Events,
              (std::vector<std::string>{"open root TByKey", "open inherited TByKey", "Count=2", "Limit=2", "Delta=1",
                                        "open Items[0] TTracked", "close", "open Items[1] TTracked", "close", "close",
                                        "fDuplicates=false", "close"}));
    EXPECT_EQ(writer.Depth, 0);
    EXPECT_EQ(writer.NextName, "*unknown*");
}

} // namespace
