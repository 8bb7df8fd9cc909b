/*
 * Keeps one fixed table of named colours and serves it as a flat list model. The row count, the
 * data and both lookups, row to colour and colour to row, read that table, so its order defines
 * the row numbers.
 */
#include "core/research/NoteColorModel.h"

#include "core/i18n/Translation.h"

namespace Vesk {

// Alpha is left out, and an invalid colour comes out as "rgb(0, 0, 0)".
QString qColorToRgb(const QColor& color)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

} // namespace Vesk

namespace Vesk::Research::Model {

namespace {

struct NamedColor
{
    QColor color;
    const char* name;
};

const QVector<NamedColor>& namedColors()
{
    // Light enough that the text stays legible on them.
    static const QVector<NamedColor> list{
        {QColor(0xff, 0xf1, 0x76), QT_TRANSLATE_NOOP("vesk", "Yellow")},
        {QColor(0xae, 0xd5, 0x81), QT_TRANSLATE_NOOP("vesk", "Green")},
        {QColor(0x81, 0xd4, 0xfa), QT_TRANSLATE_NOOP("vesk", "Blue")},
        {QColor(0xf4, 0x8f, 0xb1), QT_TRANSLATE_NOOP("vesk", "Pink")},
        {QColor(0xff, 0xb7, 0x4d), QT_TRANSLATE_NOOP("vesk", "Orange")},
        {QColor(0xce, 0x93, 0xd8), QT_TRANSLATE_NOOP("vesk", "Purple")},
    };
    return list;
}

} // namespace

NoteColorModel::NoteColorModel(QObject* parent) : QAbstractListModel(parent) {}

const QVector<QColor>& NoteColorModel::colors()
{
    static const QVector<QColor> list = [] {
        QVector<QColor> colors;
        // Copied in table order, so a position found here is also a row of the model.
        for (const auto& named : namedColors())
            colors << named.color;
        return colors;
    }();
    return list;
}

int NoteColorModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : namedColors().size();
}

QVariant NoteColorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= namedColors().size())
        return {};
    const auto& named = namedColors().at(index.row());
    switch (role) {
    case Qt::BackgroundRole:
        return named.color;
    case Qt::ToolTipRole:
        // The table holds untranslated source texts; they are translated at each request.
        return vesk::tr(named.name);
    default:
        return {};
    }
}

QColor NoteColorModel::getColor(int row) const
{
    return row >= 0 && row < namedColors().size() ? namedColors().at(row).color : QColor();
}

QModelIndex NoteColorModel::index(const QColor& color) const
{
    if (!color.isValid())
        return {};
    // QColor equality also compares colour spec and alpha; rebuilding from rgb() makes the colour
    // opaque RGB like the table's, so a half-transparent (255, 241, 118) still finds row 0.
    const int row = colors().indexOf(QColor(color.rgb()));
    return row < 0 ? QModelIndex() : index(row, 0);
}

} // namespace Vesk::Research::Model
