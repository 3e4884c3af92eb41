// The actions without operands: arithmetic, comparison, stack, timeline and
// object operations whose record is the action code alone (CCallAction is
// framed with an empty body). They hold nothing but their code, so one
// template serves them all: CPlainAction<ClassId::CStopAction> is the class
// CStopAction.
#pragma once

#include <array>

#include "SWFObject.h"

template <int Id>
class CPlainAction final : public CAction {
public:
    using CAction::CAction;
    int GetClassID() const override { return Id; }
};

// Every class built from CPlainAction. CCharToMBASCIIAction has no action
// code; the action list never reads one.
// clang-format off
inline constexpr std::array<int, 84> PlainActionIds = {
    ClassId::CAdd2Action,           ClassId::CAddAction,           ClassId::CAndAction,
    ClassId::CASCIIToCharAction,    ClassId::CBitAndAction,        ClassId::CBitLShiftAction,
    ClassId::CBitOrAction,          ClassId::CBitRShiftAction,     ClassId::CBitURShiftAction,
    ClassId::CBitXorAction,         ClassId::CCallAction,          ClassId::CCallFunctionAction,
    ClassId::CCallMethodAction,     ClassId::CCastOpAction,        ClassId::CCharToASCIIAction,
    ClassId::CCharToMBASCIIAction,  ClassId::CCloneSpriteAction,   ClassId::CDecrementAction,
    ClassId::CDefineLocal2Action,   ClassId::CDefineLocalAction,   ClassId::CDeleteAction,
    ClassId::CDelete2Action,        ClassId::CDivideAction,        ClassId::CEndAction,
    ClassId::CEndDragAction,        ClassId::CEnumerateAction,     ClassId::CEnumerate2Action,
    ClassId::CEqualsAction,         ClassId::CEquals2Action,       ClassId::CExtendsAction,
    ClassId::CGetMemberAction,      ClassId::CGetPropertyAction,   ClassId::CGetTimeAction,
    ClassId::CGetVariableAction,    ClassId::CGreaterAction,       ClassId::CImplementsOpAction,
    ClassId::CIncrementAction,      ClassId::CInitArrayAction,     ClassId::CInitObjectAction,
    ClassId::CInstanceOfAction,     ClassId::CLessAction,          ClassId::CLess2Action,
    ClassId::CMBASCIIToCharAction,  ClassId::CMBCharToASCIIAction, ClassId::CMBStringExtractAction,
    ClassId::CMBStringLengthAction, ClassId::CModuloAction,        ClassId::CMultiplyAction,
    ClassId::CNewMethodAction,      ClassId::CNewObjectAction,     ClassId::CNextFrameAction,
    ClassId::CNotAction,            ClassId::COrAction,            ClassId::CPlayAction,
    ClassId::CPopAction,            ClassId::CPreviousFrameAction, ClassId::CPushDuplicateAction,
    ClassId::CRandomNumberAction,   ClassId::CReMoveSpriteAction,  ClassId::CReturnAction,
    ClassId::CSetMemberAction,      ClassId::CSetPropertyAction,   ClassId::CSetTarget2Action,
    ClassId::CSetVariableAction,    ClassId::CStackSwapAction,     ClassId::CStartDragAction,
    ClassId::CStopAction,           ClassId::CStopSoundsAction,    ClassId::CStrictEqualsAction,
    ClassId::CStringAddAction,      ClassId::CStringEqualsAction,  ClassId::CStringExtractAction,
    ClassId::CStringGreaterAction,  ClassId::CStringLengthAction,  ClassId::CStringLessAction,
    ClassId::CSubtractAction,       ClassId::CTargetPathAction,    ClassId::CThrowAction,
    ClassId::CToggleQualityAction,  ClassId::CToIntegerAction,     ClassId::CToNumberAction,
    ClassId::CToStringAction,       ClassId::CTraceAction,         ClassId::CTypeOfAction,
};
// clang-format on
