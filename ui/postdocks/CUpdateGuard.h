#pragma once

// Sets a dock's updating flag for its lifetime and puts back the earlier
// state, so that the dock's handlers ignore the widgets it writes itself.
class CUpdateGuard
{
public:
    explicit CUpdateGuard(bool* flag) : m_pFlag(flag), m_bBefore(*flag) { *flag = true; }
    ~CUpdateGuard() { *m_pFlag = m_bBefore; }
    CUpdateGuard(const CUpdateGuard&) = delete;
    CUpdateGuard& operator=(const CUpdateGuard&) = delete;

private:
    bool* m_pFlag;
    bool m_bBefore;
};
