/*
 * Draws a media as a fixed-size tile from values the model returns by role. Painting goes from
 * back to front: border and panel, then the title if there is one, then the picture, then the
 * marker. All tiles of a delegate share one text document, which is refilled for each title, and
 * all delegates share the three state colours.
 */
#include "Vesk/UI/Gallery/GalleryModel/GalleryModeDelegate.h"

#include "core/models/Roles.h"
#include "core/settings/AppConfig.h"
#include "core/settings/ThemeValues.h"
#include "Vesk/UI/Gallery/GalleryModel/GalleryModel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <utility>

namespace Vesk::UI::Gallery {

namespace {
// Shared by every delegate; the last one made reads them from the theme.
QColor g_hoverColor(QStringLiteral("#b5b5b5"));
QColor g_selectionColor(QStringLiteral("#c2c2c2"));
QColor g_selectedHoverColor(QStringLiteral("#f1f1f1"));
} // namespace

GalleryModeDelegate::GalleryModeDelegate(QObject* parent)
    : QStyledItemDelegate(parent), textDocument(std::make_shared<QTextDocument>())
{
    // A theme without the key keeps the colour there was.
    for (auto [colour, key] :
         {std::pair{&g_hoverColor, "BgItemView1"}, std::pair{&g_selectionColor, "BgItemView10"},
          std::pair{&g_selectedHoverColor, "BgItemView11"}}) {
        const QColor themed = getQColor(QLatin1String(key));
        if (themed.isValid())
            *colour = themed;
    }
}

GalleryModeDelegate::~GalleryModeDelegate() = default;

void GalleryModeDelegate::setItemSize(int width, int height)
{
    itemWidth = width;
    itemHeight = height;
}

void GalleryModeDelegate::setShowIcon(bool show)
{
    showIcon = show;
}

QSize GalleryModeDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(itemWidth, itemHeight);
}

QString GalleryModeDelegate::tileDescription(const QString& description)
{
    // 100 characters stay as they are; 101 become the first 100 and three dots, 103 in all.
    if (description.size() > 100)
        return description.left(100) + QStringLiteral("...");
    return description;
}

QString GalleryModeDelegate::mediaPath(const QString& folder, const QString& name)
{
    // Nothing is put between the two parts, so the folder must end with its own separator: "pics/"
    // and "a\b.png" give "pics/a/b.png".
    QString file = name;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder + file;
}

void GalleryModeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // The style sheet is read once, at the first paint, and must be in place before setHtml(),
    // because a default style sheet affects only HTML set after it.
    if (!styleSheetApplied) {
        textDocument->setDefaultStyleSheet(qApp ? qApp->styleSheet() : QString());
        styleSheetApplied = true;
    }
    const int W = itemWidth;
    const int H = itemHeight;
    const QRect R = option.rect;
    painter->save();

    const QString description = tileDescription(index.data(DescriptionRole).toString());
    const int kind = index.data(TypeRole).toInt();
    const QString name =
        kind == Image ? index.data(MediaRole).toString() : index.data(BackgroundFileRole).toString();
    QString picture;
    if (!name.isEmpty())
        picture = mediaPath(AppConfig::instance()->getDataProperty(DataProperty::GalleryImages), name);
    // A video or a movie with a picture of its own shows it whole, as a
    // picture does; a video or a sound without one shows its kind's, told
    // by its description under it, and a movie without one its panel only.
    // A sound's picture (a speaker's) says nothing of the sound: its
    // description goes under it too.
    bool defaultPicture = false;
    if (name.isEmpty() && (kind == Video || kind == Sound)) {
        picture = kind == Sound ? QStringLiteral(":/Resources/images/DefaultSoundListBg.png")
                                : QStringLiteral(":/Resources/images/DefaultVideoListBg.png");
        defaultPicture = true;
    }
    // A titled tile gives up its lower part to the description and takes a smaller picture.
    const bool titled = defaultPicture || kind == Sound;

    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    QColor border(QStringLiteral("transparent"));
    if (selected && hovered)
        border = g_selectedHoverColor;
    else if (selected)
        border = g_selectionColor;
    else if (hovered)
        border = g_hoverColor;
    // The border is the rim of this full fill: the panel painted next leaves 3 pixels of it on
    // each side. Without a state the fill is transparent and the rim shows the view's background.
    painter->fillRect(R, border);
    painter->fillRect(QRect(R.x() + 3, R.y() + 3, W - 6, H - 6), g_hoverColor);

    if (titled) {
        // The four values go in with one arg() call, so a "%1" inside a description is not taken
        // for a placeholder. Escaping keeps "<" and "&" in it as text.
        const QString html =
            QStringLiteral(
                "<table width='%1' height='' style='background-color:transparent;padding: 3px 3px 30px "
                "3px; '><tr><td align='center'  style='color:%2; font:%3; padding:5px 15px 0px "
                "3px;'>%4</td></tr></table>")
                .arg(QString::number(W), getColor(QStringLiteral("FontLibraryBookTitle")),
                     getFont(QStringLiteral("FontLibraryBookTitle")), description.toHtmlEscaped());
        textDocument->setDefaultFont(option.font);
        // Setting the width lays the document out again, so it is done only when the width has
        // changed.
        if (textDocument->textWidth() != R.width())
            textDocument->setTextWidth(R.width());
        painter->translate(R.x() - 3, R.y());
        textDocument->setHtml(html);
        // With a height of 270 the title starts 180 pixels below the top of the tile.
        painter->translate(0, H - 90);
        painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                QPainter::SmoothPixmapTransform);
        textDocument->drawContents(painter, QRectF(0, 0, R.width(), R.height()));
        // Drops the translation made for the title, since the picture is placed in the view's
        // coordinates; the new save() pairs with the restore() after the picture.
        painter->restore();
        painter->save();
    }

    QImage image(picture);
    // A missing or unreadable file gives a null image, and the tile keeps just what is painted so
    // far.
    if (!image.isNull()) {
        // For a 270 by 270 tile the picture must fit 150 by 150 with a title and 264 by 264
        // without. An 800 by 400 picture without a title becomes 264 by 132.
        const QSize box = titled ? QSize(W - 120, H - 120) : QSize(W - 6, H - 6);
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation);
        const int w = image.width();
        const int h = image.height();
        // Under a title the picture starts at 30 and is at most H - 120 high, so it ends by H -
        // 90, where the text begins. Otherwise it is centred: a height of 132 in 270 starts at 69.
        const int y = titled ? R.y() + 30 : R.y() + (H - h) / 2;
        painter->drawImage(QRect(R.x() + (W - w) / 2, y, w, h), image);
    }
    painter->restore();

    if (showIcon && !defaultPicture && kind != Image) {
        QPixmap marker;
        if (kind == Video)
            marker = QPixmap(QStringLiteral(":/Resources/images/favorite___.png"));
        else if (kind == Sound)
            marker = QPixmap(QStringLiteral(":/Resources/images/unfavorite___.png"));
        // A flash has no marker picture, so its pixmap stays null and nothing is drawn.
        if (!marker.isNull())
            painter->drawPixmap(QRect(R.x() + 10, R.y() + 10, 15, 15),
                                marker.scaled(15, 15, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
}

} // namespace Vesk::UI::Gallery
