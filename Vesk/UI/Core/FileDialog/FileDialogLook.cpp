#include "Vesk/UI/Core/FileDialog/FileDialogLook.h"

#include "core/i18n/LocalText.h"
#include "core/text/TextDirection.h"
#include "Vesk/UI/Core/Theme/InterfaceStyle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QTreeView>

namespace Vesk::UI::Core {

namespace {
// The columns of Qt's file list.
enum Column
{
    Name = 0,
    Size = 1,
    Type = 2,
    Modified = 3
};

// Draws a combo box's text as a left-to-right run: the chooser's folder box
// shows a path.
class PathBoxStyle : public InterfaceStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ComboBoxLabel)
            if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
                QStyleOptionComboBox isolated(*box);
                isolated.currentText = Utility::isolateLeftToRight(box->currentText);
                InterfaceStyle::drawControl(element, &isolated, painter, widget);
                return;
            }
        InterfaceStyle::drawControl(element, option, painter, widget);
    }
};
} // namespace

QString FileItemDelegate::shownText(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    initStyleOption(&option, index);
    return option.text;
}

void FileItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.isEmpty())
        return;
    const QLocale locale;
    switch (index.column()) {
    case Name:
        option->text = Utility::isolateByContent(option->text);
        break;
    case Size:
    case Modified: {
        const QFileInfo info(index.siblingAtColumn(Name).data(QFileSystemModel::FilePathRole).toString());
        if (!info.exists())
            break;
        option->text = index.column() == Size ? localDigits(locale.formattedDataSize(info.size()), locale)
                                              : dateTimeText(info.lastModified(), locale);
        break;
    }
    default:
        break;
    }
}

void FileDialogLook::install()
{
    static QPointer<FileDialogLook> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new FileDialogLook(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

void FileDialogLook::apply(QFileDialog* dialog)
{
    if (!dialog || dialog->property("veskFileDialogLook").toBool())
        return;
    dialog->setProperty("veskFileDialogLook", true);
    for (const char* name : {"listView", "treeView"})
        if (auto* view = dialog->findChild<QAbstractItemView*>(QLatin1String(name)))
            view->setItemDelegate(new FileItemDelegate(view));
    // A path and a file name read left to right in any interface.
    if (auto* lookIn = dialog->findChild<QComboBox*>(QStringLiteral("lookInCombo"))) {
        // The widget does not own a style set on it.
        auto* style = new PathBoxStyle;
        style->setParent(lookIn);
        lookIn->setStyle(style);
    }
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setLayoutDirection(Qt::LeftToRight);
    // Dates in the interface's calendar and digits, and types in its words,
    // are longer than the samples Qt sized their columns by: those widen to
    // hold what they show, and the name column takes what room is left, so
    // that they are seen without scrolling.
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog->findChild<QFileSystemModel*>();
    if (tree && files) {
        tree->header()->setSectionResizeMode(Name, QHeaderView::Stretch);
        const auto widen = [tree] {
            for (const int column : {Size, Type, Modified}) {
                // Public on the base class only.
                const int wanted = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(column);
                if (tree->header()->sectionSize(column) < wanted)
                    tree->header()->resizeSection(column, wanted);
            }
        };
        QObject::connect(files, &QFileSystemModel::directoryLoaded, tree, widen);
        widen();
    }
}

bool FileDialogLook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QFileDialog*>(watched))
            apply(dialog);
    return false;
}

} // namespace Vesk::UI::Core
