#include "Vesk/UI/Core/FileDialog/FileDialogLook.h"

#include "core/i18n/LocalText.h"
#include "core/text/TextDirection.h"
#include "Vesk/UI/Core/Theme/InterfaceStyle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QStyleOptionComboBox>
#include <QTimer>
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

// Widens the size, type and date columns of Qt's file list to hold what
// they show, whenever that may have grown: rows come in after the chooser
// is shown (types and dates among the last), and the view's font changes
// with the interface's face. Several calls in a row make one pass.
class ColumnFitter : public QObject
{
public:
    explicit ColumnFitter(QTreeView* tree) : QObject(tree), m_tree(tree)
    {
        m_pass.setSingleShot(true);
        m_pass.setInterval(0);
        connect(&m_pass, &QTimer::timeout, this, &ColumnFitter::fit);
        tree->installEventFilter(this);
    }

    void fitSoon() { m_pass.start(); }

    void fit()
    {
        for (const int column : {Size, Type, Modified}) {
            // Public on the base class only.
            const int wanted = static_cast<QAbstractItemView*>(m_tree)->sizeHintForColumn(column);
            if (m_tree->header()->sectionSize(column) < wanted)
                m_tree->header()->resizeSection(column, wanted);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_tree &&
            (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            fitSoon();
        return false;
    }

private:
    QTreeView* m_tree;
    QTimer m_pass;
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

namespace {
// Qt's chooser writes its history into the user's "QtProject.conf", which
// all Qt programs share. When the file was not there as the program's
// choosers opened and holds nothing but theirs once the last has gone, it
// goes again: the program leaves nothing of its own behind it.
class ChooserHistory : public QObject
{
public:
    using QObject::QObject;

    void opened(QFileDialog* dialog)
    {
        if (m_open.contains(dialog))
            return;
        if (m_open.isEmpty())
            m_madeHere = !QFileInfo::exists(historyFile());
        m_open.insert(dialog);
        connect(dialog, &QObject::destroyed, this, [this](QObject* gone) { closed(gone); });
    }

private:
    static QString historyFile()
    {
        return QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    }

    // The chooser has written its history by the time it is destroyed.
    void closed(QObject* dialog)
    {
        if (!m_open.remove(dialog) || !m_open.isEmpty() || !m_madeHere)
            return;
        const QString file = historyFile();
        {
            const QSettings history(file, QSettings::IniFormat);
            for (const QString& key : history.allKeys())
                if (!key.startsWith(QLatin1String("FileDialog/")))
                    return;
        }
        QFile::remove(file);
    }

    QSet<QObject*> m_open;
    bool m_madeHere = false;
};

QPointer<ChooserHistory> g_chooserHistory;
} // namespace

void FileDialogLook::install()
{
    static QPointer<FileDialogLook> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new FileDialogLook(QCoreApplication::instance());
    g_chooserHistory = new ChooserHistory(installed);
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
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setLayoutDirection(Qt::LeftToRight);
        // The names the line offers complete it: drawn as the list draws
        // them, or a right-to-left popup shows "mbk.001_00001".
        if (QCompleter* completer = name->completer())
            if (QAbstractItemView* popup = completer->popup())
                popup->setItemDelegate(new FileItemDelegate(popup));
    }
    // Dates in the interface's calendar and digits, and types in its words,
    // are longer than the samples Qt sized their columns by: those widen to
    // hold what they show, and the name column takes what room is left, so
    // that they are seen without scrolling.
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog->findChild<QFileSystemModel*>();
    if (tree && files) {
        tree->header()->setSectionResizeMode(Name, QHeaderView::Stretch);
        auto* fitter = new ColumnFitter(tree);
        QObject::connect(files, &QFileSystemModel::directoryLoaded, fitter, &ColumnFitter::fitSoon);
        QObject::connect(files, &QAbstractItemModel::rowsInserted, fitter, &ColumnFitter::fitSoon);
        QObject::connect(files, &QAbstractItemModel::dataChanged, fitter, &ColumnFitter::fitSoon);
        QObject::connect(files, &QAbstractItemModel::layoutChanged, fitter, &ColumnFitter::fitSoon);
        // A folder the model read before, for the completion of a typed
        // path, is shown with no new rows.
        QObject::connect(files, &QFileSystemModel::rootPathChanged, fitter, &ColumnFitter::fitSoon);
        fitter->fit();
    }
}

bool FileDialogLook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            apply(dialog);
            if (g_chooserHistory)
                g_chooserHistory->opened(dialog);
        }
    return false;
}

} // namespace Vesk::UI::Core
