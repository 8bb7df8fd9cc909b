/*
 * Sets up the hit-marking settings and copies them, so a search's worker can mark with its own
 * clone while the caller's record changes.
 */
#include "core/search/SearchSettings.h"

namespace Vesk::Search {

HighlightSettings::HighlightSettings(const QString& preTag_, const QString& postTag_, int fragmentCount_,
                                     const QString& separator_)
    : preTag(preTag_), postTag(postTag_), fragmentCount(fragmentCount_), separator(separator_)
{}

HighlightSettings::HighlightSettings(const HighlightSettings&) = default;
HighlightSettings& HighlightSettings::operator=(const HighlightSettings&) = default;
HighlightSettings::~HighlightSettings() = default;

void HighlightSettings::reset(const QString& preTag_, const QString& postTag_, int fragmentCount_,
                              const QString& separator_)
{
    preTag = preTag_;
    postTag = postTag_;
    fragmentCount = fragmentCount_;
    separator = separator_;
}

std::unique_ptr<HighlightSettings> HighlightSettings::clone() const
{
    // The copy constructor brings the field lists and both functions along; a subclass must
    // override this, or its clone is cut down to the base class.
    return std::make_unique<HighlightSettings>(*this);
}

} // namespace Vesk::Search
