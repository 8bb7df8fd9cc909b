#include "Vesk/UI/Document/Document/PlaceControls.h"

#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/DocumentPlace.h"
#include "Vesk/UI/Document/Document/PageGuard.h"

#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/i18n/Translation.h"
#include "core/text/TextPreProcess.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>

namespace Vesk::UI::Document {

using Report = PageGuard::Report;
using Vesk::Utility::TextPreProcess;

PlaceControls::PlaceControls(QObject* page, DocumentPlace& place, const RelatedWidgets& widgets,
                             Core::ILazyTextView* view)
    : QObject(page), m_place(place), m_widgets(widgets), m_view(view)
{}

void PlaceControls::initialVolumBox(int currentIndex)
{
    const auto volumes = m_place.readVolumes();
    QComboBox* box = m_widgets.volumeBox;
    if (!volumes || !box)
        return;
    {
        // Emptying and filling the box must not open its first volume on
        // the way; choosing the index at the end may.
        const bool filling = m_fillingVolumeBox;
        m_fillingVolumeBox = true;
        box->clear();
        box->setVisible(volumes->list.size() > 1);
        for (const auto& volume : volumes->list)
            box->addItem(vesk::tr("Volume %L1").arg(volume.serialNo), volume.id);
        m_fillingVolumeBox = filling;
    }
    box->setCurrentIndex(volumes->shown >= 0 ? volumes->shown : currentIndex);
}

void PlaceControls::showVolumes()
{
    m_fillingVolumeBox = true;
    initialVolumBox(0);
    m_fillingVolumeBox = false;
}

void PlaceControls::initialSectionBox()
{
    // Another book: the controls follow what the view shows of it.
    hold(false);
    QComboBox* box = m_widgets.sectionBox;
    if (!box || !m_place.document())
        return;
    box->clear();
    const QStringList titles = m_place.sectionTitles();
    box->setVisible(titles.size() > 1);
    for (const QString& title : titles)
        box->addItem(TextPreProcess::localizeDigit(title, QLocale()));
}

void PlaceControls::onSectionChanged(int index)
{
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "A section of the book cannot be read."), [&] {
        const auto section = m_place.chooseSection(index);
        if (!section)
            return;
        if (QPushButton* count = m_widgets.pageCountButton) {
            QString text;
            if (section->lastPage) {
                m_sectionLastPage = *section->lastPage;
                text = QStringLiteral("%L1").arg(m_sectionLastPage);
            }
            count->setText(text);
        }
        if (!m_fillingVolumeBox && section->range)
            showPlace(section->range, QAbstractItemView::PositionAtTop);
    });
}

void PlaceControls::enterPage(bool typed)
{
    if (!m_place.document())
        return;
    if (typed) {
        // The edit shows numbers as the locale writes them, group
        // separators included.
        QString text = TextPreProcess::normalizeDigit(m_widgets.pageEdit->text()).trimmed();
        text.remove(QChar(0x066C)).remove(QLatin1Char(',')).remove(QLocale().groupSeparator());
        m_place.setPageText(text);
    }
    if (m_place.pageText().isEmpty())
        return;
    const QString wanted = m_place.pageText();
    bool found = false;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "A page of the book cannot be read."),
                    [&] { setPage(m_place.pageToEnter(&found)); });
    if (!found && typed && m_widgets.pageEdit) {
        // Said where the reader looks, without a box to dismiss.
        QLineEdit* edit = m_widgets.pageEdit;
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())),
                           vesk::tr("This book has no page %1.")
                               .arg(TextPreProcess::localizeDigit(wanted, QLocale())),
                           edit);
    }
}

bool PlaceControls::setPage(const PagePointer& page)
{
    const auto range = m_place.enterPage(page);
    if (!range)
        return false;
    // At the top, where the controls read the page shown.
    showPlace(range, QAbstractItemView::PositionAtTop);
    return true;
}

QPoint PlaceControls::referencePoint() const
{
    return m_place.referencePoint(m_view->size());
}

void PlaceControls::getCurrentPage(std::function<void(std::shared_ptr<Vesk::Document::IPage>)> callback)
{
    QPointer<PlaceControls> self(this);
    m_view->rangeAt(referencePoint(), [self, callback](RangePointer range) {
        if (!self || !range)
            return;
        PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The page shown cannot be read."),
                        [&] { callback(range->getStartPage()); });
    });
}

void PlaceControls::turnPage(bool forward)
{
    getCurrentPage([this, forward](std::shared_ptr<Vesk::Document::IPage> page) {
        if (page)
            setPage(forward ? page->next() : page->previous());
    });
}

void PlaceControls::showPlace(const RangePointer& range, QAbstractItemView::ScrollHint hint)
{
    m_view->scrollToRange(range, hint);
    if (!range || !m_place.showsText() || !m_place.document())
        return;
    // The view gets there in steps as it lays the rows out, and may show the
    // place below its top (a hit it centres): read from the view meanwhile,
    // the controls would name the page before.
    follow(range);
    hold(true);
}

void PlaceControls::viewMoved()
{
    if (!m_held)
        updateControls();
}

void PlaceControls::hold(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    if (held) {
        watch(m_view.data());
        return;
    }
    for (const QPointer<QObject>& watched : qAsConst(m_watched))
        if (watched)
            watched->removeEventFilter(this);
    m_watched.clear();
}

// Only the view's own widgets: the reader's moves reach it through them.
// Those made while the place is held are watched too (the web engine makes
// its focus proxy when its page first shows).
void PlaceControls::watch(QObject* object)
{
    if (!object || !object->isWidgetType())
        return;
    object->installEventFilter(this);
    m_watched.append(object);
    for (QObject* child : object->children())
        watch(child);
}

bool PlaceControls::eventFilter(QObject* watched, QEvent* event)
{
    // The reader's own moves reach the view as these: a wheel, a key, a
    // press on its text or its scroll bar, a touch.
    switch (event->type()) {
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (m_held && watched->isWidgetType())
            hold(false);
        break;
    case QEvent::ChildAdded:
        if (m_held)
            watch(static_cast<QChildEvent*>(event)->child());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PlaceControls::updateControls()
{
    hold(false);
    if (!m_place.document())
        return;
    QPointer<PlaceControls> self(this);
    m_view->rangeAt(referencePoint(), [self](RangePointer range) {
        if (self && range && self->m_place.document())
            self->follow(range);
    });
}

void PlaceControls::follow(const RangePointer& range)
{
    // The controls follow the view; none of them moves it.
    m_fillingVolumeBox = true;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The place shown cannot be read."), [&] {
        if (!m_place.follow(range))
            return;
        if (QLineEdit* edit = m_widgets.pageEdit)
            edit->setText(QStringLiteral("%L1").arg(m_place.pageText().toInt()));
        emit pageShown(m_place.pageText());
        emit placeShown(range);
        if (QComboBox* box = m_widgets.sectionBox)
            box->setCurrentIndex(m_place.sectionIndex());
        updateVolumeControl();
    });
    m_fillingVolumeBox = false;
}

void PlaceControls::updateVolumeControl()
{
    if (!m_place.document())
        return;
    const bool filling = m_fillingVolumeBox;
    m_fillingVolumeBox = true;
    const int index = m_place.followVolume();
    QComboBox* box = m_widgets.volumeBox;
    if (box && box->currentIndex() != index)
        box->setCurrentIndex(index);
    m_fillingVolumeBox = filling;
}

void PlaceControls::retranslate()
{
    initialVolumBox(m_widgets.volumeBox ? m_widgets.volumeBox->currentIndex() : 0);
    if (QPushButton* count = m_widgets.pageCountButton)
        count->setText(QStringLiteral("%L1").arg(m_sectionLastPage));
    if (QLineEdit* edit = m_widgets.pageEdit)
        edit->setText(QStringLiteral("%L1").arg(TextPreProcess::localizeDigit(edit->text(), QLocale())));
}

void PlaceControls::restore(int volumeIndex, int sectionIndex, const QString& pageText)
{
    m_place.setVolumeIndex(volumeIndex);
    if (m_widgets.volumeBox && volumeIndex > 0)
        m_widgets.volumeBox->setCurrentIndex(volumeIndex);
    m_place.setSectionIndex(sectionIndex);
    if (m_widgets.sectionBox && sectionIndex > 0)
        m_widgets.sectionBox->setCurrentIndex(sectionIndex);
    m_place.setPageText(pageText);
    if (m_widgets.pageEdit && !pageText.isEmpty()) {
        m_widgets.pageEdit->setText(pageText);
        enterPage(false);
    }
}

} // namespace Vesk::UI::Document
