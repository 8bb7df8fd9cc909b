#pragma once

#include <QPixmap>

// The markers the library's tile and details views draw, loaded on first use
// and kept for the process.
namespace Vesk::UI::Library::Pictures {

const QPixmap& favorite();
const QPixmap& unfavorite();
const QPixmap& booklet();
// The PDF badge: narrower in a details cell than on a tile.
const QPixmap& pdf(bool onTile);

} // namespace Vesk::UI::Library::Pictures
