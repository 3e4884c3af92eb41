// Scope guards for the geometry kits: each owns one kit and demolishes it
// when it goes. A pass makes one at its start and feeds every outline through
// the same kit, restarting it in between.
#pragma once

#include "CurveReducer.h"
#include "Knife.h"

class CReducer {
public:
    CReducer() : m_pKit(rdcCreate()) {}
    virtual ~CReducer() { rdcDemolish(m_pKit); }
    CReducer(const CReducer&) = delete;
    CReducer& operator=(const CReducer&) = delete;

    // Null when the kit could not be made.
    _rdc_t_* Kit() const { return m_pKit; }

private:
    _rdc_t_* m_pKit;
};

class CKnifer {
public:
    CKnifer() : m_pKit(knfCreate()) {}
    virtual ~CKnifer() { knfDemolish(m_pKit); }
    CKnifer(const CKnifer&) = delete;
    CKnifer& operator=(const CKnifer&) = delete;

    // Null when the kit could not be made.
    _knf_t_* Kit() const { return m_pKit; }

private:
    _knf_t_* m_pKit;
};
