/*
 * Keeps one process-wide lexicon provider behind a mutex and supplies the empty default, whose
 * lookups return nothing.
 */
#include "core/library/QuranContentProvider.h"

#include <QMutex>
#include <QMutexLocker>

namespace Vesk {

namespace {

QMutex g_mutex;

// Call with g_mutex held: the reference is to the shared pointer itself, which setInstance
// replaces.
std::shared_ptr<const QuranContentProvider>& current()
{
    static std::shared_ptr<const QuranContentProvider> provider = std::make_shared<QuranContentProvider>();
    return provider;
}

} // namespace

QuranContentProvider::~QuranContentProvider() = default;

QStringList QuranContentProvider::getRootsOfWord(const QString&) const
{
    return {};
}

QStringList QuranContentProvider::getWordsOfRoot(const QString&) const
{
    return {};
}

std::shared_ptr<const QuranContentProvider> QuranContentProvider::instance()
{
    QMutexLocker lock(&g_mutex);
    // The caller gets its own copy, which keeps a provider alive after it is replaced.
    return current();
}

void QuranContentProvider::setInstance(std::shared_ptr<const QuranContentProvider> provider)
{
    QMutexLocker lock(&g_mutex);
    current() = provider ? std::move(provider) : std::make_shared<QuranContentProvider>();
}

} // namespace Vesk
