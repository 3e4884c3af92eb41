#include "CharacterLibrary.h"

#include "Document.h"
#include "SWFTable.h"
#include "ShapeItem.h"
#include "ShapeTags.h"

namespace {

bool IsShapeClass(int classId) {
    return classId == ClassId::CDefineShapeTag || classId == ClassId::CDefineShape2Tag ||
           classId == ClassId::CDefineShape3Tag || classId == ClassId::CDefineShape4Tag;
}

// DefineShape4 keeps the fill-winding-rule flag as the lowest of its
// reserved bits.
constexpr uint32_t WindingRuleBit = 1;

}  // namespace

CharacterLibrary::CharacterLibrary(CSWF& movie) : m_pTable(std::make_unique<CSWFTable>(movie.m_pTags)) {}

CharacterLibrary::~CharacterLibrary() = default;

CSWFObject* CharacterLibrary::Definition(uint16_t id) const { return m_pTable->m_pObjects->GetItem(id); }

int CharacterLibrary::ClassOf(uint16_t id) const {
    const CSWFObject* tag = Definition(id);
    return tag != nullptr ? tag->GetClassID() : 0;
}

const ShapeDrawing* CharacterLibrary::Shape(uint16_t id) {
    auto found = m_Shapes.find(id);
    if (found != m_Shapes.end()) return found->second.get();
    auto* tag = static_cast<CShapeTag*>(IsShapeClass(ClassOf(id)) ? Definition(id) : nullptr);
    std::unique_ptr<ShapeDrawing> drawing;
    if (tag != nullptr && tag->m_pShapeWithStyle != nullptr && tag->m_pShapeWithStyle->m_pShapeRecords != nullptr) {
        drawing = std::make_unique<ShapeDrawing>();
        const CShapeWithStyleItem& shape = *tag->m_pShapeWithStyle;
        if (tag->GetClassID() == ClassId::CDefineShape4Tag &&
            (static_cast<CDefineShape4Tag*>(tag)->m_Reserved & WindingRuleBit) != 0)
            drawing->rule = Qt::WindingFill;
        drawing->fills.push_back(shape.m_pFillStyles);
        drawing->lines.push_back(shape.m_pLineStyles);
        std::vector<int> scopeStarts;
        const std::vector<EdgeRun> runs = EdgeRunsOf(*shape.m_pShapeRecords, &scopeStarts);
        for (const int index : scopeStarts) {
            const auto* change = static_cast<const CStyleChangeRecordItem*>(shape.m_pShapeRecords->GetAt(index));
            drawing->fills.push_back(change->m_pFillStyles);
            drawing->lines.push_back(change->m_pLineStyles);
        }
        drawing->outline = AssembleOutline(runs, drawing->rule);
    }
    return (m_Shapes[id] = std::move(drawing)).get();
}

const QImage* CharacterLibrary::Bitmap(uint16_t id) {
    auto found = m_Bitmaps.find(id);
    if (found != m_Bitmaps.end()) return found->second.isNull() ? nullptr : &found->second;
    return nullptr;
}
