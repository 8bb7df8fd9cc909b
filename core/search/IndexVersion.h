#pragma once

namespace Vesk::Search {

// The IndexPropertyName::Version of an index whose words were turned into
// terms, and whose items were recorded, by today's rules. Raised whenever a
// word gets other terms or an item other fields, so that an index written
// before is built again rather than searched with terms it does not hold.
// 5: a PDF book's pages carry their address.
// 6: a PDF book's lines are read in the order they were typed, in the
//    book's own letters.
// 7: a PDF book named by its file shows the name as one left-to-right run.
// 8: a PDF book's vowelled words are read whole, not parted at their marks.
// 9: a PDF book's words are read whole in any font, its marks over their
//    letters, its characters beyond U+FFFF whole.
constexpr int kIndexTermsVersion = 9;

} // namespace Vesk::Search
