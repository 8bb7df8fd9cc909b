#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace Vesk::Document {
class IPage;
class IRange;
} // namespace Vesk::Document

namespace Vesk::UI::Core {
class ILazyTextView;
}

namespace Vesk::UI::Document {

class DocumentPlace;
struct RelatedWidgets;

// The book page's position controls (page edit, page-count button, section
// and volume boxes) and the moves they make: they fill the boxes for the
// book shown, move the view to a chosen section or a typed page, turn pages,
// and follow the place the view reports while the reader scrolls. The
// bookkeeping itself is the place's.
class PlaceControls : public QObject
{
    Q_OBJECT
public:
    using PagePointer = std::shared_ptr<const Vesk::Document::IPage>;
    using RangePointer = std::shared_ptr<const Vesk::Document::IRange>;

    PlaceControls(QObject* page, DocumentPlace& place, const RelatedWidgets& widgets,
                  Core::ILazyTextView* view);

    // Raised while the page sets the boxes itself, so that their change
    // signals neither move the view nor open a volume.
    bool fillingVolumeBox() const { return m_fillingVolumeBox; }

    // Fills the volume box with the series' downloaded volumes and selects
    // the one shown, or the index when it is not among them.
    void initialVolumBox(int currentIndex);
    // The same for a book just shown: the box shows its volume and opens
    // none.
    void showVolumes();
    void initialSectionBox();
    void onSectionChanged(int index);
    // Moves to the page of the place's page text, or, when the reader typed
    // it, of the page edit's text.
    void enterPage(bool typed);
    bool setPage(const PagePointer& page);
    // Hands the page under the view's reference point to the callback once
    // the view answers; not at all when it reports no range.
    void getCurrentPage(std::function<void(std::shared_ptr<Vesk::Document::IPage>)> callback);
    void turnPage(bool forward);
    // Moves the view to a place, with the hint as the text view takes it,
    // and has the controls name that place at once. They keep naming it
    // while the view settles there, until the reader moves the view.
    void showPlace(const RangePointer& range, QAbstractItemView::ScrollHint hint);
    // Brings the controls in line with the place the view shows.
    void updateControls();
    // The view has moved: the controls follow it, unless they name a place
    // the page moved to and the reader has not moved the view since.
    void viewMoved();
    void updateVolumeControl();
    // The controls' texts in the language and digits of the locale.
    void retranslate();
    // The place saved with a tab; a page text moves the view there.
    void restore(int volumeIndex, int sectionIndex, const QString& pageText);

signals:
    // The number of the page now shown, for the bookmark button.
    void pageShown(const QString& number);
    // The place the view now shows, for the table of contents.
    void placeShown(const std::shared_ptr<const Vesk::Document::IRange>& range);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint referencePoint() const;
    void follow(const RangePointer& range);
    void hold(bool held);
    void watch(QObject* object);

    DocumentPlace& m_place;
    const RelatedWidgets& m_widgets;
    // Guarded: the view goes before the page's other children.
    QPointer<Core::ILazyTextView> m_view;
    bool m_fillingVolumeBox = false;
    // The last page of the chosen section, as the page-count button shows it.
    int m_sectionLastPage = 0;
    // The controls name a place the page moved to, not what the view reports.
    bool m_held = false;
    // The view's widgets watched for the reader's moves while held.
    QList<QPointer<QObject>> m_watched;
};

} // namespace Vesk::UI::Document
