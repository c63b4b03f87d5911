#pragma once
#include <QString>
#include <optional>

// What a step that may fail came to: success, or the reason it failed, worded
// for the user. Callers must look at it.
class [[nodiscard]] Outcome {
public:
    static Outcome success() { return Outcome(); }
    static Outcome failure(QString reason) { return Outcome(std::move(reason)); }

    bool succeeded() const { return !m_reason; }
    bool failed() const { return m_reason.has_value(); }
    // The reason; empty after a success.
    QString reason() const { return m_reason.value_or(QString()); }

    friend bool operator==(const Outcome &, const Outcome &) = default;

private:
    Outcome() = default;
    explicit Outcome(QString reason) : m_reason(std::move(reason)) {}

    std::optional<QString> m_reason;
};
