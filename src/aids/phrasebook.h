#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>

class DocumentWorkspace;
class SettingsStore;

// The ten registered phrases, slots 1 to 10. The frame shows slot n as the captions of
// its items Tn and MTn (through menuCaption) and refreshes them on phrasesChanged.
class PhraseBook : public QObject
{
    Q_OBJECT
public:
    static constexpr int SlotCount = 10;

    explicit PhraseBook(QObject *parent = nullptr);

    // The phrase of slot 1..10; an empty string for any other number.
    QString phrase(int slot) const;
    QStringList phrases() const { return m_phrases; }
    // Sets all ten slots at once; missing entries stay as they were, extra ones are ignored.
    void setPhrases(const QStringList &phrases);
    // What 登録 of the registration dialog does: sets them, and says they were registered.
    void registerPhrases(const QStringList &phrases);

    // Reads keys T1..T10 of section "Tanbun" of application "Mizuhane"; a missing key
    // gives "なし".
    void LoadPhrases(const SettingsStore &store);
    // Writes all ten keys in one change set, also those of slots never registered.
    void SavePhrases(SettingsStore &store) const;

    static QString unregistered();
    static QString settingsKey(int slot);

Q_SIGNALS:
    void phrasesChanged();
    // After phrasesChanged, for phrases the user registered: they are to be kept.
    void phrasesRegistered();

private:
    QStringList m_phrases;
};

// How a phrase shows as a menu caption: "&" would mark an access key, so it is doubled,
// and a phrase longer than MenuCaptionLength characters shows its start and "…" (a menu
// holding megabytes of text takes seconds to open). The phrase itself, never the caption,
// is what gets inserted.
constexpr qsizetype MenuCaptionLength = 100;
QString menuCaption(const QString &phrase);

// F1..F9 for slots 1..9 and F11 for slot 10; F10 is not used.
QKeySequence phraseShortcut(int slot);

// Inserts the phrase of slot at the caret of the active document; does nothing when
// none is open.
void insertPhrase(const DocumentWorkspace &workspace, const PhraseBook &book, int slot);
