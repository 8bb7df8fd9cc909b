/*
 * Paints a book as a tile: cover, card with title and author, star and badge. paint takes the
 * cover from m_cache or draws the placeholder and queues the id; once the paint is over,
 * readRequestedCovers hands the queued ids to the thread pool. A finished image comes back through
 * the queued signal loadedImage to loadeImageFinish, which caches it and has the row repainted.
 * Laid-out cards have a cache of their own, m_cards. Jobs reach the delegate only through the
 * shared Inbox, since they may outlive it.
 */
#include "Vesk/UI/Library/IconModeDelegate/IconModeDelegate.h"

#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/models/IAbstractItem.h"
#include "core/models/Roles.h"
#include "core/settings/Settings.h"
#include "core/settings/ThemeValues.h"
#include "core/text/TextPreProcess.h"
#include "Vesk/UI/Core/HighlightDelegate/HighlightDelegate.h"
#include "Vesk/UI/Library/Pictures/Pictures.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QtConcurrent>
#include <QTextDocument>
#include <QThreadPool>

#include <utility>

namespace Vesk::UI::Library {

using Core::HighlightDelegate;
using Vesk::Library::FieldName;
using Vesk::Library::toString;

// Held by the delegate and by each reading job, so it lasts as long as any of them. The mutex
// guards both members below it: a job may use `delegate` only while it holds the lock, because the
// destructor clears it under the same lock.
struct IconModeDelegate::Inbox
{
    QMutex mutex;
    IconModeDelegate* delegate = nullptr;
    // Covers handed over but not yet taken: freed with the delegate.
    QSet<QImage*> inFlight;
};

namespace {

const QString kCard = QStringLiteral(
    "<table width='%1' height='%2' style='background-color:%3;padding: 3px 3px 30px 3px; '><tr><td "
    "align='right'  style='color:%4; font:%5; padding:5px 15px 0px 3px;'>%6</td></tr><tr><td  align='right'  "
    "style='color:%7;  font:%8;padding:0px 15px 0px 3px;'>%9</td></tr></table>");

// Laid-out cards kept: more than a screen of the smallest tiles.
constexpr int kCachedCards = 256;
// Cards laid out ahead: a large window's first screen of tiles.
constexpr int kPreparedCards = 60;

// Covers of three bytes a pixel that fit in 12 MiB; at least one.
int cacheBudget(const QSize& cover)
{
    // Computed in 64 bits, and with sides of at least 1 so that an empty size cannot divide by
    // zero. A cover of 120 by 180 takes 64800 bytes, which gives room for 194.
    const qint64 bytes = 3LL * qMax(1, cover.width()) * qMax(1, cover.height());
    return int(qMax<qint64>(1, 12582912 / bytes));
}

} // namespace

IconModeDelegate::IconModeDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_favoriteMarker(new QLabel),
      m_highlightOpen(HighlightDelegate::highlightOpenTag()),
      m_highlightClose(HighlightDelegate::highlightCloseTag()), m_placeholder(new QImage),
      m_inbox(std::make_shared<Inbox>())
{
    // The label has no parent and is released in the destructor. Its 15 by 15 rectangle gives
    // paint the size of the star and editorEvent the size of the click area.
    m_favoriteMarker->setFixedSize(15, 15);
    // Each cover costs 1, so the limit is a number of covers. It holds until a paint meets another
    // zoom and sets it from the cover size.
    m_cache.setMaxCost(300);
    m_cards.setMaxCost(kCachedCards);
    m_inbox->delegate = this;
    // The signal is emitted on a pool thread with the inbox locked. Queued, the slot runs later on
    // the delegate's thread; called directly, it would wait for the lock its own thread already
    // holds.
    connect(this, &IconModeDelegate::loadedImage, this, &IconModeDelegate::loadeImageFinish,
            Qt::QueuedConnection);

    m_hoverBackground = getQColor(QStringLiteral("BgItemView1"));
    m_selectedBackground = getQColor(QStringLiteral("BgItemView10"));
    m_selectedHoverBackground = getQColor(QStringLiteral("BgItemView11"));
    m_titleColor = getColor(QStringLiteral("FontLibraryBookTitle"));
    m_titleFont = getFont(QStringLiteral("FontLibraryBookTitle"));
    m_authorColor = getColor(QStringLiteral("FontLibraryBookAuthor"));
    m_authorFont = getFont(QStringLiteral("FontLibraryBookAuthor"));
    m_starBackground = getQColor(QStringLiteral("HorizontalSeperator"));
}

IconModeDelegate::~IconModeDelegate()
{
    {
        // After this block no job can emit any more. Images whose queued signal has not been
        // delivered are freed here, since Qt drops queued calls to a destroyed receiver and nobody
        // else would free them.
        QMutexLocker lock(&m_inbox->mutex);
        m_inbox->delegate = nullptr;
        qDeleteAll(m_inbox->inFlight);
        m_inbox->inFlight.clear();
    }
    m_favoriteMarker->deleteLater();
    m_pending.clear();
    m_cache.clear();
    m_cards.clear();
    delete m_placeholder;
}

// Runs on the caller's thread for the placeholder and on pool threads for covers, so it must not
// touch the delegate. The caller owns the image. A failed read gives a null QImage, not a null
// pointer.
QImage* IconModeDelegate::loadCoverImage(const QString& key, const QSize& size)
{
    const QString path = Vesk::Library::LibraryService::getInstance()->getSeriesCoverImage(key);
    QImageReader reader(path, "JPEG");
    reader.setScaledSize(size);
    return new QImage(reader.read());
}

void IconModeDelegate::prepare(const QWidget* view)
{
    const QSize itemSize = HighlightDelegate::size(view);
    useCoverSize(itemSize);
    // The cards of the first rows, as the first paint lays them out.
    const QAbstractItemView* tiles = qobject_cast<const QAbstractItemView*>(view);
    QAbstractItemModel* model = tiles ? tiles->model() : nullptr;
    // An existing document means that cards were prepared or painted before, so there is nothing
    // to get ahead of.
    if (!model || m_document)
        return;
    m_document.reset(HighlightDelegate::styledDocument());
    m_preparedSheet = qApp->styleSheet();
    m_cardsPrepared = true;
    QStyleOptionViewItem option;
    option.initFrom(tiles);
    option.font = tiles->font();
    option.widget = tiles;
    // The width is part of a card's cache key. If paint later gets a rectangle of another width,
    // the card is laid out again.
    option.rect = QRect(QPoint(), itemSize);
    for (int row = 0; row < qMin(model->rowCount(), kPreparedCards); ++row)
        card(option, model->index(row, 0), itemSize);
}

QSize IconModeDelegate::useCoverSize(const QSize& itemSize) const
{
    // A tile of 150 by 250 gives a cover of 120 by 180; the width leaves 15 on either side.
    const QSize coverSize(itemSize.width() - 30, itemSize.height() - 70);
    // Read once per cover size: a default cover that cannot be read is not
    // read again at every paint.
    if (m_coverSize != coverSize) {
        m_coverSize = coverSize;
        if (m_placeholder->size() != coverSize) {
            delete m_placeholder;
            m_placeholder = loadCoverImage(Settings::getDefaultBookCoverImage(), coverSize);
        }
    }
    return coverSize;
}

QSize IconModeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return HighlightDelegate::size(option.widget);
}

// Collects what paint needs from the item and finds or lays out its text. m_document must be set
// before the call. The document in the result belongs to m_cards, so use it before another card is
// inserted, which may evict it.
IconModeDelegate::Card IconModeDelegate::card(const QStyleOptionViewItem& option, const QModelIndex& index,
                                              const QSize& itemSize) const
{
    Card card;
    QString title, author;
    if (const auto item = index.data(SeriesItemRole).value<std::shared_ptr<IAbstractItem>>()) {
        card.id = item->getId();
        const auto first = [&item](FieldName f) { return item->getFieldValues(toString(f)).value(0); };
        const QFontMetrics metrics(option.font);
        // Digits in the locale's digits; the card's markup is built around
        // the texts, so only the texts are localised.
        author = Utility::TextPreProcess::localizeDigit(first(FieldName::Author), QLocale());
        // Shortened before the highlighting, so that the width is measured on the plain text and
        // no tag is cut in two.
        if (!author.isEmpty())
            author = metrics.elidedText(author, Qt::ElideRight, itemSize.width() - 25);
        title = Utility::TextPreProcess::localizeDigit(first(FieldName::Title), QLocale());
        if (!title.isEmpty())
            title = metrics.elidedText(title, Qt::ElideRight, itemSize.width() - 25);
        const QString filter = HighlightDelegate::filterText(option.widget).trimmed();
        // Book metadata is text, never markup.
        author = HighlightDelegate::highlightedHtml(author, filter, m_highlightOpen, m_highlightClose);
        title = HighlightDelegate::highlightedHtml(title, filter, m_highlightOpen, m_highlightClose);
        card.downloaded = first(FieldName::NumberOfDownloadedVolumes).toInt();
        card.booklet = QVariant(first(FieldName::IsBooklet)).toBool();
        card.pdf = QVariant(first(FieldName::IsPdf)).toBool();
    }

    // All nine texts go into one arg() call, which replaces the markers in a single pass: a title
    // that contains "%7" stays as it is.
    const QString html =
        kCard.arg(QString::number(itemSize.width()), QString(), QStringLiteral("transparent"), m_titleColor,
                  m_titleFont, title, m_authorColor, m_authorFont, author);
    // A card is laid out once and drawn again from the cache at every later
    // paint (hover, a cover arriving, scrolling back). Cards are copies of
    // the shared document, so the style sheet is parsed only once.
    const QString cardKey =
        html + QChar(0x1F) + QString::number(option.rect.width()) + QChar(0x1F) + option.font.key();
    // The key holds the markup with its highlights, the width and the font, so a change in one of
    // them leads to a new card. The application's style sheet is not in it, which is why paint
    // empties the cache when the sheet differs.
    card.document = m_cards.object(cardKey);
    if (!card.document) {
        card.document = m_document->clone();
        card.document->setDefaultFont(option.font);
        card.document->setTextWidth(option.rect.width());
        card.document->setHtml(html);
        // The cache takes ownership. At a cost of 1 the new card fits and older ones are evicted,
        // so the pointer is still good on return.
        m_cards.insert(cardKey, card.document);
    }
    return card;
}

void IconModeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    if (index.column() != 0)
        return;
    // Made at the first paint, with the application's sheet as it is then:
    // cards laid out ahead under another sheet are dropped.
    if (m_cardsPrepared) {
        m_cardsPrepared = false;
        if (m_preparedSheet != qApp->styleSheet()) {
            m_document.reset();
            m_cards.clear();
        }
        m_preparedSheet.clear();
    }
    if (!m_document)
        m_document.reset(HighlightDelegate::styledDocument());
    painter->save();
    const QSize itemSize = HighlightDelegate::size(option.widget);
    const Card card = this->card(option, index, itemSize);
    const QString& id = card.id;

    const QSize coverSize = useCoverSize(itemSize);

    const double zoom = HighlightDelegate::zoomFactor(option.widget);
    // Covers are kept at one size only, so a new zoom drops them along with the open requests.
    // Jobs already running still deliver, but loadeImageFinish discards images of the old size.
    // Unreadable ids get another try.
    if (zoom != m_zoomFactor) {
        m_zoomFactor = zoom;
        m_cache.clear();
        m_pending.clear();
        m_toRead.clear();
        m_unreadable.clear();
        m_cache.setMaxCost(cacheBudget(coverSize));
    }

    const QImage* cover = id.isEmpty() ? nullptr : m_cache.object(id);
    if (!cover) {
        cover = m_placeholder;
        // Without these tests each repaint of a waiting or failed cover would start another read.
        if (!id.isEmpty() && !m_pending.contains(id) && !m_unreadable.contains(id)) {
            // Persistent, so that the repaint reaches the same book if rows have moved by the time
            // its cover arrives.
            m_pending.insert(id, QPersistentModelIndex(index));
            // Read once the paint is over: starting the readers (and their
            // threads) would hold up the frame that shows the placeholders.
            if (m_toRead.isEmpty())
                QMetaObject::invokeMethod(
                    const_cast<IconModeDelegate*>(this), [this] { readRequestedCovers(); },
                    Qt::QueuedConnection);
            // Appended after the test for an empty list, so only the first id of a batch posts the
            // call that reads them all.
            m_toRead.append(id);
        }
    }

    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    const QColor background = selected && hovered ? m_selectedHoverBackground
                              : selected          ? m_selectedBackground
                              : hovered           ? m_hoverBackground
                                                  : QColor(Qt::transparent);
    if (background.alpha() > 0)
        painter->fillRect(option.rect, background);

    painter->translate(option.rect.left() - 3, option.rect.top());
    painter->translate(0, itemSize.height() - 66);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, option.rect.width(), option.rect.height());
    // Set after the translation, so the clip is in the card's own coordinates.
    painter->setClipRect(context.clip);
    card.document->documentLayout()->draw(painter, context);
    // Ends the card's translation and clip: the cover, star and badge are placed in the view's
    // coordinates. The new save() confines the opacity below to this tile.
    painter->restore();
    painter->save();

    // Holds until the last restore(), so the star and the badge fade together with the cover.
    if (card.downloaded == 0)
        painter->setOpacity(0.5);
    const int coverLeft = option.rect.left() + 15;
    const int coverTop = option.rect.top() + 13;
    painter->drawImage(coverLeft, coverTop, *cover);

    // The lower left corner of the cover. For a cover 180 high the star starts 13 + 180 - 15 = 178
    // below the top of the tile.
    const QRect star(coverLeft, coverTop + coverSize.height() - m_favoriteMarker->height(),
                     m_favoriteMarker->width(), m_favoriteMarker->height());
    painter->fillRect(star, m_starBackground);
    const QPixmap& starPicture =
        index.data(FavoriteRole).toBool() ? Pictures::favorite() : Pictures::unfavorite();
    painter->drawPixmap(star.topLeft(), starPicture);
    m_favoriteMarker->setPixmap(starPicture);

    // A booklet that is also a PDF shows the booklet badge only.
    const QPixmap* badge = card.booklet ? &Pictures::booklet() : card.pdf ? &Pictures::pdf(true) : nullptr;
    if (badge)
        painter->drawPixmap(coverLeft + coverSize.width() - badge->width(),
                            coverTop + coverSize.height() - badge->height(), *badge);
    painter->restore();
}

void IconModeDelegate::readRequestedCovers() const
{
    // Emptied before the jobs start, so that the next request finds an empty list and posts a new
    // call.
    const QStringList ids = std::exchange(m_toRead, {});
    for (const QString& id : ids) {
        // Asked for at another zoom, since dropped.
        if (!m_pending.contains(id))
            continue;
        // The job captures the inbox, the id and the size by value, and not the delegate, which
        // may be gone before it runs.
        QtConcurrent::run(QThreadPool::globalInstance(), [inbox = m_inbox, id, coverSize = m_coverSize] {
            // Read before locking: the lock would otherwise make the jobs wait for one another's
            // disk reads, and the delegate's thread with them.
            QImage* image = loadCoverImage(id, coverSize);
            QMutexLocker lock(&inbox->mutex);
            if (!inbox->delegate) {
                delete image;
                return;
            }
            // Recorded before the signal, so that the destructor finds the image if the signal is
            // never delivered.
            inbox->inFlight.insert(image);
            emit inbox->delegate->loadedImage(id, image);
        });
    }
}

bool IconModeDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (index.parent().isValid() || event->type() != QEvent::MouseButtonRelease || !model)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QRect area =
        m_favoriteMarker->rect().translated(option.rect.left() + 12, option.rect.bottom() - 70);
    // Toggles the favourite mark through the model. The result stays false even then, so the view
    // goes on with its own handling of the release.
    if (area.contains(mouse->pos()) && mouse->button() == Qt::LeftButton)
        model->setData(index, !model->data(index, FavoriteRole).toBool(), FavoriteRole);
    return false;
}

void IconModeDelegate::loadeImageFinish(QString itemId, QImage* img)
{
    {
        QMutexLocker lock(&m_inbox->mutex);
        // From here on the image belongs to this slot, which must cache or delete it.
        m_inbox->inFlight.remove(img);
    }
    if (!img)
        return;
    if (img->isNull()) {
        delete img;
        // Only an id still pending is marked unreadable. After a zoom change emptied m_pending, a
        // late failure leaves the id free to be requested again.
        if (m_pending.remove(itemId))
            m_unreadable.insert(itemId);
        return;
    }
    if (img->size() != m_coverSize) {
        // Loaded before the zoom changed.
        delete img;
        return;
    }
    // An id no longer pending gives an invalid index: the cover is still cached, but no repaint is
    // asked for.
    const QPersistentModelIndex index = m_pending.take(itemId);
    m_unreadable.remove(itemId);
    m_cache.insert(itemId, img, 1);
    // Views listen to the model, so the repaint is asked for by its signal. The empty role list
    // means that any role may have changed.
    if (index.isValid())
        emit const_cast<QAbstractItemModel*>(index.model())->dataChanged(index, index, {});
}

} // namespace Vesk::UI::Library
