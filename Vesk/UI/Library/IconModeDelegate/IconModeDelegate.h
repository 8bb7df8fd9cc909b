#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QCache>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStyledItemDelegate>

#include <memory>

class QLabel;
class QTextDocument;

namespace Vesk::UI::Library {

// Draws the library's tiles: a card per series with its cover, title and
// author, a favourite star (a click toggles it) and a badge for booklets
// and PDF books. Covers are read on the global thread pool, scaled once to
// the cover size and kept in a cache of about 12 MiB; a card is repainted
// when its cover arrives. Cards once laid out are kept for later paints.
// Series with nothing downloaded are drawn faded.
class VESK_EXPORT IconModeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit IconModeDelegate(QObject* parent = nullptr);
    ~IconModeDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Does ahead what the first paint into `view` would do first: reads the
    // default cover at the view's cover size and lays out the cards of the
    // first rows. For a page still out of sight; a sheet changed before the
    // first paint has the cards laid out again.
    void prepare(const QWidget* view);

    // Reads the cover of a key (a series id, or the default cover's path)
    // at the given size; a null image when it cannot be read. The caller
    // owns the image.
    static QImage* loadCoverImage(const QString& key, const QSize& size);

    // What the cache holds now (for tests and benchmarks).
    QSize coverSize() const { return m_coverSize; }
    int cachedCoverCount() const { return m_cache.count(); }
    int cacheMaxCost() const { return m_cache.maxCost(); }
    QStringList pendingCovers() const { return m_pending.keys(); }

signals:
    void loadedImage(QString itemId, QImage* img);

public slots:
    // Takes over a loaded cover; stale ones (another size) are freed.
    void loadeImageFinish(QString itemId, QImage* img);

private:
    struct Inbox;

    // The cover size of tiles of `itemSize`, with the default cover read
    // at that size.
    QSize useCoverSize(const QSize& itemSize) const;
    // Starts reading the covers asked for by the paints since the last call.
    void readRequestedCovers() const;

    // What a tile shows besides its cover: the laid-out card of its title
    // and author (in the cache), and its marks.
    struct Card
    {
        QString id;
        QTextDocument* document = nullptr;
        int downloaded = 0;
        bool booklet = false;
        bool pdf = false;
    };
    Card card(const QStyleOptionViewItem& option, const QModelIndex& index, const QSize& itemSize) const;

    QLabel* m_favoriteMarker;
    QString m_highlightOpen;
    QString m_highlightClose;
    mutable std::shared_ptr<QTextDocument> m_document;
    // Cards laid out ahead of the first paint, under this application sheet.
    mutable bool m_cardsPrepared = false;
    mutable QString m_preparedSheet;
    mutable double m_zoomFactor = 1.0;
    mutable QImage* m_placeholder;
    mutable QCache<QString, QImage> m_cache;
    // Cards laid out, by their markup, width and font.
    mutable QCache<QString, QTextDocument> m_cards;
    // A persistent index stays right when the model changes while a cover loads.
    mutable QMap<QString, QPersistentModelIndex> m_pending;
    // Pending covers whose reading has not started yet.
    mutable QStringList m_toRead;
    // Covers that could not be read keep the placeholder and are not read
    // again until the zoom changes.
    mutable QSet<QString> m_unreadable;
    mutable QSize m_coverSize{-1, -1};
    // Shared with the loading tasks, so that none delivers to a delegate
    // that is gone.
    std::shared_ptr<Inbox> m_inbox;

    QColor m_hoverBackground;
    QColor m_selectedBackground;
    QColor m_selectedHoverBackground;
    QString m_titleColor, m_titleFont;
    QString m_authorColor, m_authorFont;
    QColor m_starBackground;
};

} // namespace Vesk::UI::Library
