#pragma once

#include "platform/os/Export.h"

#include <QString>

#include <functional>

namespace Vesk::Search {

// The last error of a search model; 0 is none.
enum ErrorCode : int
{
    NoError = 0,
    Error = -1,        // the search or completion failed
    Busy = -3,         // a search runs already: nothing was started
    NoCompletion = -4, // the index cannot be read for completion
    NoIndex = -5       // the index cannot be read or searched
};

// What searchResultsFinished reports about the result list.
enum ResultsCode : int
{
    ResultsReady = 0,   // the rows are published
    ResultsFailed = -1, // the query had no words, or making the list failed
    NoResultList = -2   // the search failed or was cancelled before a list was made
};

// The properties an index keeps beside its documents.
enum class IndexPropertyName : int
{
    None = 0,
    Version = 1
};

// A weight given to one factor of a score: calculate(d) = factor * d^power.
// A power of 0 nullifies the factor: it then counts as exactly 1.
class VESK_EXPORT FactorPower
{
public:
    explicit FactorPower(double power = 1.0, double factor = 1.0) : m_power(power), m_factor(factor) {}

    double power() const { return m_power; }
    double factor() const { return m_factor; }
    bool isNullifier() const { return m_power == 0.0; }
    double calculate(double value) const;

    bool operator==(const FactorPower& other) const
    {
        return m_power == other.m_power && m_factor == other.m_factor;
    }

private:
    double m_power;
    double m_factor;
};

// How an index weighs the factors of its scores. Without a length weight
// function the lengths of fields count as the engine counts them.
struct VESK_EXPORT SimilarityType
{
    FactorPower tf;
    FactorPower idf;
    FactorPower coord;
    std::function<FactorPower(const QString& field)> lengthNorm;
};

} // namespace Vesk::Search
