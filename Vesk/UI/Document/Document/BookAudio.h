#pragma once

#include <QObject>

#include <memory>

namespace Vesk::Document {
class IRange;
class ISound;
} // namespace Vesk::Document

namespace Vesk::UI::Document {

class DocumentPlace;
class DocumentWidget;
struct RelatedWidgets;

// The recordings of a book read aloud: the play bar that the embedding view
// hands in plays the sound of the selection (or of the book's start), the
// text of the sound playing is selected and kept in view, and the bar's
// previous and next buttons step from sound to sound.
class BookAudio : public QObject
{
    Q_OBJECT
public:
    using SoundPointer = std::shared_ptr<Vesk::Document::ISound>;

    BookAudio(DocumentWidget& page, DocumentPlace& place, const RelatedWidgets& widgets);

    // Prepares the play bar for the book just shown: shown only for a book
    // with sound, loaded with its first sound.
    void prepare();
    void play();
    void followPosition(qint64 position);
    void stepSound(bool forward);

    SoundPointer currentSound() const { return m_current; }

private:
    void show(const std::shared_ptr<const Vesk::Document::IRange>& range);

    DocumentWidget& m_page;
    DocumentPlace& m_place;
    const RelatedWidgets& m_widgets;
    // Which of a range's sounds playing starts with.
    int m_soundIndex = 0;
    SoundPointer m_current;
    std::shared_ptr<const Vesk::Document::IRange> m_soundRange;
};

} // namespace Vesk::UI::Document
