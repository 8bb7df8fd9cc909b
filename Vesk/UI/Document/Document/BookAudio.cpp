/*
 * Ties the play bar to the text of the book: playing starts from the selection, and the selection
 * then follows the playing. m_current is the sound being played and m_soundRange the text last
 * shown for it. play() sets m_current, and until then followPosition() and stepSound() do nothing.
 */
#include "Vesk/UI/Document/Document/BookAudio.h"

#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/DocumentPlace.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/PageGuard.h"

#include "core/document/IDocument.h"
#include "core/document/IRange.h"
#include "core/document/ISound.h"

namespace Vesk::UI::Document {

using Report = PageGuard::Report;

BookAudio::BookAudio(DocumentWidget& page, DocumentPlace& place, const RelatedWidgets& widgets)
    : QObject(&page), m_page(page), m_place(place), m_widgets(widgets)
{}

void BookAudio::prepare()
{
    Core::PlayerControlsWidget* controls = m_widgets.playerControls;
    if (!controls)
        return;
    // Both belong to the book shown before.
    m_current.reset();
    m_soundRange.reset();
    const auto& document = m_place.document();
    bool hasSound = false;
    QString source;
    PageGuard().run(Report::Log,
                    QT_TRANSLATE_NOOP("vesk", "The recordings of the book cannot be read."), [&] {
        hasSound = document && document->hasSound();
        const auto context = hasSound ? document->getMainContext() : nullptr;
        const auto sounds = context ? context->getSounds() : QVector<SoundPointer>();
        if (m_soundIndex < sounds.size())
            source = sounds.at(m_soundIndex)->getSource();
    });
    // The bar's parent is hidden, not the bar alone, so its surroundings go with it.
    if (QWidget* holder = controls->parentWidget())
        holder->setVisible(hasSound);
    controls->setSource(source);
    if (!source.isEmpty())
        m_page.clearSelection();
}

void BookAudio::play()
{
    Core::PlayerControlsWidget* controls = m_widgets.playerControls;
    const auto& document = m_place.document();
    if (!controls || !document)
        return;
    PageGuard().run(Report::Log, QT_TRANSLATE_NOOP("vesk", "The recording cannot be played."), [&] {
        const std::shared_ptr<const Vesk::Document::IRange> selection = m_page.lazyTextView()->selectionRange();
        // While a sound plays, its text is the selection, so pressing play again finds an overlap
        // and goes on without a seek. A selection elsewhere starts a new sound.
        if (m_current && selection) {
            const auto playing = m_current->getRange();
            if (playing && playing->hasOverlap(*selection)) {
                controls->play();
                return;
            }
        }
        const auto range = selection ? selection : document->getMainContext();
        if (!range)
            return;
        const auto sounds = range->getSounds();
        if (m_soundIndex >= sounds.size())
            return;
        // Set before playing starts, since followPosition() drops positions while it is null.
        m_current = sounds.at(m_soundIndex);
        controls->setSource(m_current->getSource());
        controls->seekTo(m_current->getStartPosition());
        controls->play();
    });
}

void BookAudio::followPosition(qint64 position)
{
    if (!m_current)
        return;
    // One way only: a position in a gap between two sounds would otherwise
    // send the walk back and forth for ever.
    const bool forward = position >= m_current->getEndPosition();
    SoundPointer sound = m_current;
    // A sound covers its start but not its end. With sounds 0-100, 100-250 and 300-400 and the
    // first one current, position 320 walks forward to the third; position 270 stops there too, as
    // 270 is before 300, and ends with no sound.
    while (sound && (position < sound->getStartPosition() || position >= sound->getEndPosition())) {
        if (forward ? position < sound->getStartPosition() : position >= sound->getEndPosition()) {
            sound.reset(); // passed it: the position lies between two sounds
            break;
        }
        sound = forward ? sound->getNext() : sound->getPrevious();
    }
    m_current = sound;
    if (!sound) {
        if (Vesk::IPlayer* player = m_widgets.playerControls.data())
            player->stop();
        m_page.clearSelection();
        return;
    }
    // Compares pointers, not contents, so further positions within the same range do not scroll
    // and select again.
    if (sound->getRange() != m_soundRange)
        show(sound->getRange());
}

void BookAudio::stepSound(bool forward)
{
    if (!m_current)
        return;
    m_current = forward ? m_current->getNext() : m_current->getPrevious();
    if (!m_current || m_current->getRange() == m_soundRange)
        return;
    // The seek is needed here because, unlike in followPosition(), the player is not yet at this
    // sound.
    if (Core::PlayerControlsWidget* controls = m_widgets.playerControls)
        controls->seekTo(m_current->getStartPosition());
    show(m_current->getRange());
}

void BookAudio::show(const std::shared_ptr<const Vesk::Document::IRange>& range)
{
    m_soundRange = range;
    m_page.scrollToRange(range, QAbstractItemView::EnsureVisible);
    m_page.setSelectionRange(range);
}

} // namespace Vesk::UI::Document
