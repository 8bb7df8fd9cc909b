#pragma once

namespace Vesk::Search {

// The IndexPropertyName::Version of an index whose words were turned into
// terms by today's rules. Raised whenever a word gets other terms, so that an
// index written before is built again rather than searched with terms it
// does not hold.
constexpr int kIndexTermsVersion = 4;

} // namespace Vesk::Search
