// Every script of the corpus, parsed: DoAction and DoInitAction tags, the
// actions of buttons and of clip events, on the main timeline and in
// sprites. Written and read again, each script must be the same list (same
// codes, same operands, branches to the same actions) and the second write
// must equal the first. The bodies of DoAction and DoInitAction tags must
// come back byte for byte, unless the script lacked its End action (it gets
// one) or the reader reported bytes it dropped.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "ActionTags.h"
#include "ActionsItem.h"
#include "BasicTags.h"
#include "BlockActions.h"
#include "Buttons.h"
#include "ClipActions.h"
#include "CorpusFiles.h"
#include "DisplayList.h"
#include "Document.h"
#include "RecordingSink.h"
#include "SpriteTag.h"
#include "TestBytes.h"

namespace {

bool IsScriptTagCode(uint16_t code) { return code == 12 || code == 59; }

struct Scripts {
    std::vector<CActionsItem*> lists;  // every action list, in document order
    std::vector<CTag*> scriptTags;     // DoAction and DoInitAction tags, parsed or kept raw
};

void AddClipActions(const CPlaceObject2Tag* place, Scripts& scripts) {
    if (place->m_pClipActions == nullptr) return;
    const CClipActionsRecordsItem* records = place->m_pClipActions->m_pClipActionsRecords;
    for (int i = 0; i < records->GetSize(); ++i)
        scripts.lists.push_back(static_cast<CClipActionsRecordItem*>(records->GetAt(i))->m_pActions);
}

void Collect(const CTagsItem* tags, Scripts& scripts) {
    for (int i = 0; i < tags->GetSize(); ++i) {
        auto* tag = static_cast<CTag*>(tags->GetAt(i));
        switch (tag->GetClassID()) {
            case ClassId::CDoActionTag:
                scripts.lists.push_back(static_cast<CDoActionTag*>(tag)->m_pActions);
                scripts.scriptTags.push_back(tag);
                break;
            case ClassId::CDoInitActionsTag:
                scripts.lists.push_back(static_cast<CDoInitActionsTag*>(tag)->m_pActions);
                scripts.scriptTags.push_back(tag);
                break;
            case ClassId::CUnKnownTag:
                if (IsScriptTagCode(tag->m_Code)) scripts.scriptTags.push_back(tag);
                break;
            case ClassId::CDefineButtonTag:
                scripts.lists.push_back(static_cast<CDefineButtonTag*>(tag)->m_pActions);
                break;
            case ClassId::CDefineButton2Tag: {
                const CButtonCondActionsItem* conditions = static_cast<CDefineButton2Tag*>(tag)->m_pActions;
                for (int c = 0; c < conditions->GetSize(); ++c)
                    scripts.lists.push_back(static_cast<CButtonCondActionItem*>(conditions->GetAt(c))->m_pActions);
                break;
            }
            case ClassId::CPlaceObject2Tag:
            case ClassId::CPlaceObject3Tag: AddClipActions(static_cast<CPlaceObject2Tag*>(tag), scripts); break;
            case ClassId::CDefineSpriteTag:
                Collect(static_cast<CDefineSpriteTag*>(tag)->m_pControlTags, scripts);
                break;
            default: break;
        }
    }
}

Bytes Body(CSWFItem* item) {
    CSWFStream body;
    EXPECT_TRUE(item->WriteSWF(&body));
    return Contents(body);
}

bool Read(const Bytes& bytes, CSWF& document, RecordingSink& sink) {
    CSWFStream input;
    input.m_pMessages = &sink;
    Fill(input, bytes);
    document.m_pMessages = &sink;
    return document.ReadSWF(&input);
}

Bytes Write(CSWF& document) {
    document.m_pHeader->m_Compressed = false;
    CSWFStream out;
    EXPECT_TRUE(document.WriteSWF(&out));
    return Contents(out);
}

// The same list: codes, classes, operands and branch targets.
void ExpectSameList(CActionsItem* first, CActionsItem* second) {
    ASSERT_EQ(first->GetSize(), second->GetSize());
    for (int i = 0; i < first->GetSize(); ++i) {
        SCOPED_TRACE(i);
        auto* a = static_cast<CAction*>(first->GetAt(i));
        auto* b = static_cast<CAction*>(second->GetAt(i));
        ASSERT_EQ(a->GetClassID(), b->GetClassID());
        EXPECT_EQ(a->m_Code, b->m_Code);
        EXPECT_EQ(Body(a), Body(b));
        const BranchFields branchesA = GetBranchFields(a);
        const BranchFields branchesB = GetBranchFields(b);
        ASSERT_EQ(branchesA.count, branchesB.count);
        for (int k = 0; k < branchesA.count; ++k) {
            EXPECT_EQ(branchesA.fields[k].valid, branchesB.fields[k].valid);
            if (branchesA.fields[k].valid) {
                EXPECT_EQ(branchesA.fields[k].index, branchesB.fields[k].index);
            }
        }
    }
}

// Whether an action reported bytes of its record that it does not write back.
bool DroppedActionBytes(const RecordingSink& sink) {
    for (const auto& m : sink.messages)
        if (m.code == MessageCode::RestTooLarge && m.source.find("Action") != std::string::npos) return true;
    return false;
}

TEST(Corpus, EveryScriptRoundTrips) {
    const auto files = EveryNthFile(CorpusFiles(), CorpusSampleStride(), 1);
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";

    long movies = 0, lists = 0, actions = 0, scriptTags = 0, keptRaw = 0, identical = 0, closed = 0, dropped = 0;
    for (const auto& file : files) {
        if (file.signature != "FWS" && file.signature != "CWS") continue;
        SCOPED_TRACE(file.name);
        const Bytes bytes = ReadWholeFile(file.path);

        RecordingSink sink;
        CSWF parsed(nullptr, NoItemStyle, true);
        if (!Read(bytes, parsed, sink)) continue;
        Scripts scripts;
        Collect(parsed.m_pTags, scripts);
        if (scripts.lists.empty() && scripts.scriptTags.empty()) continue;
        ++movies;

        // The script tags against their bodies as read.
        RecordingSink rawSink;
        CSWF raw(nullptr, NoItemStyle, false);
        ASSERT_TRUE(Read(bytes, raw, rawSink));
        Scripts rawScripts;
        Collect(raw.m_pTags, rawScripts);
        ASSERT_EQ(rawScripts.scriptTags.size(), scripts.scriptTags.size());
        for (size_t t = 0; t < scripts.scriptTags.size(); ++t) {
            ++scriptTags;
            CTag* tag = scripts.scriptTags[t];
            if (tag->GetClassID() == ClassId::CUnKnownTag) {
                ++keptRaw;
                continue;
            }
            const Bytes body = Body(tag);
            Bytes rawBody = Body(rawScripts.scriptTags[t]);
            if (body == rawBody) {
                ++identical;
                continue;
            }
            rawBody.push_back(0);
            if (body == rawBody) {
                ++closed;  // a script without End gets one
            } else {
                ++dropped;
                EXPECT_TRUE(DroppedActionBytes(sink)) << "script tag " << t << " changed";
            }
        }

        // Written, read again: the same lists, and the same bytes once more.
        const Bytes written = Write(parsed);
        RecordingSink againSink;
        CSWF again(nullptr, NoItemStyle, true);
        ASSERT_TRUE(Read(written, again, againSink));
        Scripts reread;
        Collect(again.m_pTags, reread);
        ASSERT_EQ(reread.lists.size(), scripts.lists.size());
        for (size_t l = 0; l < scripts.lists.size(); ++l) {
            SCOPED_TRACE(::testing::Message() << "script " << l);
            ExpectSameList(scripts.lists[l], reread.lists[l]);
            actions += scripts.lists[l]->GetSize();
        }
        lists += long(scripts.lists.size());
        EXPECT_EQ(Write(again), written);
    }
    std::printf(
        "scripts: %ld movies, %ld action lists, %ld actions; %ld DoAction/DoInitAction tags: %ld identical, "
        "%ld closed with End, %ld with dropped bytes, %ld kept as bytes\n",
        movies, lists, actions, scriptTags, identical, closed, dropped, keptRaw);
}

}  // namespace
