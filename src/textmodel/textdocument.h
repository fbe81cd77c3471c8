#pragma once

#include "textmodel/edithistory.h"
#include "textmodel/fileformat.h"
#include "textmodel/linebreaks.h"
#include "textmodel/textbuffer.h"

#include <QObject>
#include <QString>
#include <QStringView>

// A document's text apart from any view of it: the text as it came, its undo and redo,
// the counts of its line breaks, the format of its file and whether it changed since it
// was read or saved. Views observe it through textChanged; the file commands, the
// autosaver and the print job read it without knowing any widget.
class TextDocument : public QObject
{
    Q_OBJECT
public:
    struct Selection
    {
        qsizetype anchor = 0;
        qsizetype caret = 0;
    };

    // What one write did, told after it and before the write returns.
    struct Change
    {
        const TextEdit &edit; // as the edit that made the text as it is now
        QStringView inserted; // of a one-span edit
        TextBuffer::LinesChanged lines;
        bool whole; // every line may differ: a whole-text write or its taking back
        Selection selection; // where the write leaves the selection of the view that made it
    };

    explicit TextDocument(QObject *parent = nullptr);

    const TextBuffer &buffer() const { return m_buffer; }
    const QString &text() const { return m_buffer.text(); }
    qsizetype length() const { return m_buffer.size(); }
    // As QString::mid, a negative length reading to the end, without making the whole text.
    QString mid(qsizetype position, qsizetype length) const;
    // The break most lines end with; CR LF for a document without breaks.
    QStringView lineBreak() const { return m_breaks.dominant(); }

    // [from, to) becomes text; selectedBefore is what undo gives back.
    void replace(qsizetype from, qsizetype to, QStringView text, EditHistory::Kind kind, Selection selectedBefore);
    // The whole text becomes text; filling an empty document (a file just read) is nothing
    // the user can undo.
    void assign(const QString &text, Selection selectedBefore);
    void assign(const QString &text) { assign(text, Selection{}); }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // current is the selection the view has, which redo (or undo) gives back.
    void undo(Selection current);
    void redo(Selection current);
    // Writes between the two, each where the one before ended, undo in one step.
    void beginEditBlock() { m_history.beginGroup(); }
    void endEditBlock() { m_history.endGroup(); }
    // The next keystroke starts an undo step of its own (the caret moved).
    void closeEditStep() { m_history.closeEntry(); }
    // The clock that tells a pause in typing, which ends an undo step (for tests).
    void setTypingClock(EditHistory::Clock clock) { m_history.setClock(std::move(clock)); }

    // The encoding and other facts of the file the document came from or was saved to.
    const FileFormat &fileFormat() const { return m_format; }
    void setFileFormat(FileFormat format);

    bool isChanged() const { return m_changed; }
    void setChanged(bool changed);

Q_SIGNALS:
    // Before every write, while the text is still as it was.
    void textAboutToChange();
    void textChanged(const TextDocument::Change &change);
    void fileFormatChanged();
    // Turned true (the first change after reading or saving) or false (saved).
    void changedChanged(bool changed);

private:
    TextEdit replaceInBuffer(qsizetype position, qsizetype removed, QStringView inserted);
    TextEdit revertInBuffer(const TextEdit &edit);
    QString aroundEdit(qsizetype position, qsizetype length) const;
    void countBreaks();
    void applyHistoryEntry(EditHistory::Entry entry, Selection current, bool undoing);
    void changed(const Change &change);

    TextBuffer m_buffer;
    LineBreaks::Counts m_breaks; // of m_buffer, for the document's own break
    EditHistory m_history;
    FileFormat m_format;
    bool m_changed = false;
};
