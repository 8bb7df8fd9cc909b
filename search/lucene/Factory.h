#pragma once

#include "platform/os/Export.h"

#include "core/search/IAbstractFactory.h"
#include "core/search/SearchSettings.h"

namespace Vesk::Search::LucenePlusPlus {

// Highlight settings with the length of one marked fragment.
class VESK_EXPORT FragmentLengthHighlightSettings : public HighlightSettings
{
public:
    explicit FragmentLengthHighlightSettings(const QString& preTag = QStringLiteral("<b>"),
                                             const QString& postTag = QStringLiteral("</b>"),
                                             int fragmentCount = 3,
                                             const QString& separator = QStringLiteral("..."),
                                             int fragmentLength = 40);
    FragmentLengthHighlightSettings(const FragmentLengthHighlightSettings&) = default;
    FragmentLengthHighlightSettings(FragmentLengthHighlightSettings&&) = default;
    FragmentLengthHighlightSettings& operator=(const FragmentLengthHighlightSettings&) = default;
    FragmentLengthHighlightSettings& operator=(FragmentLengthHighlightSettings&&) = default;
    ~FragmentLengthHighlightSettings() override;

    using HighlightSettings::reset;
    std::unique_ptr<HighlightSettings> clone() const override;
    virtual void reset(const QString& preTag, const QString& postTag, int fragmentCount,
                       const QString& separator, int fragmentLength);

    // Characters in one fragment.
    int fragmentLength;
};

// The full-text engine as the rest of the program sees it. Stateless; the
// program installs instance() as the core library's search factory.
class VESK_EXPORT Factory : public IAbstractFactory
{
public:
    Factory() = default;
    Factory(const Factory& other) = default;
    Factory(Factory&& other) = default;
    Factory& operator=(const Factory&) { return *this; }
    Factory& operator=(Factory&&) { return *this; }
    ~Factory() override;

    static std::shared_ptr<Factory> instance();

    std::shared_ptr<const ITokenFilterFunction>
    tokenFilterFunctionInstance(TokenFilterFunctionType type) const override;
    std::unique_ptr<IIndexModel> createIndexModel(const QString& path) const override;
    std::unique_ptr<IIndexModel> createIndexModel() const override;
    std::unique_ptr<ISearchProxyModel> createSearchModel(IIndexModel* model) const override;
    std::unique_ptr<QAbstractItemModel> createAutoCompleteModel(IIndexModel* model,
                                                                const Query& query) const override;
    std::unique_ptr<IFilter> createFilter(const Query& query) const override;
    // The subject search's settings show one long fragment; all others
    // three of 150 characters.
    std::unique_ptr<HighlightSettings> createHighlightSettings(const QString& name) const override;
};

} // namespace Vesk::Search::LucenePlusPlus

// The engine of this library when it is loaded as a module: instance().
extern "C" VESK_EXPORT Vesk::Search::IAbstractFactory* VeskSearchEngine();
