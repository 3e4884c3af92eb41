/*
 * Tests the record lists: how each counted kind writes and reads its element count, how uncounted
 * lists use a terminator element, what happens when data runs out or an element cannot be built,
 * deep copies, and the owning and non-owning CObjectList. Each list is built on a fixture document
 * whose sink records the codes reported, so tests check both the results and how often each code
 * was raised.
 */
#include <gtest/gtest.h>

#include "ColorItem.h"
#include "Document.h"
#include "RecordingSink.h"
#include "SWFItems.h"
#include "TestBytes.h"

namespace {

// Lists report through the sink of the document that owns them.
struct ListFixture : ::testing::Test {
    // Installing the sink in the constructor means every list made in a test reports into it.
    ListFixture() { document.m_pMessages = &sink; }
    RecordingSink sink;
    CSWF document;
};

using RecordLists = ListFixture;

TEST_F(RecordLists, ByteWordCountsByStyle) {
    struct Case {
        uint8_t style;
        int elements;
        bool writes;
        Bytes count;
    };
    // Example: 300 is 0x012C, so style 3 writes the escape 0xFF and then 0x2C 0x01, low byte
    // first; 255 needs the escape too, while 254 fits in one byte.
    const Case cases[] = {
        {3, 300, true, {0xFF, 0x2C, 0x01}},
        {3, 254, true, {0xFE}},
        {3, 255, true, {0xFF, 0xFF, 0x00}},
        {1, 255, true, {0xFF}},
        {1, 300, false, {}},  // never written wrapped to 0x2C
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elements);
        CSWFItemsByteWordCount list(&document, c.style);
        // Add(0) appends default elements; only their number matters for the count.
        for (int i = 0; i < c.elements; ++i) list.Add(0);
        CSWFStream out;
        EXPECT_EQ(list.WriteSWF(&out), c.writes);
        if (c.writes) {
            EXPECT_EQ(Contents(out), c.count);
        }
    }
    // At least one refused write, the style 1 list of 300, is reported under 0x8019.
    EXPECT_GE(sink.Count(0x8019), 1);

    // 0xFF escapes to a 16-bit count except in style 1, where it is the count.
    CSWFStream in;
    // In style 3 the escape reads 0x0002 as the count, and the six bytes after it make two colours
    // of three bytes each.
    Fill(in, {0xFF, 0x02, 0x00, 1, 2, 3, 4, 5, 6});
    CSWFItemsByteWordCount wide(&document, 3);
    wide.m_ItemClassID = ClassId::CColorItem;
    ASSERT_TRUE(wide.ReadSWF(&in));
    EXPECT_EQ(wide.GetSize(), 2);
    in.SetPosition(0);
    CSWFItemsByteWordCount narrow(&document, 1);
    narrow.m_ItemClassID = ClassId::CColorItem;
    // In style 1 the same first byte is a count of 255, so 0x02, 0x00 and 1 become the first
    // colour, and the data runs out long before the last.
    EXPECT_FALSE(narrow.ReadSWF(&in));  // 255 colours asked, data for 2
    // The first colour's red is 0x02, the byte that the wide list read as part of its count.
    EXPECT_EQ(static_cast<CColorItem*>(narrow.GetAt(0))->m_Red, 0x02);
}

TEST_F(RecordLists, OtherCountKindsRefuseWhatDoesNotFit) {
    CSWFItemsByteCount bytes(&document);
    CSWFItemsWordCount words(&document);
    for (int i = 0; i < 256; ++i) bytes.Add(0);
    // 256 and 65536 are each one past the largest count that a byte or a 16-bit word can hold.
    for (int i = 0; i < 65536; ++i) words.Add(0);
    CSWFStream out;
    EXPECT_FALSE(bytes.WriteSWF(&out));
    EXPECT_FALSE(words.WriteSWF(&out));

    CSWFItemsEncodedU32Count encoded(&document);
    for (int i = 0; i < 200; ++i) encoded.Add(0);
    CSWFStream e;
    ASSERT_TRUE(encoded.WriteSWF(&e));
    // 200 is 0x48 plus 128: its low seven bits with the continuation bit set give 0xC8, and 200 >>
    // 7 gives 0x01.
    EXPECT_EQ(Contents(e), (Bytes{0xC8, 0x01}));
}

TEST_F(RecordLists, UncountedListFromEmptyStreamGetsATerminator) {
    CSWFStream empty;
    CSWFItemsUnCountable list(&document);
    list.m_ItemClassID = ClassId::CColorItem;
    // An empty stream still reads as success with no elements.
    EXPECT_TRUE(list.ReadSWF(&empty));
    EXPECT_EQ(list.GetSize(), 0);
    ASSERT_NE(list.GetLastItem(), nullptr);
    EXPECT_TRUE(list.GetLastItem()->IsEmpty() || list.GetLastItem()->GetClassID() == ClassId::CColorItem);
    // 0x8008 is the code whose text is "Cant read tag" in the message tests.
    EXPECT_EQ(sink.Count(0x8018), 1);
    EXPECT_EQ(sink.Count(0x8008), 1);
    // A depth of 0 after the read shows the sink is back at the depth it started from.
    EXPECT_EQ(sink.m_Depth, 0);
}

TEST_F(RecordLists, UncountedListStopsWhenAnElementConsumesNothing) {
    // Plain items read nothing and are never empty: without the stop this
    // loop would never end.
    CSWFStream in;
    Fill(in, {1, 2, 3});
    CSWFItemsUnCountable list(&document);
    // No item class is set, so the list uses its default elements.
    EXPECT_TRUE(list.ReadSWF(&in));
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_NE(list.GetLastItem(), nullptr);
}

TEST_F(RecordLists, CountedListShortOfDataKeepsWhatWasRead) {
    CSWFStream in;
    Fill(in, {1, 2, 3, 4, 5, 6});
    CSWFItemsDefineCountable list(&document);
    list.m_ItemClassID = ClassId::CColorItem;
    list.SetCount(3);
    EXPECT_FALSE(list.ReadSWF(&in));
    // Six bytes hold two three-byte colours, so the third colour is short and the read fails.
    EXPECT_GE(list.GetSize(), 2);
    // The second colour starts at the fourth byte, whose value is 4.
    EXPECT_EQ(static_cast<CColorItem*>(list.GetAt(1))->m_Red, 4);
    EXPECT_EQ(sink.Count(0x8002), 1);
    EXPECT_EQ(sink.m_Depth, 0);
    // The count of the parent record is the number held, not the one asked.
    EXPECT_EQ(list.GetCount(), static_cast<uint32_t>(list.GetSize()));
}

TEST_F(RecordLists, ElementsThatCannotBeCreatedAreNeverAppended) {
    CSWFStream in;
    Fill(in, {3, 0, 1, 2});
    CSWFItemsWordCount counted(&document);
    counted.m_ItemClassID = ClassId::CNumber;  // abstract: the factory refuses it
    // A 16-bit count of 3 asks for elements that cannot be made, so the read fails with nothing
    // appended.
    EXPECT_FALSE(counted.ReadSWF(&in));
    EXPECT_EQ(counted.GetSize(), 0);
    EXPECT_EQ(sink.Count(0x8017), 1);

    in.SetPosition(0);
    CSWFItemsUnCountable uncounted(&document);
    uncounted.m_ItemClassID = ClassId::CNumber;
    // The uncounted list ends its read without failing and reports 0x8008, as it does for an empty
    // stream.
    EXPECT_TRUE(uncounted.ReadSWF(&in));
    EXPECT_EQ(uncounted.GetSize(), 0);
    EXPECT_EQ(sink.Count(0x8008), 1);
}

TEST_F(RecordLists, WritingAppendsATerminatorAndStopsAtAFailure) {
    CSWFItemsUnCountable list(&document);
    list.m_ItemClassID = ClassId::CColorItem;
    list.Add(0);
    CSWFStream out;
    ASSERT_TRUE(list.WriteSWF(&out));
    EXPECT_EQ(out.GetSize(), 6u);  // the element and an empty element as terminator

    // A view cannot grow: the first element that does not fit ends the write.
    uint8_t room[2];
    CSWFStream view;
    // The view wraps two stack bytes, too few for a three-byte colour.
    view.Assign(room, 2);
    EXPECT_FALSE(list.WriteSWF(&view));
    EXPECT_EQ(sink.Count(0x8019), 1);
}

TEST_F(RecordLists, CopiesAreDeepAndKeepTheTerminator) {
    CSWFStream in;
    Fill(in, {5, 0, 7, 0});
    CSWFItemsUnCountable list(&document);
    list.m_ItemClassID = ClassId::CColorItem;
    list.Add(0);
    static_cast<CColorItem*>(list.GetAt(0))->m_Red = 9;
    CColorItem terminator;
    // The terminator is set by pointer to a stack colour, and the copy must end up with a
    // different object.
    list.SetLastItem(&terminator);

    CSWFObject* copy = nullptr;
    // Copying with style 3 restyles the copied elements, as checked below.
    list.MakeCopy(&document, 3, copy);
    std::unique_ptr<CSWFObject> owned(copy);
    auto* copied = static_cast<CSWFItemsUnCountable*>(copy);
    ASSERT_EQ(copied->GetSize(), 1);
    EXPECT_NE(copied->GetAt(0), list.GetAt(0));
    EXPECT_EQ(static_cast<CColorItem*>(copied->GetAt(0))->m_Red, 9);
    EXPECT_EQ(copied->GetAt(0)->m_Style, 3);
    ASSERT_NE(copied->GetLastItem(), nullptr);
    EXPECT_NE(copied->GetLastItem(), list.GetLastItem());
}

TEST(ObjectList, OwningAndNonOwning) {
    auto* a = new CSWFItem;
    auto* b = new CSWFItem;
    {
        CObjectList refs(false);
        // AddObject returns the index of the new element.
        EXPECT_EQ(refs.AddObject(a), 0);
        EXPECT_EQ(refs.AddObject(b), 1);
        // Out-of-range indexes give nullptr rather than failing.
        EXPECT_EQ(refs.GetItem(-1), nullptr);
        EXPECT_EQ(refs.GetItem(2), nullptr);
        EXPECT_EQ(refs.IndexOf(nullptr), -1);
        // With two elements, moving index 0 to index 1 puts b first.
        refs.MoveItem(0, 1);
        EXPECT_EQ(refs.GetItem(0), b);
        EXPECT_FALSE(refs.InsertObject(0, nullptr));
        EXPECT_FALSE(refs.DeleteObject(-1));
        refs.ClearList();  // a non-owning list leaves its objects alive
    }
    CObjectList owner(true);
    owner.AddObject(a);
    owner.AddObject(b);
    // The owning list deletes a when it is removed and deletes b when the list goes out of scope.
    EXPECT_TRUE(owner.DeleteObject(0));  // ASan would report a leak or a double free
    EXPECT_EQ(owner.GetSize(), 1);
}

}  // namespace
