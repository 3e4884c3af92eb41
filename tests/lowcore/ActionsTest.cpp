#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "ActionTags.h"
#include "ActionsItem.h"
#include "ActionsWithOperands.h"
#include "BlockActions.h"
#include "Document.h"
#include "RecordingSink.h"
#include "TagBytes.h"
#include "TestBytes.h"

namespace {

// One action record: the code, and for codes from 0x80 on the length and the body.
Bytes Rec(uint8_t code, const Bytes& body = {}) {
    if (code < 0x80) return {code};
    Bytes record = {code, uint8_t(body.size()), uint8_t(body.size() >> 8)};
    record.insert(record.end(), body.begin(), body.end());
    return record;
}

Bytes Word(int value) { return {uint8_t(value), uint8_t(unsigned(value) >> 8)}; }
Bytes Jump(int offset) { return Rec(0x99, Word(offset)); }
Bytes If(int offset) { return Rec(0x9D, Word(offset)); }
const Bytes kPlay = {0x06};
const Bytes kStop = {0x07};
const Bytes kEnd = {0x00};
const Bytes kGoToFrame1 = Rec(0x81, {0x01, 0x00});  // 5 bytes

struct ActionsFixture : ::testing::Test {
    ActionsFixture() : document(nullptr, NoItemStyle, true) { document.m_pMessages = &sink; }

    CActionsItem& Read(const Bytes& bytes) {
        Fill(input, bytes);
        input.m_pMessages = &sink;
        list = std::make_unique<CActionsItem>(&document);
        EXPECT_TRUE(list->ReadSWF(&input));
        return *list;
    }
    Bytes Write(CActionsItem& actions, bool expected = true) {
        CSWFStream out;
        out.m_pMessages = &sink;
        EXPECT_EQ(actions.WriteSWF(&out), expected);
        return Contents(out);
    }
    template <class T>
    T* At(int index) {
        return static_cast<T*>(list->GetAt(index));
    }
    int Id(int index) { return list->GetAt(index)->GetClassID(); }

    RecordingSink sink;
    CSWF document;
    CSWFStream input;
    std::unique_ptr<CActionsItem> list;
};

using Actions = ActionsFixture;

TEST_F(Actions, EndAloneIsAnEmptyScript) {
    Read(kEnd);
    EXPECT_EQ(list->GetSize(), 0);
    ASSERT_NE(list->GetLastItem(), nullptr);
    EXPECT_EQ(list->GetLastItem()->GetClassID(), ClassId::CEndAction);
    EXPECT_EQ(Write(*list), kEnd);
    EXPECT_TRUE(sink.messages.empty());
}

// Every code below 0x80 has no body: known codes become their classes,
// the others unknown actions; all are written back as the code byte.
TEST_F(Actions, CodesWithoutBodyRoundTrip) {
    for (int code = 1; code < 0x80; ++code) {
        SCOPED_TRACE(code);
        sink.messages.clear();
        Read({uint8_t(code), 0x00});
        ASSERT_EQ(list->GetSize(), 1);
        const int expected = CActionsItem::GetActionClass(uint8_t(code));
        EXPECT_EQ(Id(0), expected);
        EXPECT_EQ(At<CAction>(0)->m_Code, code);
        EXPECT_EQ(sink.Count(MessageCode::UnknownAction), expected == ClassId::CUnKnownAction ? 1 : 0);
        EXPECT_EQ(Write(*list), Bytes({uint8_t(code), 0x00}));
    }
    EXPECT_EQ(CActionsItem::GetActionClass(0x06), ClassId::CPlayAction);
    EXPECT_EQ(CActionsItem::GetActionClass(0x7F), ClassId::CUnKnownAction);
    EXPECT_EQ(CActionsItem::GetActionClass(0xA0), ClassId::CUnKnownAction);
    EXPECT_EQ(CActionsItem::GetActionClass(0x9E), ClassId::CCallAction);
}

// Records with operands come back byte for byte in the class of their code.
TEST_F(Actions, OperandRecordsRoundTrip) {
    struct Case {
        Bytes record;
        int classId;
    };
    const Case cases[] = {
        {kGoToFrame1, ClassId::CGoToFrameAction},
        {Rec(0x83, {'u', 0, 't', 0}), ClassId::CGetURLAction},
        {Rec(0x87, {0x03}), ClassId::CStoreRegister2Action},
        {Rec(0x88, {0x02, 0x00, 'a', 0, 'b', 0}), ClassId::CConstantPoolAction},
        {Rec(0x88, {0x01, 0x00, 'a', 0, 0xFF, 0xFF}), ClassId::CConstantPoolAction},  // bytes after the pool
        {Rec(0x8A, {0x10, 0x00, 0x02}), ClassId::CWaitForFrameAction},
        {Rec(0x8B, {'t', 0}), ClassId::CSetTargetAction},
        {Rec(0x8C, {'l', 'a', 0}), ClassId::CGoToLabelAction},
        {Rec(0x8D, {0x07}), ClassId::CWaitForFrame2Action},
        {Rec(0x9A, {0xFF}), ClassId::CGetURL2Action},
        {Rec(0x9E), ClassId::CCallAction},
        {Rec(0x9F, {0x03, 0x10, 0x00}), ClassId::CGoToFrame2Action},  // scene bias and play
        {Rec(0x9F, {0x01}), ClassId::CGoToFrame2Action},
        {Rec(0x8E, {'f', 0, 0x02, 0x00, 0x04, 0x2A, 0x01, 0x01, 'a', 0, 0x02, 'b', 0, 0x00, 0x00}),
         ClassId::CDefineFunction2Action},
        {Rec(0x9B, {'g', 0, 0x02, 0x00, 'x', 0, 'y', 0, 0x00, 0x00}), ClassId::CDefineFunctionAction},
        {Rec(0x8F, {0x04, 0, 0, 0, 0, 0, 0, 0x02}), ClassId::CTryAction},  // catch in a register
        {Rec(0x8F, {0x03, 0, 0, 0, 0, 0, 0, 'e', 0}), ClassId::CTryAction},
        {Rec(0x94, {0x00, 0x00}), ClassId::CWithAction},
        {Rec(0x96, {0x00, 'h',  0, 0x02, 0x03, 0x04, 0x01, 0x05, 0x01, 0x06, 0,    0,    0xF0, 0x3F, 0,    0,   0,
                    0,    0x07, 1, 2,    3,    4,    0x08, 0x05, 0x09, 0x05, 0x00, 0x01, 0x00, 0x00, 0xC0, 0x7F}),
         ClassId::CPushAction},
        {Jump(0), ClassId::CJumpAction},
        {If(0), ClassId::CIfAction},
        {Rec(0xA5, {1, 2, 3}), ClassId::CUnKnownAction},
        {Rec(0xC0), ClassId::CUnKnownAction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.record));
        sink.messages.clear();
        const Bytes script = Cat({c.record, kEnd});
        Read(script);
        ASSERT_EQ(list->GetSize(), 1);
        EXPECT_EQ(Id(0), c.classId);
        EXPECT_EQ(Write(*list), script);
        for (const auto& m : sink.messages) EXPECT_EQ(m.code, MessageCode::UnknownAction);
    }
}

TEST_F(Actions, OperandFieldsAreRead) {
    Read(Cat({Rec(0x8E, {'f', 0, 0x01, 0x00, 0x04, 0x81, 0x01, 0x03, 'a', 0, 0x0B, 0x00}),
              Rec(0x8F, {0x07, 1, 0, 2, 0, 3, 0, 0x09}), kPlay, kPlay, kPlay, kPlay, kPlay, kPlay, kPlay, kPlay, kPlay,
              kPlay, kEnd}));
    const auto* function = At<CDefineFunction2Action>(0);
    EXPECT_EQ(function->m_pName->GetText(), "f");
    EXPECT_EQ(function->m_NumParams, 1);
    EXPECT_EQ(function->m_RegisterCount, 4);
    EXPECT_TRUE(function->m_PreloadParentFlag);
    EXPECT_TRUE(function->m_PreloadThisFlag);
    EXPECT_FALSE(function->m_PreloadRootFlag);
    EXPECT_TRUE(function->m_PreloadGlobalFlag);
    ASSERT_EQ(function->m_pParams->GetCount(), 1u);
    const auto* param = static_cast<const CRegisterParam*>(function->m_pParams->GetAt(0));
    EXPECT_EQ(param->m_Register, 3);
    EXPECT_EQ(param->m_pTrmString->GetText(), "a");
    EXPECT_EQ(function->m_CodeSize, 11);
    EXPECT_EQ(function->m_CodeSizeIndex, 2);
    const auto* block = At<CTryAction>(1);
    EXPECT_TRUE(block->m_CatchInRegisterFlag && block->m_FinallyBlockFlag && block->m_CatchBlockFlag);
    EXPECT_EQ(block->m_TrySize, 1);
    EXPECT_EQ(block->m_CatchSize, 2);
    EXPECT_EQ(block->m_FinallySize, 3);
    EXPECT_EQ(block->m_CatchRegister, 9);
    EXPECT_EQ(block->m_TrySizeIndex, 3);
    EXPECT_EQ(block->m_CatchSizeIndex, 5);
    EXPECT_EQ(block->m_FinallySizeIndex, 8);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Actions, ReservedBitsAreReportedAndKept) {
    const Bytes script =
        Cat({Rec(0x9F, {0xFC}), Rec(0x8F, {0xF8, 0, 0, 0, 0, 0, 0, 0}), Rec(0x8E, {0, 0, 0, 0, 0, 0xFE, 0, 0}), kEnd});
    Read(script);
    EXPECT_EQ(sink.Count(MessageCode::InvalidReserved), 3);
    EXPECT_EQ(At<CGoToFrame2Action>(0)->m_Reserved, 0x3Fu);
    EXPECT_EQ(Write(*list), script);
}

TEST_F(Actions, WritersFollowTheirFlagsAndLists) {
    Read(Cat({Rec(0x9F, {0x00}), Rec(0x8E, {0, 0, 0, 0, 0, 0, 0, 0}), kEnd}));
    At<CGoToFrame2Action>(0)->m_SceneBias = 7;  // without its flag: not written
    auto* function = At<CDefineFunction2Action>(1);
    function->m_pParams->Add(0);
    static_cast<CRegisterParam*>(function->m_pParams->GetAt(0))->m_pTrmString->SetText("p");
    EXPECT_EQ(Write(*list), Cat({Rec(0x9F, {0x00}), Rec(0x8E, {0, 0x01, 0x00, 0, 0, 0, 0x00, 'p', 0, 0, 0}), kEnd}));
}

TEST_F(Actions, SurplusBodyBytesAreReportedAndDropped) {
    // A Call with a body, and a GoToFrame one byte too long that a Jump
    // crosses: the Jump is recomputed one byte shorter.
    Read(Cat({Jump(6), Rec(0x81, {0x01, 0x00, 0xEE}), Rec(0x9E, {0xAA, 0xBB}), kEnd}));
    ASSERT_EQ(sink.Count(MessageCode::RestTooLarge), 2);
    EXPECT_EQ(sink.messages[0].value, 1);
    EXPECT_EQ(sink.messages[1].value, 2);
    EXPECT_EQ(sink.messages[0].level, MessageLevel::Warning);
    EXPECT_EQ(At<CJumpAction>(0)->m_BranchIndex, 2u);
    EXPECT_EQ(Write(*list), Cat({Jump(5), kGoToFrame1, Rec(0x9E), kEnd}));
}

// Each case reads [Play][branch][Play][End]: the branch is action 1, the
// End record index 3; `offset` counts from the end of the 5-byte branch.
TEST_F(Actions, BranchOffsetsBecomeIndices) {
    struct Case {
        int offset;
        uint32_t index;
        bool valid;
    };
    const Case cases[] = {
        {0, 2, true},    // the next action
        {1, 3, true},    // the start of the End record
        {2, 0, false},   // beyond the End record
        {-5, 1, true},   // its own start
        {-1, 1, false},  // inside its own record
        {-6, 0, true},   // the first action
        {-7, 0, false},  // before the script
        {-3, 1, false},
    };
    for (const auto& c : cases) {
        for (const uint8_t code : {uint8_t(0x99), uint8_t(0x9D)}) {
            SCOPED_TRACE(::testing::Message() << "offset " << c.offset << " code " << int(code));
            sink.messages.clear();
            const Bytes script = Cat({kPlay, Rec(code, Word(c.offset)), kPlay, kEnd});
            Read(script);
            ASSERT_EQ(list->GetSize(), 3);
            const auto* branch = At<CBranchAction>(1);
            EXPECT_EQ(branch->m_BranchOffset, c.offset);
            EXPECT_EQ(branch->m_BranchIndexValid, c.valid);
            if (c.valid) {
                EXPECT_EQ(branch->m_BranchIndex, c.index);
            }
            const RecordedMessage* report = sink.Find(MessageCode::BranchOffset);
            EXPECT_EQ(report != nullptr, !c.valid);
            if (report != nullptr) {
                EXPECT_EQ(report->value, code);
                EXPECT_EQ(report->level, MessageLevel::Warning);
            }
            EXPECT_EQ(Write(*list), script);
        }
    }
}

TEST_F(Actions, ConversionsFollowTheRecordSizes) {
    Read(Cat({kPlay, kGoToFrame1, Jump(-11), kStop, kEnd}));  // starts 0, 1, 6, 11, 12
    EXPECT_EQ(list->GetBranchOffset(2, 0), -11);
    EXPECT_EQ(list->GetBranchOffset(2, 2), -5);
    EXPECT_EQ(list->GetBranchOffset(2, 3), 0);
    EXPECT_EQ(list->GetBranchOffset(2, 4), 1);
    EXPECT_EQ(list->GetBranchOffset(0, 4), 11);
    EXPECT_EQ(list->GetIndexOffset(2, -11), 0);
    EXPECT_EQ(list->GetIndexOffset(2, -8), 1);  // inside GoToFrame: the record holding the byte
    EXPECT_EQ(list->GetIndexOffset(2, -12), 0);
    EXPECT_EQ(list->GetIndexOffset(0, 2), 2);  // inside GoToFrame: the next boundary
    EXPECT_EQ(list->GetIndexOffset(0, 11), 4);
    EXPECT_EQ(list->GetIndexOffset(0, 12), 0);  // beyond the End record
    // Indices outside the table neither crash nor convert.
    EXPECT_EQ(list->GetBranchOffset(2, 9), 0);
    EXPECT_EQ(list->GetBranchOffset(-1, 0), 0);
    EXPECT_EQ(list->GetIndexOffset(9, 0), 0);
    EXPECT_EQ(list->GetIndexOffset(0, 1L << 62), 0);
    EXPECT_EQ(list->GetIndexOffset(4, -(1L << 62)), 0);
}

TEST_F(Actions, JumpFollowsItsTargetWhenAnActionBetweenIsResized) {
    Read(Cat({Jump(5), kGoToFrame1, kPlay, kEnd}));
    EXPECT_EQ(At<CJumpAction>(0)->m_BranchIndex, 2u);
    auto* url = new CGetURLAction(&document);
    url->m_Code = 0x83;
    url->m_pURL->SetText("abc");
    list->m_pItems->SetItem(1, url);  // 8 bytes instead of 5
    EXPECT_EQ(Write(*list), Cat({Jump(8), Rec(0x83, {'a', 'b', 'c', 0, 0}), kPlay, kEnd}));
}

TEST_F(Actions, BackwardBranchFollowsItsTarget) {
    Read(Cat({kPlay, kGoToFrame1, If(-11), kEnd}));
    EXPECT_EQ(At<CIfAction>(2)->m_BranchIndex, 0u);
    list->m_pItems->SetItem(1, new CAction(&document));
    At<CAction>(1)->m_Code = 0x07;
    EXPECT_EQ(Write(*list), Cat({kPlay, kStop, If(-7), kEnd}));
}

TEST_F(Actions, BlockSizesFollowTheirBlocks) {
    // Try with a 1-byte try block, a 1-byte catch block and no finally;
    // With over 1 byte; a function whose body runs to the End record.
    Read(Cat({Rec(0x8F, {0x01, 1, 0, 1, 0, 0, 0, 0}), kPlay, kStop, Rec(0x94, {1, 0}), kPlay,
              Rec(0x9B, {'f', 0, 0, 0, 2, 0}), kPlay, kStop, kEnd}));
    const auto* block = At<CTryAction>(0);
    EXPECT_EQ(block->m_TrySizeIndex, 2);
    EXPECT_EQ(block->m_CatchSizeIndex, 3);
    EXPECT_EQ(block->m_FinallySizeIndex, 3);
    EXPECT_EQ(At<CWithAction>(3)->m_BlockSizeIndex, 5);
    EXPECT_EQ(At<CDefineFunctionAction>(5)->m_CodeSizeIndex, 8);
    EXPECT_TRUE(sink.messages.empty());
    // Both blocks grow to 5 bytes.
    list->m_pItems->SetItem(1, new CGoToFrameAction(&document));
    At<CAction>(1)->m_Code = 0x81;
    list->m_pItems->SetItem(4, new CGoToFrameAction(&document));
    At<CAction>(4)->m_Code = 0x81;
    const Bytes goTo0 = Rec(0x81, {0, 0});
    EXPECT_EQ(Write(*list), Cat({Rec(0x8F, {0x01, 5, 0, 1, 0, 0, 0, 0}), goTo0, kStop, Rec(0x94, {5, 0}), goTo0,
                                 Rec(0x9B, {'f', 0, 0, 0, 2, 0}), kPlay, kStop, kEnd}));
}

TEST_F(Actions, TryWithEmptyBlocks) {
    const Bytes script = Cat({Rec(0x8F, {0x00, 0, 0, 0, 0, 0, 0, 0}), kPlay, kEnd});
    Read(script);
    const auto* block = At<CTryAction>(0);
    EXPECT_EQ(block->m_TrySizeIndex, 1);
    EXPECT_EQ(block->m_CatchSizeIndex, 1);
    EXPECT_EQ(block->m_FinallySizeIndex, 1);
    EXPECT_TRUE(block->m_TrySizeIndexValid && block->m_CatchSizeIndexValid && block->m_FinallySizeIndexValid);
    EXPECT_EQ(Write(*list), script);
}

TEST_F(Actions, WaitForFrameSkipCountsActionsAndStays) {
    Read(Cat({Rec(0x8D, {0x02}), kGoToFrame1, kPlay, kEnd}));
    list->m_pItems->DeleteObject(1);
    EXPECT_EQ(Write(*list), Cat({Rec(0x8D, {0x02}), kPlay, kEnd}));
}

TEST_F(Actions, CopiesKeepTargetsAndFlags) {
    Read(Cat({Jump(5), kGoToFrame1, If(-1), kEnd}));
    CSWFObject* copy = nullptr;
    list->MakeCopy(&document, NoItemStyle, copy);
    std::unique_ptr<CSWFObject> owned(copy);
    auto* actions = static_cast<CActionsItem*>(copy);
    ASSERT_EQ(actions->GetSize(), 3);
    EXPECT_EQ(static_cast<CJumpAction*>(actions->GetAt(0))->m_BranchIndex, 2u);
    EXPECT_FALSE(static_cast<CIfAction*>(actions->GetAt(2))->m_BranchIndexValid);
    EXPECT_EQ(Write(*actions), Write(*list));
}

TEST_F(Actions, UnknownCodesKeepTheirBodies) {
    const Bytes script = Cat({Rec(0xA5, {1, 2, 3}), {0x7F}, Rec(0xC0), kEnd});
    Read(script);
    ASSERT_EQ(list->GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Id(i), ClassId::CUnKnownAction);
    EXPECT_EQ(sink.Count(MessageCode::UnknownAction), 3);
    EXPECT_EQ(sink.Find(MessageCode::UnknownAction)->value, 0xA5);
    EXPECT_EQ(Write(*list), script);
}

TEST_F(Actions, DamagedScriptsEndAtTheDamage) {
    struct Case {
        Bytes script;
        Bytes written;
    };
    const Case cases[] = {
        {kPlay, Cat({kPlay, kEnd})},                                         // no End
        {Cat({kPlay, {0x96, 0x0A, 0x00, 0x00, 0x61}}), Cat({kPlay, kEnd})},  // length beyond the data
        {Cat({kPlay, {0x96, 0x0A}}), Cat({kPlay, kEnd})},                    // length cut
        {{}, kEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.script));
        Read(c.script);
        ASSERT_NE(list->GetLastItem(), nullptr);
        EXPECT_TRUE(list->GetLastItem()->IsEmpty());
        EXPECT_EQ(Write(*list), c.written);
    }
}

// Records whose operands cannot be read whole are kept as they were, in
// their place, and the list goes on after them.
TEST_F(Actions, ActionsThatCannotBeReadAreKeptAsBytes) {
    const Bytes script = Cat({Rec(0x81, {0x05}),                                  // frame cut
                              Rec(0x8F, {0x00, 0x09}),                            // Try cut inside its sizes
                              Rec(0x96, {0x01, 0x00}),                            // float cut
                              Rec(0x96, {0x00, 'a', 'b'}),                        // string without its end
                              Rec(0x88, {0x03, 0x00, 'a', 0, 'b', 0}),            // fewer strings than counted
                              Rec(0x8E, {0, 0x02, 0x00, 0, 0, 0, 0x01, 'a', 0}),  // fewer parameters
                              kPlay, kEnd});
    Read(script);
    ASSERT_EQ(list->GetSize(), 7);
    const uint8_t codes[] = {0x81, 0x8F, 0x96, 0x96, 0x88, 0x8E};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Id(i), ClassId::CUnKnownAction);
        EXPECT_EQ(At<CAction>(i)->m_Code, codes[i]);
    }
    EXPECT_EQ(Id(6), ClassId::CPlayAction);
    EXPECT_EQ(sink.Count(MessageCode::UnknownAction), 0);
    EXPECT_EQ(sink.Count(MessageCode::CantReadTag), 0);
    EXPECT_GE(sink.Count(MessageCode::CantRead), 6);
    EXPECT_EQ(Write(*list), script);
}

// A string operand whose record ends before it would read as empty and be
// written one byte longer, moving every branch that crosses the record: such
// records are kept as bytes. Empty strings that are there stay typed.
TEST_F(Actions, StringOperandsMissingFromTheRecordAreKeptAsBytes) {
    const Bytes script = Cat({Rec(0x83),                                  // GetURL without strings
                              Rec(0x83, {'u', 0}),                        // GetURL without target
                              Rec(0x8B),                                  // SetTarget without name
                              Rec(0x8C),                                  // GoToLabel without label
                              Rec(0x8F, {0x00, 0, 0, 0, 0, 0, 0}),        // Try without catch name
                              Rec(0x96, {0x00}),                          // Push: string type, no string
                              Rec(0x83, {0, 0}), Rec(0x8B, {0}), kEnd});  // empty strings present
    Read(script);
    ASSERT_EQ(list->GetSize(), 8);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Id(i), ClassId::CUnKnownAction) << i;
    EXPECT_EQ(Id(6), ClassId::CGetURLAction);
    EXPECT_EQ(Id(7), ClassId::CSetTargetAction);
    EXPECT_EQ(Write(*list), script);
}

// With a branch kept as read, every record keeps its read size, so
// the kept offset still reaches the same byte; the copy does the same.
TEST_F(Actions, BranchesKeptAsReadKeepEveryRecordSize) {
    const Bytes script = Cat({Jump(3), Rec(0x81, {0x01, 0x00, 0xEE}), Rec(0x9E, {0xAA}), kPlay, kEnd});
    Read(script);
    EXPECT_FALSE(At<CJumpAction>(0)->m_BranchIndexValid);
    EXPECT_EQ(Write(*list), script);
    CSWFObject* copy = nullptr;
    list->MakeCopy(&document, NoItemStyle, copy);
    std::unique_ptr<CSWFObject> owned(copy);
    EXPECT_EQ(Write(*static_cast<CActionsItem*>(copy)), script);
}

// An index beyond the End record is not used: the stored offset is
// written and reported.
TEST_F(Actions, TargetOutsideTheListIsWrittenAsStored) {
    CActionsItem actions(&document);
    actions.Add(0x06);
    auto* jump = static_cast<CJumpAction*>(actions.GetAt(actions.Add(0x99)));
    jump->m_BranchIndex = 7;
    jump->m_BranchOffset = -3;
    EXPECT_EQ(Write(actions), Cat({kPlay, Jump(-3), kEnd}));
    ASSERT_NE(sink.Find(MessageCode::BranchOffset), nullptr);
    EXPECT_EQ(sink.Find(MessageCode::BranchOffset)->value, 0x99);
    // A built branch aimed at the End record.
    jump->m_BranchIndex = 2;
    EXPECT_EQ(Write(actions), Cat({kPlay, Jump(0), kEnd}));
}

// Counted string lists whose body runs out fail and hold only the
// strings that were there.
TEST_F(Actions, CountedStringsStopWhereTheBodyEnds) {
    CSWFStream body;
    body.m_pMessages = &sink;
    CConstantPoolAction pool(&document);
    Fill(body, {0x03, 0x00, 'a', 0, 'b', 0});
    EXPECT_FALSE(pool.ReadSWF(&body));
    ASSERT_EQ(pool.m_pConstantPool->GetSize(), 2);
    EXPECT_EQ(static_cast<const C0TrmStringItem*>(pool.m_pConstantPool->GetAt(1))->GetText(), "b");
    EXPECT_EQ(sink.Count(MessageCode::ReadPastEnd), 1);

    CDefineFunctionAction function(&document);
    Fill(body, {'f', 0, 0x02, 0x00, 'x', 0});
    EXPECT_FALSE(function.ReadSWF(&body));
    EXPECT_EQ(function.m_pParams->GetSize(), 1);

    CDefineFunction2Action function2(&document);
    Fill(body, {0, 0x02, 0x00, 0, 0, 0, 0x01, 'a', 0});
    EXPECT_FALSE(function2.ReadSWF(&body));
    EXPECT_EQ(function2.m_pParams->GetSize(), 1);
}

// A value of unknown type and everything after it are kept as bytes.
TEST_F(Actions, PushKeepsValuesOfUnknownType) {
    const Bytes script = Cat({Rec(0x96, {0x07, 1, 0, 0, 0, 0x0C, 0xFF, 0xFF}), kEnd});
    Read(script);
    ASSERT_EQ(Id(0), ClassId::CPushAction);
    const auto* values = At<CPushAction>(0)->m_pData;
    ASSERT_EQ(values->GetSize(), 2);
    EXPECT_EQ(values->GetAt(0)->GetClassID(), ClassId::CPOU32);
    EXPECT_EQ(values->GetAt(1)->GetClassID(), ClassId::CDumpItem);
    ASSERT_NE(sink.Find(MessageCode::RestTooLarge), nullptr);
    EXPECT_EQ(sink.Find(MessageCode::RestTooLarge)->value, 3);
    EXPECT_EQ(Write(*list), script);
}

// What does not fit its field fails the write instead of wrapping.
TEST_F(Actions, ValuesBeyondTheirFieldsFailTheWrite) {
    auto pushString = [this](CActionsItem& actions, size_t length) {
        auto* push = static_cast<CPushAction*>(actions.GetAt(actions.Add(0x96)));
        auto* text = new CPOString(&document);
        text->SetText(std::string(length, 'a'));
        push->m_pData->Append(text);
    };
    {
        SCOPED_TRACE("jump beyond 32767 bytes");
        CActionsItem actions(&document);
        static_cast<CJumpAction*>(actions.GetAt(actions.Add(0x99)))->m_BranchIndex = 2;
        pushString(actions, 40000);
        sink.messages.clear();
        Write(actions, false);
        EXPECT_EQ(sink.Count(MessageCode::CantWrite), 1);
    }
    {
        SCOPED_TRACE("block beyond 65535 bytes");
        CActionsItem actions(&document);
        static_cast<CWithAction*>(actions.GetAt(actions.Add(0x94)))->m_BlockSizeIndex = 3;
        pushString(actions, 40000);
        pushString(actions, 40000);
        sink.messages.clear();
        Write(actions, false);
        EXPECT_EQ(sink.Count(MessageCode::CantWrite), 1);
    }
    {
        SCOPED_TRACE("catch block ending before the try block");
        CActionsItem actions(&document);
        auto* block = static_cast<CTryAction*>(actions.GetAt(actions.Add(0x8F)));
        actions.Add(0x06);
        block->m_TrySizeIndex = 2;
        block->m_CatchSizeIndex = 1;
        block->m_FinallySizeIndex = 2;
        sink.messages.clear();
        Write(actions, false);
        EXPECT_EQ(sink.Count(MessageCode::CantWrite), 1);
    }
    {
        SCOPED_TRACE("body beyond 65535 bytes");
        CActionsItem actions(&document);
        pushString(actions, 70000);
        sink.messages.clear();
        Write(actions, false);
        ASSERT_NE(sink.Find(MessageCode::CantWrite), nullptr);
        EXPECT_EQ(sink.Find(MessageCode::CantWrite)->value, 70002);
    }
    {
        SCOPED_TRACE("body behind a code without length");
        CActionsItem actions(&document);
        auto* frame = new CGoToFrameAction(&document);
        frame->m_Code = 0x06;
        actions.Append(frame);
        sink.messages.clear();
        Write(actions, false);
        EXPECT_EQ(sink.Count(MessageCode::CantWrite), 1);
    }
}

struct PushCase {
    uint8_t version;
    Bytes body;
    std::vector<int> classes;
    Bytes written;  // empty: as read
};

TEST_F(Actions, PushValuesByVersion) {
    const PushCase cases[] = {
        {4, {0x01, 0, 0, 0x50, 0x41}, {ClassId::CPopName}, {}},  // 13.0
        {5, {0x01, 0, 0, 0x50, 0x41}, {ClassId::CPOFloat}, {}},
        {4, {0x01, 0, 0, 0x20, 0x40}, {ClassId::CPOFloat}, {}},               // 2.5
        {4, {0x01, 0, 0, 0x80, 0xBF}, {ClassId::CPOFloat}, {}},               // -1.0
        {4, {0x01, 0, 0, 0xB0, 0x41}, {ClassId::CPOFloat}, {}},               // 22.0
        {4, {0x01, 0, 0, 0xC0, 0x7F}, {ClassId::CPOFloat}, {}},               // NaN
        {4, {0x01, 0, 0, 0x80, 0x46}, {ClassId::CPopWthIt}, {}},              // 16384.0
        {4, {0x01, 0, 0, 0x00, 0x80}, {ClassId::CPopX}, {0x01, 0, 0, 0, 0}},  // -0.0
        {4, {0x01, 0, 0, 0xA8, 0x41}, {ClassId::CPopYMouse}, {}},             // 21.0
        {4, {0x01, 0, 0, 0x70, 0x41, 0x00, 'a', 0}, {ClassId::CPopURL, ClassId::CPOString}, {}},
        {6, {0x09, 0x05, 0x00, 0x08, 0x05}, {ClassId::CPODictionaryU16, ClassId::CPODictionaryU8}, {}},
        {6,
         {0x02, 0x03, 0x04, 0x07, 0x05, 0x01},
         {ClassId::CPONull, ClassId::CPONone, ClassId::CPOStoreRegister, ClassId::CPOBoolean},
         {}},
        {6, {0x06, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0x07, 1, 2, 3, 4}, {ClassId::CPODouble, ClassId::CPOU32}, {}},
        {6, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << int(c.version) << " " << ::testing::PrintToString(c.body));
        sink.messages.clear();
        document.m_pHeader->m_Version = c.version;
        Read(Cat({Rec(0x96, c.body), kEnd}));
        ASSERT_EQ(Id(0), ClassId::CPushAction);
        const auto* values = At<CPushAction>(0)->m_pData;
        ASSERT_EQ(values->GetSize(), int(c.classes.size()));
        for (size_t i = 0; i < c.classes.size(); ++i) EXPECT_EQ(values->GetAt(int(i))->GetClassID(), c.classes[i]);
        EXPECT_TRUE(sink.messages.empty());
        EXPECT_EQ(Write(*list), Cat({Rec(0x96, c.written.empty() ? c.body : c.written), kEnd}));
    }
}

TEST_F(Actions, PushValuesWithoutDocumentAreFloats) {
    CSWFStream body;
    Fill(body, {0x01, 0, 0, 0x50, 0x41});
    CPushArrayItems values;
    EXPECT_TRUE(values.ReadSWF(&body));
    ASSERT_EQ(values.GetSize(), 1);
    EXPECT_EQ(values.GetAt(0)->GetClassID(), ClassId::CPOFloat);
    EXPECT_EQ(static_cast<CPOFloat*>(values.GetAt(0))->m_Value, 13.0f);
}

// Reading, writing, reading again and writing again gives the same bytes,
// whatever the script holds; nothing reads past its data.
TEST_F(Actions, ArbitraryBytesRoundTripStably) {
    std::mt19937 random(7);
    const uint8_t codes[] = {0x06, 0x81, 0x83, 0x87, 0x88, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
                             0x94, 0x96, 0x99, 0x9A, 0x9B, 0x9D, 0x9E, 0x9F, 0xA5, 0x00, 0x12};
    for (int round = 0; round < 3000; ++round) {
        Bytes script;
        const int records = int(random() % 6);
        for (int r = 0; r < records; ++r) {
            const uint8_t code = codes[random() % sizeof codes];
            Bytes body(random() % 12);
            for (auto& byte : body) byte = uint8_t(random() % 4 == 0 ? random() : random() % 3);
            Bytes record = Rec(code, body);
            if (random() % 8 == 0) record.resize(random() % (record.size() + 1));
            script.insert(script.end(), record.begin(), record.end());
        }
        SCOPED_TRACE(::testing::PrintToString(script));
        document.m_pHeader->m_Version = uint8_t(4 + round % 3);
        Read(script);
        const Bytes first = Write(*list);
        Read(first);
        ASSERT_EQ(Write(*list), first);
    }
}

// The script tags, parsed only when the document asks for it.
TEST_F(Actions, ScriptTagsFollowTheParseActionsFlag) {
    const Bytes tags = {0x02, 0x03, 0x06, 0x00,              // DoAction: Play, End
                        0xC4, 0x0E, 0x05, 0x00, 0x07, 0x00,  // DoInitAction for sprite 5: Stop, End
                        0x40, 0x00, 0x00, 0x00};             // ShowFrame, End
    Bytes image = {'F', 'W', 'S', 6, 0, 0, 0, 0, 0x00, 0x00, 0x0C, 0x01, 0x00};
    image.insert(image.end(), tags.begin(), tags.end());
    image[4] = uint8_t(image.size());
    for (const bool parse : {true, false}) {
        SCOPED_TRACE(parse);
        CSWF movie(nullptr, NoItemStyle, parse);
        movie.m_pMessages = &sink;
        Fill(input, image);
        ASSERT_TRUE(movie.ReadSWF(&input));
        ASSERT_GE(movie.m_pTags->GetSize(), 3);
        const CSWFItem* doAction = movie.m_pTags->GetAt(0);
        const CSWFItem* doInit = movie.m_pTags->GetAt(1);
        if (parse) {
            ASSERT_EQ(doAction->GetClassID(), ClassId::CDoActionTag);
            ASSERT_EQ(doInit->GetClassID(), ClassId::CDoInitActionsTag);
            EXPECT_EQ(static_cast<const CDoActionTag*>(doAction)->m_pActions->GetAt(0)->GetClassID(),
                      ClassId::CPlayAction);
            const auto* init = static_cast<const CDoInitActionsTag*>(doInit);
            EXPECT_EQ(init->m_SpriteID, 5);
            EXPECT_EQ(init->m_pActions->GetAt(0)->GetClassID(), ClassId::CStopAction);
        } else {
            EXPECT_EQ(doAction->GetClassID(), ClassId::CUnKnownTag);
            EXPECT_EQ(doInit->GetClassID(), ClassId::CUnKnownTag);
        }
        movie.m_pHeader->m_Compressed = false;
        CSWFStream out;
        ASSERT_TRUE(movie.WriteSWF(&out));
        EXPECT_EQ(Contents(out), image);
    }
}

// A script that ends without End is parsed all the same and closed; one cut
// inside a record header is left to the tag list, which keeps it as bytes.
TEST_F(Actions, ScriptTagBodiesWithoutEnd) {
    struct Case {
        Bytes body;
        int classId;
        Bytes written;
    };
    const Case cases[] = {
        {{0x06}, ClassId::CDoActionTag, {0x06, 0x00}},
        {{}, ClassId::CDoActionTag, {0x00}},
        {{0x06, 0x96, 0x01}, ClassId::CUnKnownTag, {0x06, 0x96, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.body));
        CTagsItem tags(&document);
        Bytes image = {0x00, 0x00, uint8_t(0x00 | c.body.size()), 0x03};  // frame count, DoAction header
        image.insert(image.end(), c.body.begin(), c.body.end());
        image.insert(image.end(), {0x00, 0x00});
        Fill(input, image);
        input.m_pMessages = &sink;
        ASSERT_TRUE(tags.ReadSWF(&input));
        ASSERT_EQ(tags.GetSize(), 1);
        EXPECT_EQ(tags.GetAt(0)->GetClassID(), c.classId);
        CSWFStream body;
        ASSERT_TRUE(tags.GetAt(0)->WriteSWF(&body));
        EXPECT_EQ(Contents(body), c.written);
    }
}

}  // namespace
