#pragma once
#include <QtGlobal>

// The banner's pseudo-random numbers: a 32-bit state that starts at 0 and is
// advanced before each draw as state * 134775813 + 1 (mod 2^32); a draw below
// n is the high 32 bits of state * n. Never seeded, so every run repeats.
class BannerRandom {
public:
    quint32 below(quint32 n)
    {
        m_state = m_state * 134775813u + 1u;
        return static_cast<quint32>((static_cast<quint64>(m_state) * n) >> 32);
    }
    quint32 state() const { return m_state; }

private:
    quint32 m_state = 0;
};
