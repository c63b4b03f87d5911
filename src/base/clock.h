#pragma once
#include <QDateTime>

// The source of the current moment; tests replace it with a fixed one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};
