/*
 * Holds ten phrases for quick insertion, carries them between the settings store and memory, and
 * gives each slot its menu caption and shortcut key. Loading and registering both pass through
 * setPhrases, so listeners hear phrasesChanged either way. Slots count from 1, the list behind
 * them from 0.
 */
#include "aids/phrasebook.h"

#include "document/documenthost.h"
#include "platform/settingsstore.h"

namespace {
const QString application = QStringLiteral("Mizuhane");
const QString section = QStringLiteral("Tanbun");

bool isSlot(int slot)
{
    return slot >= 1 && slot <= PhraseBook::SlotCount;
}
} // namespace

PhraseBook::PhraseBook(QObject *parent) : QObject(parent)
{
    // Fills the list to its full length at once, because setPhrases and phrase index into it
    // without checking its size.
    for (int slot = 1; slot <= SlotCount; ++slot)
        m_phrases.append(unregistered());
}

QString PhraseBook::unregistered()
{
    return QStringLiteral("なし");
}

QString PhraseBook::settingsKey(int slot)
{
    return QStringLiteral("T%1").arg(slot);
}

QString PhraseBook::phrase(int slot) const
{
    return isSlot(slot) ? m_phrases.at(slot - 1) : QString();
}

void PhraseBook::setPhrases(const QStringList &phrases)
{
    const qsizetype count = std::min<qsizetype>(phrases.size(), SlotCount);
    for (qsizetype i = 0; i < count; ++i)
        m_phrases[i] = phrases.at(i);
    Q_EMIT phrasesChanged();
}

void PhraseBook::registerPhrases(const QStringList &phrases)
{
    setPhrases(phrases);
    Q_EMIT phrasesRegistered();
}

void PhraseBook::LoadPhrases(const SettingsStore &store)
{
    QStringList read;
    for (int slot = 1; slot <= SlotCount; ++slot)
        read.append(store.read(application, section, settingsKey(slot), unregistered()));
    setPhrases(read);
}

void PhraseBook::SavePhrases(SettingsStore &store) const
{
    SettingsValues values;
    for (int slot = 1; slot <= SlotCount; ++slot)
        values.append({settingsKey(slot), phrase(slot)});
    store.write(application, section, values);
}

QString menuCaption(const QString &phrase)
{
    QString caption = phrase;
    if (caption.size() > MenuCaptionLength) {
        // A phrase of 150 characters keeps 99, and the ellipsis makes 100. If the 99th is the
        // first half of a surrogate pair, only 98 are kept, so that no pair is split.
        qsizetype kept = MenuCaptionLength - 1;
        if (caption.at(kept - 1).isHighSurrogate())
            --kept;
        caption = caption.left(kept) + QChar(0x2026);
    }
    // Done after the cut, so that a doubled "&" is never halved; the result may therefore exceed
    // MenuCaptionLength.
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QKeySequence phraseShortcut(int slot)
{
    if (!isSlot(slot))
        return QKeySequence();
    // Slot 9 gives Key_F1 + 8, which is F9.
    return QKeySequence(slot == PhraseBook::SlotCount ? Qt::Key_F11 : Qt::Key_F1 + (slot - 1));
}

void insertPhrase(const DocumentWorkspace &workspace, const PhraseBook &book, int slot)
{
    if (isSlot(slot))
        insertAtCaret(workspace, book.phrase(slot));
}
