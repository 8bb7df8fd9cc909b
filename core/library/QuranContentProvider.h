#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Vesk {

// The Quran's lexicon: the roots of its words and the words of a root, for
// searches over Quranic text. Safe to call from any thread. The provider the
// process starts with knows no words; a provider with the lexicon is
// installed with setInstance.
class VESK_EXPORT QuranContentProvider
{
public:
    virtual ~QuranContentProvider();

    virtual QStringList getRootsOfWord(const QString& word) const;
    virtual QStringList getWordsOfRoot(const QString& root) const;

    // Never null.
    static std::shared_ptr<const QuranContentProvider> instance();
    // Installs a provider; null puts the empty one back.
    static void setInstance(std::shared_ptr<const QuranContentProvider> provider);
};

} // namespace Vesk
