/*
 * Weighs one score factor: power 2 and factor 3 turn 4 into 48.
 */
#include "core/search/Types.h"

#include <cmath>

namespace Vesk::Search {

double FactorPower::calculate(double value) const
{
    if (m_power == 1.0)
        return m_factor * value;
    return m_factor * std::pow(value, m_power);
}

} // namespace Vesk::Search
