/*
 * Checks the texts the exception classes build, the place an assertion reports, and how long
 * objects attached to an error live. TCounted raises and lowers an int owned by the test, so a
 * leaked or early deleted object shows as a wrong count. That int must outlive every TCounted that
 * refers to it.
 */
#include "u_BwException.h"

#include <gtest/gtest.h>

namespace {

class TCounted : public TBwObject {
public:
    explicit TCounted(int &alive) : Alive(alive) { ++Alive; }
    ~TCounted() override { --Alive; }
    int &Alive;
};

TEST(Exceptions, CarryTheirMessages)
{
    EXPECT_STREQ(ECollectionIndexOutOfRange(-1).what(), "Collection index out of range (-1)");
    EXPECT_STREQ(ECollectionOverflow().what(), "Collection overflow");
    EXPECT_STREQ(EBrimwellException("File %s, line %d", {"a.txt", 3}).what(), "File a.txt, line 3");
    EXPECT_STREQ(EFOpenError("x.txt").what(), "Cannot open file x.txt");
    EXPECT_STREQ(EFCreateError("x.txt").what(), "Cannot create file x.txt");
    EXPECT_STREQ(EReadError("x.txt").what(), "Cannot read file x.txt");
    EXPECT_STREQ(EWriteError("x.txt").what(), "Cannot write file x.txt");
}

TEST(Exceptions, AssertionNamesTheSourceFileAndLine)
{
    // The line of the assertion, wherever a layout puts the lines after it.
    const int line = __LINE__ + 2;
    try {
        BW_ASSERT(1 + 1 == 3);
        // Reached only if the false condition raised nothing; otherwise the test would pass
        // without checking a message.
        FAIL();
    } catch (const EAssertionFailed &e) {
        EXPECT_EQ(std::string(e.what()),
                  "Assertion failure (u_BwException_test.cpp, line " + std::to_string(line) + ")");
    }
}

TEST(Exceptions, AttachedObjectsLiveAsLongAsTheError)
{
    int alive = 0;
    {
        EBrimwellException error("with objects");
        EXPECT_EQ(error.AttachedObjects(), nullptr);
        error.Attach(new TCounted(alive));
        error.Attach(new TCounted(alive));
        // The copy shares the attached objects: the count stays 2, not 4, and falls to 0 once both
        // errors are gone.
        EBrimwellException copy = error;
        EXPECT_EQ(copy.AttachedObjects()->size(), 2u);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
    TObjectList *none = nullptr;
    FreeObjectList(none);
    auto *list = new TObjectList{new TCounted(alive)};
    FreeObjectList(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(alive, 0);
}

} // namespace
