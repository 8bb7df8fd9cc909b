#pragma once

#include "core/text/IHighlighter.h"
#include "platform/os/Export.h"

#include <QString>
#include <QStringList>

namespace Vesk::Utility {

struct VESK_EXPORT TextHighlighterSettings
{
    // Only whole words are marked (TextFinderSettings::wholeWords).
    bool wholeWords = false;
    // Each word of a text to mark is marked on its own wherever it occurs;
    // otherwise the text is marked where it occurs as a phrase.
    bool eachWord = true;
    QString beginMark = searchResultOpenTag();
    QString endMark = searchResultCloseTag();

    TextHighlighterSettings() = default;
    TextHighlighterSettings(bool wholeWords, bool eachWord, const QString& beginMark, const QString& endMark);
};

// Marks the occurrences of a text, or of a list of texts, found by the rules
// of TextFinder; overlapping occurrences are marked once.
class VESK_EXPORT TextHighlighter : public IHighlighter
{
public:
    TextHighlighter(const QString& text, const TextHighlighterSettings& settings = TextHighlighterSettings());
    TextHighlighter(const QStringList& texts,
                    const TextHighlighterSettings& settings = TextHighlighterSettings());

    const TextHighlighterSettings& settings() const { return m_settings; }
    QVector<Xml::XmlInjectionElement> getInjectionElements(const QString& text) const override;

private:
    QStringList m_needles;
    TextHighlighterSettings m_settings;
};

} // namespace Vesk::Utility
