/*
 * Loads marker images from the program's resources and scales them to fixed pixel sizes. The
 * accessors keep their pixmaps in function-local statics, so the first call must come after the
 * GUI application exists.
 */
#include "Vesk/UI/Library/Pictures/Pictures.h"

namespace Vesk::UI::Library::Pictures {

namespace {
QPixmap picture(const char* resource, const QSize& size)
{
    return QPixmap(QString::fromLatin1(resource)).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
} // namespace

const QPixmap& favorite()
{
    static const QPixmap p = picture(":/Resources/images/favorite___.png", QSize(15, 15));
    return p;
}

const QPixmap& unfavorite()
{
    static const QPixmap p = picture(":/Resources/images/unfavorite___.png", QSize(15, 15));
    return p;
}

const QPixmap& booklet()
{
    static const QPixmap p = picture(":/Resources/images/booklet.png", QSize(16, 16));
    return p;
}

const QPixmap& pdf(bool onTile)
{
    // Both sizes are made on the first call, whichever is asked for.
    static const QPixmap cell = picture(":/Resources/images/pdf.png", QSize(21, 28));
    static const QPixmap tile = picture(":/Resources/images/pdf.png", QSize(28, 28));
    return onTile ? tile : cell;
}

} // namespace Vesk::UI::Library::Pictures
